#pragma once
// A value of one of the kinds datasets, parameters and locate keys pass around.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace core {

enum class VarType { Null, Bool, Int, Int64, Double, Currency, DateTime, String, Array };

class Variant {
public:
    Variant() = default; // Null
    Variant(bool b);
    Variant(int v);
    Variant(long v);
    Variant(long long v);
    Variant(unsigned v);
    Variant(unsigned long v);
    Variant(float v);
    Variant(double v);
    Variant(Currency c);
    Variant(std::string s);
    Variant(std::string_view s);
    Variant(const char* s);
    Variant(std::vector<Variant> items);
    static Variant fromDateTime(TDateTime dt);
    static Variant null() { return Variant(); }

    VarType type() const { return type_; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumeric() const;
    bool isString() const { return type_ == VarType::String; }
    bool isArray() const { return type_ == VarType::Array; }

    // Conversions raise EConvertError when the value cannot be converted (Null included,
    // except toString, which gives ""); integers out of range raise ERangeError.
    int toInt() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    Currency toCurrency() const;
    TDateTime toDateTime() const;
    std::string toString() const;
    // The text of a String value, without a copy (empty for the other kinds).
    const std::string& stringRef() const { return s_; }
    bool toBool() const;
    const std::vector<Variant>& arrayItems() const;

    // Same kind and same value (Null is the same as Null).
    bool sameAs(const Variant& o) const;
    // Comparison as the class library compares variants: a string against a number is
    // converted to a number (raising EConvertError when it is not one); numbers compare by
    // value whatever their kind; strings compare case-sensitively; Null equals only Null.
    bool equals(const Variant& o) const;
    // <0, 0, >0 with the rules of equals; Null sorts first.
    int compare(const Variant& o) const;

    std::string typeName() const;

private:
    VarType type_ = VarType::Null;
    bool b_ = false;
    std::int64_t i_ = 0; // Int, Int64, Currency raw
    double d_ = 0;       // Double, DateTime
    std::string s_;
    std::shared_ptr<const std::vector<Variant>> a_;
};

} // namespace core
