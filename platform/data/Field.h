#pragma once
// One column of a dataset: its metadata and typed access to the value of the dataset's
// active record. Callers use one class for every type; the type decides conversions.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Variant.h"
#include "data/FieldType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace data {

class DataSet;
class Field;
class RowStore;

enum class FieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum class Alignment { taLeftJustify, taRightJustify, taCenter };

// Provider flags: which fields identify a row and which are written back.
enum ProviderFlag : unsigned {
    pfInUpdate = 1u, pfInWhere = 2u, pfInKey = 4u, pfHidden = 8u
};
using ProviderFlags = unsigned;

using FieldGetTextEvent = std::function<void(Field& sender, std::string& text, bool displayText)>;
using FieldSetTextEvent = std::function<void(Field& sender, const std::string& text)>;
using FieldNotifyEvent = std::function<void(Field& sender)>;

class Field {
public:
    Field(DataSet& dataSet, std::string name, FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& GetDataSet() const { return *dataSet_; }
    const std::string& FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    FieldKind Kind() const { return kind_; }
    int Size() const { return size_; }
    int Index() const { return index_; }   // position among the dataset's fields
    bool Calculated() const { return kind_ == FieldKind::fkCalculated || kind_ == FieldKind::fkInternalCalc; }
    bool Lookup() const { return kind_ == FieldKind::fkLookup; }
    bool IsAggregate() const { return kind_ == FieldKind::fkAggregate; }
    bool IsBlob() const;
    bool IsNumeric() const;

    // --- value of the active record -----------------------------------------------
    core::Variant Value() const;
    void SetValue(const core::Variant& v);
    void SetValue(core::Variant&& v);
    core::Variant OldValue() const;   // as the row was fetched or last applied
    core::Variant NewValue() const;   // the current value (also while resolving)
    core::Variant CurValue() const { return NewValue(); }
    bool IsNull() const;
    void Clear();

    std::string AsString() const;
    void SetAsString(std::string_view s);
    int AsInteger() const;
    void SetAsInteger(int v);
    int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t v);
    double AsFloat() const;
    void SetAsFloat(double v);
    core::Currency AsCurrency() const;
    void SetAsCurrency(core::Currency v);
    core::TDateTime AsDateTime() const;
    void SetAsDateTime(core::TDateTime v);
    bool AsBoolean() const;
    void SetAsBoolean(bool v);
    core::Variant AsVariant() const { return Value(); }
    void SetAsVariant(const core::Variant& v) { SetValue(v); }
    // What AsInteger, AsCurrency, AsDateTime and AsString give for a plain data field of type
    // `type` whose value is column c of a stored row: for readers of many rows of a store.
    static int StoredInteger(const RowStore& s, const uint8_t* row, int c);
    static core::Currency StoredCurrency(const RowStore& s, const uint8_t* row, int c);
    static core::TDateTime StoredDateTime(const RowStore& s, const uint8_t* row, int c);
    static std::string StoredString(FieldType type, const RowStore& s, const uint8_t* row, int c);

    // Text for showing (DisplayFormat) and for editing (EditFormat); both pass
    // OnGetText when it is set. Text() = edit text; SetText passes OnSetText.
    std::string DisplayText() const;
    std::string EditText() const;
    std::string Text() const { return EditText(); }
    void SetText(std::string_view text);
    // Whether a key typed into an edit of the field may stand in its text (control keys
    // always may): an integer field takes digits and signs, a decimal field also the
    // decimal separator, a float field the exponent's 'E' too, a date field digits and date
    // separators (with a time, also ':' and the blank). Text fields, and a field whose text
    // goes through OnSetText, take every key.
    bool IsValidChar(char32_t c) const;

    // --- metadata ------------------------------------------------------------------
    std::string DisplayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
    void SetDisplayLabel(std::string s) { displayLabel_ = std::move(s); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Required() const { return required_; }
    void SetRequired(bool v) { required_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool FixedChar() const { return fixedChar_; }
    void SetFixedChar(bool v) { fixedChar_ = v; }
    Alignment GetAlignment() const;
    void SetAlignment(Alignment a) { alignment_ = a; alignmentSet_ = true; }
    int DisplayWidth() const;
    void SetDisplayWidth(int w) { displayWidth_ = w; }
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string f);
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(std::string f) { editFormat_ = std::move(f); }
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(std::string m) { editMask_ = std::move(m); }
    const std::string& DefaultExpression() const { return defaultExpression_; }
    void SetDefaultExpression(std::string e) { defaultExpression_ = std::move(e); }
    // Numeric value shown as money (currency string, two decimals).
    bool GetCurrency() const { return currency_; }
    void SetCurrency(bool v);
    int Precision() const { return precision_; }
    void SetPrecision(int p) { precision_ = p; }
    ProviderFlags GetProviderFlags() const { return providerFlags_; }
    void SetProviderFlags(ProviderFlags f) { providerFlags_ = f; }
    bool HasProviderFlag(ProviderFlag f) const { return (providerFlags_ & f) != 0; }
    int Tag = 0;

    // Source column the field came from (table and column), for the resolver.
    const std::string& Origin() const { return origin_; }
    void SetOrigin(std::string o) { origin_ = std::move(o); }

    // --- lookup fields -------------------------------------------------------------
    std::string KeyFields;            // fields of this dataset, ";" separated
    DataSet* LookupDataSet = nullptr;
    std::string LookupKeyFields;      // fields of LookupDataSet
    std::string LookupResultField;

    // --- aggregate fields ("SUM(KWOTA)") ----------------------------------------------
    const std::string& Expression() const { return expression_; }
    void SetExpression(std::string e);
    bool Active() const { return aggActive_; }
    void SetActive(bool a);

    // --- events ---------------------------------------------------------------------
    FieldGetTextEvent OnGetText;
    FieldSetTextEvent OnSetText;
    FieldNotifyEvent OnChange;
    FieldNotifyEvent OnValidate;

    // Internal: slots of the row store and of the calculated buffer.
    int storeIndex() const { return storeIndex_; }
    int calcIndex() const { return calcIndex_; }
    void setStoreIndex(int i) { storeIndex_ = i; }
    void setCalcIndex(int i) { calcIndex_ = i; }
    void setIndex(int i) { index_ = i; }
    bool defaultField() const { return defaultField_; }
    void setDefaultField(bool d) { defaultField_ = d; }
    // A decimal field declared without its scale (size 0) takes the column's.
    void learnScale(int decimals) { size_ = decimals; }
    // Brings a value to this field's type (text cut to Size, numbers converted).
    core::Variant coerce(const core::Variant& v) const;
    core::Variant coerce(core::Variant&& v) const;
    std::string formatValue(const core::Variant& v, bool display) const;
    void copyMetadataFrom(const Field& other);

private:
    // Writes a value of the field's own kind straight into the row being edited.
    template <class Put> bool setDirect(Put put);
    std::string defaultText(bool display) const;

    DataSet* dataSet_;
    std::string name_;
    FieldType type_;
    int size_;
    FieldKind kind_;
    int index_ = -1;
    int storeIndex_ = -1;
    int calcIndex_ = -1;
    std::string displayLabel_;
    bool visible_ = true;
    bool required_ = false;
    bool readOnly_ = false;
    bool fixedChar_ = false;
    bool currency_ = false;
    bool alignmentSet_ = false;
    bool aggActive_ = false;
    bool defaultField_ = false;
    Alignment alignment_ = Alignment::taLeftJustify;
    int displayWidth_ = 0;
    int precision_ = 15;
    std::string displayFormat_;
    std::string editFormat_;
    std::string editMask_;
    std::string defaultExpression_;
    std::string expression_;
    std::string origin_;
    ProviderFlags providerFlags_ = pfInUpdate | pfInWhere;
};

// One field definition: what CreateDataSet makes a field of.
struct FieldDef {
    FieldDef() = default;
    FieldDef(std::string n, FieldType t, int s = 0, bool r = false)
        : name(std::move(n)), type(t), size(s), required(r) {}

    std::string name;
    FieldType type = FieldType::ftUnknown;
    int size = 0;
    bool required = false;
    int precision = 0;
    bool readOnly = false;
    ProviderFlags providerFlags = pfInUpdate | pfInWhere;
    std::string relation;   // table the column comes from (empty: an expression)
    std::string origin;     // its name in that table
};

} // namespace data
