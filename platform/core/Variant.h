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
    Variant(bool b) : type_(VarType::Bool), b_(b) {}
    Variant(int v) : type_(VarType::Int), i_(v) {}
    Variant(long v) : type_(VarType::Int64), i_(v) {}
    Variant(long long v) : type_(VarType::Int64), i_(v) {}
    Variant(unsigned v) : type_(VarType::Int64), i_(v) {}
    Variant(unsigned long v) : type_(VarType::Int64), i_(static_cast<std::int64_t>(v)) {}
    Variant(float v) : type_(VarType::Double), d_(v) {}
    Variant(double v) : type_(VarType::Double), d_(v) {}
    Variant(Currency c) : type_(VarType::Currency), i_(c.raw()) {}
    Variant(std::string s) : type_(VarType::String), s_(std::move(s)) {}
    Variant(std::string_view s);
    Variant(const char* s);
    Variant(std::vector<Variant> items);
    static Variant fromDateTime(TDateTime dt)
    {
        Variant v;
        v.type_ = VarType::DateTime;
        v.d_ = dt;
        return v;
    }

    // The text is held only by a String and the items only by an Array, so copies and
    // moves of the other kinds touch neither.
    Variant(const Variant& o) : type_(o.type_), b_(o.b_), i_(o.i_), d_(o.d_)
    {
        if (type_ == VarType::String)
            s_ = o.s_;
        else if (type_ == VarType::Array)
            a_ = o.a_;
    }
    Variant(Variant&& o) noexcept : type_(o.type_), b_(o.b_), i_(o.i_), d_(o.d_)
    {
        if (type_ == VarType::String)
            s_ = std::move(o.s_);
        else if (type_ == VarType::Array)
            a_ = std::move(o.a_);
    }
    Variant& operator=(const Variant& o)
    {
        if (this == &o)
            return *this;
        const VarType t = o.type_;
        b_ = o.b_;
        i_ = o.i_;
        d_ = o.d_;
        if (t == VarType::String)
            s_ = o.s_;
        else
            s_.clear();
        type_ = t;
        if (t == VarType::Array)
            a_ = o.a_;   // o may live inside the items this held: nothing of o is read after
        else
            a_.reset();
        return *this;
    }
    Variant& operator=(Variant&& o) noexcept
    {
        if (this == &o)
            return *this;
        const VarType t = o.type_;
        b_ = o.b_;
        i_ = o.i_;
        d_ = o.d_;
        if (t == VarType::String)
            s_ = std::move(o.s_);
        else
            s_.clear();
        type_ = t;
        if (t == VarType::Array)
            a_ = std::move(o.a_);
        else
            a_.reset();
        return *this;
    }
    ~Variant() = default;
    static Variant null() { return Variant(); }
    // A String of this text, in the storage this value already has.
    void assignString(std::string_view s)
    {
        if (a_)
            a_.reset();
        s_.clear();
        s_.append(s.data(), s.size());
        type_ = VarType::String;
    }
    // Values of the scalar kinds, written in place (the text's storage is kept).
    void assignInt(int v) noexcept { setScalar(VarType::Int); i_ = v; }
    void assignInt64(std::int64_t v) noexcept { setScalar(VarType::Int64); i_ = v; }
    void assignDouble(double v) noexcept { setScalar(VarType::Double); d_ = v; }
    void assignCurrency(Currency c) noexcept { setScalar(VarType::Currency); i_ = c.raw(); }
    void assignDateTime(TDateTime dt) noexcept { setScalar(VarType::DateTime); d_ = dt; }
    // Back to Null, keeping the text's storage for the next value.
    void clear() noexcept { setScalar(VarType::Null); }

    VarType type() const { return type_; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumeric() const;
    bool isString() const { return type_ == VarType::String; }
    bool isArray() const { return type_ == VarType::Array; }

    // Conversions raise EConvertError when the value cannot be converted (Null included,
    // except toString, which gives ""); integers out of range raise ERangeError.
    int toInt() const { return type_ == VarType::Int ? static_cast<int>(i_) : toIntOther(); }
    std::int64_t toInt64() const
    {
        return type_ == VarType::Int || type_ == VarType::Int64 ? i_ : toInt64Other();
    }
    double toDouble() const { return type_ == VarType::Double ? d_ : toDoubleOther(); }
    Currency toCurrency() const { return type_ == VarType::Currency ? Currency::fromRaw(i_) : toCurrencyOther(); }
    TDateTime toDateTime() const
    {
        return type_ == VarType::DateTime || type_ == VarType::Double ? d_ : toDateTimeOther();
    }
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
    // Only the member of the kind is read, so the others keep whatever they held.
    void setScalar(VarType t) noexcept
    {
        type_ = t;
        if (!s_.empty())
            s_.clear();
        if (a_)
            a_.reset();
    }
    int toIntOther() const;
    std::int64_t toInt64Other() const;
    double toDoubleOther() const;
    Currency toCurrencyOther() const;
    TDateTime toDateTimeOther() const;

    VarType type_ = VarType::Null;
    bool b_ = false;
    std::int64_t i_ = 0; // Int, Int64, Currency raw
    double d_ = 0;       // Double, DateTime
    std::string s_;
    std::shared_ptr<const std::vector<Variant>> a_;
};

} // namespace core
