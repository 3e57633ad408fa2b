/*
 * Converts one parameter definition between name=value lines and fields. The constructor reads
 * numbers through sqrToInt and as many SQL lines as SQLCNT says; toLines writes the same keys
 * back, so the two must change together.
 */
#include "sqr/SQRScriptParam.h"

#include <charconv>

#include "core/Exception.h"
#include "core/Text.h"

namespace sqr {

// Skips a leading "+" because std::from_chars takes only "-". The whole trimmed text must be a
// number within int: " +12 " gives 12, while "12a" and 99999999999 give def.
int sqrToInt(const std::string& text, int def) {
    std::string t = core::Trim(text);
    if (t.empty()) return def;
    const char* b = t.data();
    if (*b == '+') ++b;
    int v = 0;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return def;
    return v;
}

SQRScriptParam::SQRScriptParam(const core::StringList* lines) {
    if (!lines) throw core::Exception("SQRScriptParam::Lista parametrów jest NULL");
    type_ = sqrToInt(lines->value("TYP"), -1);
    kind_ = sqrToInt(lines->value("RODZAJ"), -1);
    keyField_ = lines->value("KEYFIELD");
    listFields_ = lines->value("LISTFIELDS");
    displayNames_ = lines->value("DISPLAYNAMES");
    longName_ = lines->value("LONGNAME");
    int n = sqrToInt(lines->value("SQLCNT"), 0);
    // SQL lines are numbered from SQL0, unlike the line1 numbering of the text sections; SQLCNT=2
    // reads SQL0 and SQL1, and an unreadable count reads none.
    for (int i = 0; i < n; ++i) sql_.add(lines->value("SQL" + std::to_string(i)));
}

void SQRScriptParam::toLines(core::StringList* lines) const {
    if (!lines) throw core::Exception("SQRScriptParam::Zwrotna lista parametrów jest NULL");
    lines->clear();
    lines->add("TYP=" + std::to_string(type_));
    lines->add("RODZAJ=" + std::to_string(kind_));
    lines->add("KEYFIELD=" + keyField_);
    lines->add("LISTFIELDS=" + listFields_);
    lines->add("DISPLAYNAMES=" + displayNames_);
    lines->add("LONGNAME=" + longName_);
    lines->add("SQLCNT=" + std::to_string(sql_.count()));
    for (int i = 0; i < sql_.count(); ++i) lines->add("SQL" + std::to_string(i) + "=" + sql_[i]);
}

std::string SQRScriptParam::sqlText() const {
    std::string s;
    for (int i = 0; i < sql_.count(); ++i) {
        if (i) s += "\r\n";
        s += sql_[i];
    }
    return s;
}

void SQRScriptParam::setSqlText(const std::string& text) { sql_ = core::StringList(core::splitLines(text)); }

} // namespace sqr
