#pragma once
// Named parameters of a query (from its ":NAME" markers) or of a client dataset.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Variant.h"
#include "data/FieldType.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// Field and parameter names compared without regard to case. ASCII names of different
// lengths are told apart without decoding them (most lookups end so).
bool SameName(std::string_view a, std::string_view b);

class Param {
public:
    explicit Param(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    FieldType DataType() const { return type_; }
    void SetDataType(FieldType t) { type_ = t; }
    const core::Variant& Value() const { return value_; }
    void SetValue(const core::Variant& v) { value_ = v; bound_ = true; }
    bool IsNull() const { return value_.isNull(); }
    void Clear() { value_ = core::Variant(); bound_ = true; }
    // False until a value was set: such parameters take the master's field of that name.
    bool Bound() const { return bound_; }
    void SetBound(bool b) { bound_ = b; }

    std::string AsString() const { return value_.isNull() ? std::string() : value_.toString(); }
    void SetAsString(const std::string& s) { SetValue(core::Variant(s)); if (type_ == FieldType::ftUnknown) type_ = FieldType::ftString; }
    int AsInteger() const { return value_.isNull() ? 0 : value_.toInt(); }
    void SetAsInteger(int v) { SetValue(core::Variant(v)); if (type_ == FieldType::ftUnknown) type_ = FieldType::ftInteger; }
    int64_t AsLargeInt() const { return value_.isNull() ? 0 : value_.toInt64(); }
    void SetAsLargeInt(int64_t v) { SetValue(core::Variant(v)); if (type_ == FieldType::ftUnknown) type_ = FieldType::ftLargeint; }
    double AsFloat() const { return value_.isNull() ? 0 : value_.toDouble(); }
    void SetAsFloat(double v) { SetValue(core::Variant(v)); if (type_ == FieldType::ftUnknown) type_ = FieldType::ftFloat; }
    core::Currency AsCurrency() const { return value_.isNull() ? core::Currency() : value_.toCurrency(); }
    void SetAsCurrency(core::Currency v) { SetValue(core::Variant(v)); if (type_ == FieldType::ftUnknown) type_ = FieldType::ftCurrency; }
    core::TDateTime AsDateTime() const { return value_.isNull() ? 0 : value_.toDateTime(); }
    void SetAsDateTime(core::TDateTime v) { SetValue(core::Variant::fromDateTime(v)); if (type_ == FieldType::ftUnknown) type_ = FieldType::ftDateTime; }

private:
    std::string name_;
    FieldType type_ = FieldType::ftUnknown;
    core::Variant value_;
    bool bound_ = false;
};

class Params {
public:
    int Count() const { return int(items_.size()); }
    Param& Items(int i) { return items_.at(std::size_t(i)); }
    const Param& Items(int i) const { return items_.at(std::size_t(i)); }
    Param* FindParam(std::string_view name);
    const Param* FindParam(std::string_view name) const;
    Param& ParamByName(std::string_view name);   // EDatabaseError when absent
    Param& CreateParam(const std::string& name, FieldType type = FieldType::ftUnknown);
    void Clear() { items_.clear(); }
    // Keeps the values of names that stay.
    void SetNames(const std::vector<std::string>& names);

private:
    std::deque<Param> items_;   // stable addresses
};

} // namespace data
