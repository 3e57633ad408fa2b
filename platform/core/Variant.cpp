/*
 * Converts a tagged value from one kind to another and compares two values of possibly different
 * kinds. type_ decides which member holds the value; Currency shares i_ with the integers, as a
 * raw scaled number. The inline accessors answer when the kind already fits and call the Other
 * methods here for the rest. compare picks a common kind and relies on these conversions, so it
 * can raise their errors, while sameAs converts nothing.
 */
#include "core/Variant.h"

#include <cmath>

#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"

namespace core {

Variant::Variant(std::string_view s) : type_(VarType::String), s_(s) {}
// A null pointer becomes an empty String, not Null.
Variant::Variant(const char* s) : type_(VarType::String), s_(s ? s : "") {}
// The items are shared and const, so copying an Array variant copies a pointer and no copy can
// change the items of another.
Variant::Variant(std::vector<Variant> items)
    : type_(VarType::Array), a_(std::make_shared<const std::vector<Variant>>(std::move(items)))
{
}

bool Variant::isNumeric() const
{
    switch (type_) {
    case VarType::Bool:
    case VarType::Int:
    case VarType::Int64:
    case VarType::Double:
    case VarType::Currency:
    case VarType::DateTime:
        return true;
    default:
        return false;
    }
}

std::string Variant::typeName() const
{
    switch (type_) {
    case VarType::Null: return "Null";
    case VarType::Bool: return "Boolean";
    case VarType::Int: return "Integer";
    case VarType::Int64: return "Int64";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::DateTime: return "Date";
    case VarType::String: return "String";
    case VarType::Array: return "Array";
    }
    return "?";
}

namespace {
[[noreturn]] void cannot(const Variant& v, const char* to)
{
    throw EConvertError("Nie można przekształcić wartości typu (" + v.typeName() + ") na typ (" +
                        to + ")");
}

std::int64_t roundToInt64(double d)
{
    // The limits are -2^63 and 2^63. The upper one is excluded because the largest int64 is 2^63 -
    // 1, and the negated test also rejects NaN, for which both comparisons are false.
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        throw ERangeError("Wartość poza zakresem liczby całkowitej");
    return Round(d);
}
} // namespace

std::int64_t Variant::toInt64Other() const
{
    switch (type_) {
    case VarType::Bool: return b_ ? 1 : 0;
    case VarType::Int:
    case VarType::Int64: return i_;
    case VarType::Double:
    case VarType::DateTime: return roundToInt64(d_);
    case VarType::Currency: return roundDivHalfEven(i_, Currency::kScale);
    case VarType::String: {
        // The integer reading comes first to keep every digit: "9007199254740993" is exact here,
        // but as a double it would end in 992. Only text that is no integer is read as a floating
        // number and rounded.
        std::int64_t v;
        if (TryStrToInt64(s_, v))
            return v;
        double d;
        if (TryStrToFloat(s_, d))
            return roundToInt64(d);
        StrToInt64(s_); // raises with the standard message
        return 0;
    }
    default: cannot(*this, "Int64");
    }
}

int Variant::toIntOther() const
{
    // Every kind passes through toInt64 first, so 5000000000 converts there and raises ERangeError
    // only here.
    const std::int64_t v = toInt64();
    if (v < INT32_MIN || v > INT32_MAX)
        throw ERangeError("Wartość poza zakresem liczby całkowitej");
    return static_cast<int>(v);
}

double Variant::toDoubleOther() const
{
    switch (type_) {
    case VarType::Bool: return b_ ? 1 : 0;
    case VarType::Int:
    case VarType::Int64: return static_cast<double>(i_);
    case VarType::Double:
    case VarType::DateTime: return d_;
    case VarType::Currency: return Currency::fromRaw(i_).toDouble();
    case VarType::String: return StrToFloat(s_);
    default: cannot(*this, "Double");
    }
}

Currency Variant::toCurrencyOther() const
{
    switch (type_) {
    case VarType::Bool: return Currency::fromInt(b_ ? 1 : 0);
    case VarType::Int:
    case VarType::Int64: return Currency::fromInt(i_);
    case VarType::Double:
    case VarType::DateTime: return Currency::fromDouble(d_);
    case VarType::Currency: return Currency::fromRaw(i_);
    case VarType::String: {
        Currency c;
        // Text is first parsed directly as Currency, which avoids a detour through a binary
        // double; what that rejects goes through StrToFloat.
        if (Currency::tryParse(s_, c))
            return c;
        return Currency::fromDouble(StrToFloat(s_));
    }
    default: cannot(*this, "Currency");
    }
}

TDateTime Variant::toDateTimeOther() const
{
    switch (type_) {
    case VarType::Int:
    case VarType::Int64: return static_cast<double>(i_);
    case VarType::Double:
    case VarType::DateTime: return d_;
    case VarType::Currency: return Currency::fromRaw(i_).toDouble();
    case VarType::String: {
        TDateTime dt;
        // The date reading has priority, so a text is taken as a plain number only when it does
        // not parse as a date.
        if (TryStrToDateTime(s_, dt))
            return dt;
        double d;
        if (TryStrToFloat(s_, d))
            return d;
        return StrToDateTime(s_); // raises with the standard message
    }
    default: cannot(*this, "Date");
    }
}

std::string Variant::toString() const
{
    switch (type_) {
    case VarType::Null: return {};
    case VarType::Bool: return BoolToStr(b_);
    case VarType::Int:
    case VarType::Int64: return IntToStr(i_);
    case VarType::Double: return FloatToStr(d_);
    case VarType::Currency: return Currency::fromRaw(i_).toString();
    case VarType::DateTime: return DateTimeToStr(d_);
    case VarType::String: return s_;
    case VarType::Array: cannot(*this, "String");
    }
    return {};
}

bool Variant::toBool() const
{
    // Null and Array raise instead of counting as false. Currency is tested on its raw value, so
    // an amount below one unit is still true.
    switch (type_) {
    case VarType::Bool: return b_;
    case VarType::Int:
    case VarType::Int64:
    case VarType::Currency: return i_ != 0;
    case VarType::Double:
    case VarType::DateTime: return d_ != 0;
    case VarType::String: return StrToBool(s_);
    default: cannot(*this, "Boolean");
    }
}

const std::vector<Variant>& Variant::arrayItems() const
{
    if (type_ != VarType::Array)
        cannot(*this, "Array");
    return *a_;
}

bool Variant::sameAs(const Variant& o) const
{
    // The kinds must match exactly: Int 1 and Int64 1 are not the same here, although equals finds
    // them equal.
    if (type_ != o.type_)
        return false;
    switch (type_) {
    case VarType::Null: return true;
    case VarType::Bool: return b_ == o.b_;
    case VarType::Int:
    case VarType::Int64:
    case VarType::Currency: return i_ == o.i_;
    case VarType::Double:
    case VarType::DateTime: return d_ == o.d_;
    case VarType::String: return s_ == o.s_;
    case VarType::Array: {
        const auto& a = *a_;
        const auto& b = *o.a_;
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!a[k].sameAs(b[k]))
                return false;
        return true;
    }
    }
    return false;
}

namespace {
template <class T>
int cmp(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int Variant::compare(const Variant& o) const
{
    // Null ranks 0 and everything else 1, so Null against 5 gives -1 and two Nulls give 0.
    // Deciding this first keeps Null away from the conversions, which would raise.
    if (isNull() || o.isNull())
        return cmp(isNull() ? 0 : 1, o.isNull() ? 0 : 1);
    if (isArray() || o.isArray()) {
        // When only one side is an array, arrayItems raises for the other. Otherwise the first
        // differing pair decides, and after an equal beginning the shorter array comes first: [1,
        // 2] before [1, 2, 0].
        const auto& a = arrayItems();
        const auto& b = o.arrayItems();
        for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
            if (const int c = a[k].compare(b[k]))
                return c;
        return cmp(a.size(), b.size());
    }
    // This is plain byte order, not alphabetical order: "Zebra" comes before "apple".
    if (isString() && o.isString())
        return cmp(s_, o.s_);
    // A date against a text compares as dates.
    if ((type_ == VarType::DateTime && o.isString()) || (isString() && o.type_ == VarType::DateTime))
        return cmp(toDateTime(), o.toDateTime());
    // At least one side is a number: compare as numbers in the widest kind involved.
    const auto kindOf = [](const Variant& v) {
        if (v.type_ == VarType::String)
            return 0;
        if (v.type_ == VarType::Double || v.type_ == VarType::DateTime)
            return 3;
        if (v.type_ == VarType::Currency)
            return 2;
        return 1;
    };
    // The higher kind wins: Int (1) against Currency (2) compares both as Currency. A String gives
    // 0 and so never decides the kind.
    int kind = std::max(kindOf(*this), kindOf(o));
    // For "2.5" against Int 2 the kind rises from 1 to 3, so 2.5 is compared with 2.0 and is
    // greater; as integers the text would first be rounded.
    if ((isString() || o.isString()) && kind < 3)
        kind = 3; // the string side may hold a fraction
    switch (kind) {
    case 1: return cmp(toInt64(), o.toInt64());
    case 2: return cmp(toCurrency(), o.toCurrency());
    default: return cmp(toDouble(), o.toDouble());
    }
}

bool Variant::equals(const Variant& o) const
{
    // Apart from Null, equality follows compare, so a text that is not a number raises against an
    // Int instead of giving false.
    if (isNull() || o.isNull())
        return isNull() && o.isNull();
    return compare(o) == 0;
}

} // namespace core
