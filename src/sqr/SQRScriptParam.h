#pragma once
// Definition of one report parameter (a PARAM_<name> section): value type, the dialog that
// helps choose its value and, for dictionary dialogs, the SQL listing the choices.
#include <string>

#include "core/StringList.h"

namespace sqr {

// Integer text (optional sign, decimal, blanks around); def when it is not one.
int sqrToInt(const std::string& text, int def);

// Value types (TYP).
enum SQRParamType { sptUnknown = -1, sptDate = 0, sptInteger = 1, sptAmount = 2, sptFloat = 3, sptString = 4 };
// Dialog kinds (RODZAJ).
enum SQRParamKind { spkNone = -1, spkCalendar = 0, spkTable = 1, spkCheckList = 2 };

class SQRScriptParam {
public:
    SQRScriptParam() = default;
    // From the name=value lines of one PARAM_ section; raises on a null list.
    explicit SQRScriptParam(const core::StringList* lines);
    explicit SQRScriptParam(const core::StringList& lines) : SQRScriptParam(&lines) {}

    void assign(const SQRScriptParam& other) { *this = other; }
    // Clears the list and writes the definition as the script file stores it.
    void toLines(core::StringList* lines) const;
    void toLines(core::StringList& lines) const { toLines(&lines); }

    int type() const { return type_; }
    void setType(int t) { type_ = t; }
    int kind() const { return kind_; }
    void setKind(int k) { kind_ = k; }
    const std::string& keyField() const { return keyField_; }
    void setKeyField(const std::string& s) { keyField_ = s; }
    const std::string& listFields() const { return listFields_; }
    void setListFields(const std::string& s) { listFields_ = s; }
    const std::string& displayNames() const { return displayNames_; }
    void setDisplayNames(const std::string& s) { displayNames_ = s; }
    const std::string& longName() const { return longName_; }
    void setLongName(const std::string& s) { longName_ = s; }
    const core::StringList& sql() const { return sql_; }
    core::StringList& sql() { return sql_; }
    // SQL lines joined by line breaks / replaced by the lines of one text.
    std::string sqlText() const;
    void setSqlText(const std::string& text);

    bool operator==(const SQRScriptParam& o) const {
        return sql_.lines() == o.sql_.lines() && keyField_ == o.keyField_ && listFields_ == o.listFields_ &&
               displayNames_ == o.displayNames_ && type_ == o.type_ && kind_ == o.kind_ && longName_ == o.longName_;
    }

private:
    core::StringList sql_;
    std::string keyField_;
    std::string listFields_;
    std::string displayNames_;
    int type_ = -1;
    int kind_ = -1;
    std::string longName_;
};

} // namespace sqr
