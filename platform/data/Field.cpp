/*
 * Turns a field's value into typed results and texts, and typed input back into a value the field
 * accepts. Reads first look for the cell in the stored row's bytes and decode it there; otherwise
 * they take a Variant from the dataset and convert that. Writes that already fit the field's type
 * go straight into a slot lent by the dataset, and the others pass through coerce, which converts,
 * cuts or rejects them before the dataset sees them. Texts for display and editing come from a
 * handler if one is set, else from the field's format pattern, the money rules or the locale.
 * Changes to layout or aggregate settings are reported to the dataset after the new setting is
 * stored.
 */
#include "data/Field.h"

#include "core/CFloat.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/RowStore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace data {

namespace {

// A plain data field's value where it is stored (the row's bytes), read without making a
// Variant; empty where readField takes it from elsewhere.
struct StoredValue {
    // Borrowed pointers: nothing here keeps the store or the row alive, so use the object within
    // one accessor call and don't keep it.
    const RowStore* store = nullptr;
    const uint8_t* row = nullptr;
    int column = -1;
    // The row alone decides: a default-made object has none and tells the caller to go through
    // Value().
    explicit operator bool() const { return row != nullptr; }
    RowStore::Kind kind() const { return store->column(column).kind; }
    bool isNull() const { return store->isNull(row, column); }
    template <class T> T load() const
    {
        // Copied with memcpy because a column's offset need not be aligned for T. T must have the
        // width of the column's kind; nothing checks it here.
        T v;
        std::memcpy(&v, row + store->column(column).offset, sizeof v);
        return v;
    }
    // Of the integer and currency kinds.
    int64_t integer() const
    {
        // For a Currency column the default branch returns the raw amount scaled by 10000, not
        // whole units, so a caller wanting a plain integer must test the kind first, as AsLargeInt
        // does.
        switch (kind()) {
        case RowStore::Kind::Int16: return load<int16_t>();
        case RowStore::Kind::Int32: return load<int32_t>();
        default: return load<int64_t>();
        }
    }
    // Of the double and date-time kinds.
    double real() const { return load<double>(); }
};

StoredValue storedValue(const DataSet& ds, const Field& f)
{
    const uint8_t* row = ds.storedRowOf(f);
    if (!row)
        return {};
    return {ds.store().get(), row, f.storeIndex()};
}

// Types whose text AsString makes from the value; a stored text of any other is its text.
bool textFromValue(FieldType t)
{
    // StoredString asks this before handing out a stored text as it is; for the types listed here
    // the value goes through stringOf, so the text has the same form however the column is stored.
    switch (t) {
    case FieldType::ftDate: case FieldType::ftTime: case FieldType::ftDateTime: case FieldType::ftTimeStamp:
    case FieldType::ftOraTimeStamp: case FieldType::ftFloat: case FieldType::ftExtended: case FieldType::ftSingle:
    case FieldType::ftCurrency: case FieldType::ftBCD: case FieldType::ftFMTBcd: case FieldType::ftBoolean:
        return true;
    default:
        return false;
    }
}

// A number as sign, integer digits and fraction digits, rounded half away from zero to
// `decimals` places. Amounts are formatted from their exact raw value.
struct Digits {
    // Set from the input's sign, then cleared when the rounded digits are all zero, so that -0.001
    // at two places prints as 0,00 and not -0,00.
    bool negative = false;
    std::string intPart;
    std::string fracPart;
};

// `decimals` must not be negative. Money goes through integers only and other numbers through a
// double; both give a fraction part of `decimals` digits, without separators or sign.
Digits digitsOf(const core::Variant& v, FieldType t, int decimals)
{
    Digits d;
    if (t == FieldType::ftCurrency || t == FieldType::ftBCD || t == FieldType::ftFMTBcd ||
        v.type() == core::VarType::Currency) {
        int64_t raw = v.toCurrency().raw();
        d.negative = raw < 0;
        // Widened to 128 bits before negating, because the lowest int64 has no positive
        // counterpart in 64 bits.
        unsigned __int128 a = raw < 0 ? (unsigned __int128)(-(__int128)raw) : (unsigned __int128)raw;
        // The raw amount has four decimals, so rounding is needed only below four places; places
        // beyond the fourth are filled with zeros at the end.
        int keep = std::min(decimals, 4);
        unsigned __int128 div = 1;
        for (int i = keep; i < 4; ++i)
            div *= 10;
        // For 1.2350 at two places the raw value is 12350 and div is 100: (12350 + 50) / 100 =
        // 124, which the scale of 100 splits into 1 and 24. At four or more places div is 1 and
        // nothing is added.
        a = (a + div / 2) / div;   // half away from zero
        unsigned __int128 scale = 1;
        for (int i = 0; i < keep; ++i)
            scale *= 10;
        uint64_t ip = uint64_t(a / scale), fp = uint64_t(a % scale);
        d.intPart = std::to_string(ip);
        std::string f = std::to_string(fp);
        // Zeros on the left restore the places that to_string loses: a fraction of 5 at two places
        // becomes 05. With no places kept, the lone "0" is dropped.
        d.fracPart = std::string(std::size_t(keep) - std::min<std::size_t>(f.size(), keep), '0') + (keep ? f : "");
        d.fracPart.resize(std::size_t(decimals), '0');
        if (d.intPart == "0" && d.fracPart.find_first_not_of('0') == std::string::npos)
            d.negative = false;
        return d;
    }
    double x = v.toDouble();
    d.negative = x < 0;
    x = std::fabs(x);
    double p = std::pow(10.0, decimals);
    // The 1e-9 lifts values that binary storage leaves just under a half: 1.005 * 100 is
    // 100.49999999999999, which would round to 100 without it and gives 101 with it.
    x = std::floor(x * p + 0.5 + 1e-9) / p;
    const std::string s = core::CFloatText(x, 'f', decimals);
    auto dot = s.find('.');
    d.intPart = dot == std::string::npos ? s : s.substr(0, dot);
    d.fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (d.intPart == "0" && d.fracPart.find_first_not_of('0') == std::string::npos)
        d.negative = false;
    return d;
}

// A separator follows a digit when the number of digits still to come is a multiple of three: in
// 1234567 that is after the 1 (six left) and after the 4 (three left). A zero `sep` turns grouping
// off.
std::string groupThousands(const std::string& intPart, char sep)
{
    std::string out;
    int n = int(intPart.size());
    for (int i = 0; i < n; ++i) {
        out += intPart[i];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0 && sep)
            out += sep;
    }
    return out;
}

// Looks at the value before rounding, so 0.001 is not zero here even if the pattern shows two
// decimals, and it doesn't get the zero section.
bool isZero(const core::Variant& v)
{
    if (v.type() == core::VarType::Currency)
        return v.toCurrency().raw() == 0;
    return v.toDouble() == 0;
}

// FormatFloat-style patterns: '0' digit, '#' optional digit, '.' decimal point, ','
// thousands, "pos;neg;zero" sections, quoted and other characters copied as they stand.
std::string formatPattern(std::string_view pattern, const core::Variant& v, FieldType t)
{
    const core::Locale& loc = core::Locale::current();
    // Split at semicolons outside quotes. The quotes stay in the pieces because the scan below
    // needs them, and the last piece is pushed even when empty, so sections[0] exists for an empty
    // pattern too.
    std::vector<std::string> sections;
    {
        std::string cur;
        char quote = 0;
        for (char c : pattern) {
            if (quote) {
                if (c == quote) quote = 0;
                cur += c;
            } else if (c == '"' || c == '\'') {
                quote = c;
                cur += c;
            } else if (c == ';') {
                sections.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        sections.push_back(cur);
    }
    bool neg = v.type() == core::VarType::Currency ? v.toCurrency().raw() < 0 : v.toDouble() < 0;
    std::string sec = sections[0];
    // A negative section carries its own mark, so no minus is added to it: with "0.00;(0.00)" and
    // a decimal comma, -5 gives (5,00). If that section is missing or empty, the first one is used
    // and the minus is put in front.
    bool signInSection = false;
    if (isZero(v) && sections.size() >= 3 && !sections[2].empty())
        sec = sections[2];
    else if (neg && sections.size() >= 2 && !sections[1].empty()) {
        sec = sections[1];
        signInSection = true;
    }
    // Scan the section.
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool thousands = false, seenDot = false;
    std::string prefix, suffix;
    bool seenDigit = false;
    char quote = 0;
    for (std::size_t i = 0; i < sec.size(); ++i) {
        char c = sec[i];
        if (quote) {
            // The quotes themselves are dropped; what stands between them is copied, so a quoted
            // '0', '.' or ',' is plain text and not a placeholder.
            if (c == quote) { quote = 0; continue; }
            (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if (c == '0' || c == '#') {
            if (!suffix.empty() && seenDigit) {
                // literal between placeholders: keep it out (rare)
                suffix.clear();
            }
            seenDigit = true;
            if (seenDot) {
                // A '0' makes the optional places before it required as well, since a later digit
                // can't be shown without them: "0.#0" counts as two required places.
                if (c == '0') { fracZeros = fracZeros + fracHashes + 1; fracHashes = 0; }
                else ++fracHashes;
            } else if (c == '0') {
                ++intZeros;
            }
            continue;
        }
        // The point counts as a placeholder, so literals after it go to the suffix even when no
        // digit came before it.
        if (c == '.' && !seenDot) { seenDot = true; seenDigit = true; continue; }
        // One comma anywhere before the point switches grouping on for the whole integer part; its
        // position doesn't matter.
        if (c == ',' && !seenDot) { thousands = true; continue; }
        (seenDigit ? suffix : prefix) += c;
    }
    // A section of literals only is printed without the number and without a sign, as a zero
    // section may want: "0;-0;'brak'" gives brak for 0.
    if (!seenDigit)
        return prefix + suffix;
    int decimals = fracZeros + fracHashes;
    // Rounded to the required and optional places together, then trimmed down to the required
    // ones: 1.5 under "0.0##" gives the fraction 500, cut to 5.
    Digits d = digitsOf(v, t, decimals);
    // Optional decimals are dropped when zero.
    while (int(d.fracPart.size()) > fracZeros && !d.fracPart.empty() && d.fracPart.back() == '0')
        d.fracPart.pop_back();
    std::string ip = d.intPart;
    // Without a required integer digit the leading zero is dropped, so 0.5 under "#.00" shows only
    // the separator and 50.
    if (ip == "0" && intZeros == 0)
        ip.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 7 under "0,000"
    // becomes 0007 and then 0, separator, 007.
    while (int(ip.size()) < intZeros)
        ip.insert(ip.begin(), '0');
    std::string body = thousands ? groupThousands(ip, loc.thousandSeparator) : ip;
    if (!d.fracPart.empty()) {
        body += loc.decimalSeparator;
        body += d.fracPart;
    }
    // A pattern such as "#,###" leaves nothing for zero; one digit is still shown so that the text
    // isn't blank.
    if (body.empty())
        body.assign(1, '0');
    std::string out = prefix;
    out += body;
    out += suffix;
    if (d.negative && !signInSection)
        out.insert(out.begin(), '-');
    return out;
}

// Without the symbol the digits are not grouped either; formatValue asks for that form when the
// text is to be edited. The minus is added last and so stands before a leading symbol.
std::string formatMoney(const core::Variant& v, FieldType t, bool withSymbol)
{
    const core::Locale& loc = core::Locale::current();
    Digits d = digitsOf(v, t, loc.currencyDecimals);
    std::string body = withSymbol ? groupThousands(d.intPart, loc.thousandSeparator) : d.intPart;
    if (!d.fracPart.empty()) {
        body += loc.decimalSeparator;
        body += d.fracPart;
    }
    if (withSymbol) {
        switch (loc.currencyFormat) {
        case 0: body = loc.currencyString + body; break;
        case 1: body += loc.currencyString; break;
        case 2: body = loc.currencyString + " " + body; break;
        default: body += " " + loc.currencyString; break;
        }
    }
    if (d.negative)
        body.insert(body.begin(), '-');
    return body;
}

std::string parseableNumberText(std::string_view text)
{
    // Accepts the locale's separator and the dot; blanks between digit groups are dropped.
    std::string s;
    // The thousands separator is tested before the comma is turned into a dot, so where the locale
    // groups with a comma, commas vanish instead of becoming decimal points. With blank grouping,
    // "1 234,50" becomes 1234.50. The result has a dot whatever the locale says.
    for (char c : core::Trim(text)) {
        if (c == ' ' || c == core::Locale::current().thousandSeparator)
            continue;
        s += c == ',' ? '.' : c;
    }
    return s;
}

} // namespace

// Keeps a plain pointer to the dataset, which has to outlive the field. Only ftCurrency starts
// with the money format on; BCD fields need SetCurrency for it.
Field::Field(DataSet& dataSet, std::string name, FieldType type, int size, FieldKind kind)
    : dataSet_(&dataSet), name_(std::move(name)), type_(type), size_(size), kind_(kind)
{
    if (type_ == FieldType::ftCurrency)
        currency_ = true;
}

bool Field::IsBlob() const { return isBlobType(type_); }
bool Field::IsNumeric() const { return isNumericType(type_); }

core::Variant Field::Value() const { return dataSet_->readField(*this); }
core::Variant Field::NewValue() const { return dataSet_->readField(*this); }
core::Variant Field::OldValue() const { return dataSet_->readOldField(*this); }
bool Field::IsNull() const
{
    if (const StoredValue s = storedValue(*dataSet_, *this))
        return s.isNull();
    return Value().isNull();
}
void Field::Clear() { SetValue(core::Variant()); }

// coerce runs before writeField is entered, so a value it rejects with an exception is never
// handed to the dataset.
void Field::SetValue(const core::Variant& v) { dataSet_->writeField(*this, coerce(v)); }
void Field::SetValue(core::Variant&& v) { dataSet_->writeField(*this, coerce(std::move(v))); }

// A text that fits the field is kept as it is (it has no more letters than bytes).
core::Variant Field::coerce(core::Variant&& v) const
{
    // A value already of the field's own kind passes as it is.
    switch (v.type()) {
    // The size limit counts letters, but comparing bytes is enough to accept a text; a longer one
    // goes to the other overload, which counts the letters.
    case core::VarType::String:
        if ((isStringType(type_) || type_ == FieldType::ftUnknown) &&
            (size_ <= 0 || isBlobType(type_) || v.stringRef().size() <= std::size_t(size_)))
            return std::move(v);
        break;
    // The narrower integer types are left out on purpose: they need the range check in the other
    // overload.
    case core::VarType::Int:
        if (type_ == FieldType::ftInteger || type_ == FieldType::ftAutoInc)
            return std::move(v);
        break;
    case core::VarType::Int64:
        if (type_ == FieldType::ftLargeint)
            return std::move(v);
        break;
    case core::VarType::Currency:
        if (type_ == FieldType::ftCurrency || type_ == FieldType::ftBCD || type_ == FieldType::ftFMTBcd)
            return std::move(v);
        break;
    case core::VarType::Double:
        if (type_ == FieldType::ftFloat)
            return std::move(v);
        break;
    // ftDate is not accepted here because its time part still has to be cut off.
    case core::VarType::DateTime:
        if (type_ == FieldType::ftDateTime || type_ == FieldType::ftTimeStamp)
            return std::move(v);
        break;
    default:
        break;
    }
    return coerce(static_cast<const core::Variant&>(v));
}

// Converts by the field's type. Null passes for every type, a text too long is cut silently, and a
// number outside an integer type's range raises ERangeError.
core::Variant Field::coerce(const core::Variant& v) const
{
    if (v.isNull())
        return v;
    if (isStringType(type_) || type_ == FieldType::ftUnknown) {
        std::string s = v.toString();
        // The byte count is the cheap test and letters are counted only if it fails. With size 5,
        // "zażółć" has more than five bytes and six letters, so it is cut to "zażół".
        if (size_ > 0 && !isBlobType(type_) && s.size() > std::size_t(size_) &&
            core::charLength(s) > std::size_t(size_))
            s = core::charLeft(s, size_);
        return core::Variant(std::move(s));
    }
    // For a type that isn't text, a blank text means no value, so it becomes null and doesn't
    // reach the number and date parsers.
    if (v.isString() && core::Trim(v.toString()).empty())
        return core::Variant();
    switch (type_) {
    case FieldType::ftBoolean:
        return core::Variant(v.isString() ? core::StrToBool(v.toString()) : v.toBool());
    case FieldType::ftSmallint: case FieldType::ftShortint: case FieldType::ftByte:
    case FieldType::ftInteger: case FieldType::ftWord: case FieldType::ftAutoInc: {
        // Read as 64 bits so that the limits are checked before narrowing: 70000 for an ftWord
        // field is refused, not wrapped to 4464.
        int64_t x = v.isString() ? core::StrToInt64(core::Trim(v.toString())) : v.toInt64();
        int64_t lo = type_ == FieldType::ftInteger || type_ == FieldType::ftAutoInc ? INT32_MIN
                     : type_ == FieldType::ftWord ? 0 : -32768;
        int64_t hi = type_ == FieldType::ftInteger || type_ == FieldType::ftAutoInc ? INT32_MAX
                     : type_ == FieldType::ftWord ? 65535 : 32767;
        if (type_ == FieldType::ftShortint) { lo = -128; hi = 127; }
        if (type_ == FieldType::ftByte) { lo = 0; hi = 255; }
        if (x < lo || x > hi)
            throw core::ERangeError("Wartość " + std::to_string(x) + " jest niepoprawna dla pola '" +
                                    DisplayLabel() + "'. Dozwolony zakres: " + std::to_string(lo) +
                                    " do " + std::to_string(hi));
        return core::Variant(int(x));
    }
    case FieldType::ftLargeint: case FieldType::ftLongWord:
        return core::Variant(int64_t(v.isString() ? core::StrToInt64(core::Trim(v.toString())) : v.toInt64()));
    case FieldType::ftCurrency: case FieldType::ftBCD: case FieldType::ftFMTBcd:
        // A text amount is parsed directly as Currency, without a double between that could add a
        // binary rounding error.
        if (v.isString())
            return core::Variant(core::Currency::parse(parseableNumberText(v.toString())));
        return core::Variant(v.toCurrency());
    case FieldType::ftDate: case FieldType::ftTime: case FieldType::ftDateTime:
    case FieldType::ftTimeStamp: case FieldType::ftOraTimeStamp: {
        core::TDateTime dt = v.isString() ? core::StrToDateTime(core::Trim(v.toString())) : v.toDateTime();
        // Cuts the time off so that an ftDate field holds whole days.
        if (type_ == FieldType::ftDate)
            dt = core::DateOf(dt);
        return core::Variant::fromDateTime(dt);
    }
    default:
        if (v.isString()) {
            double d = 0;
            std::string t = parseableNumberText(v.toString());
            // parseableNumberText has put a dot in place of the comma, so the parser is given a
            // locale with a dot instead of the current one.
            core::Locale dot;
            dot.decimalSeparator = '.';
            if (!core::TryStrToFloat(t, d, &dot))
                throw core::EConvertError("'" + v.toString() + "' nie jest poprawną liczbą");
            return core::Variant(d);
        }
        return core::Variant(v.toDouble());
    }
}

namespace {

// Depends on the type and value only: the field's display and edit formats play no part, unlike in
// formatValue. Null gives an empty text.
std::string stringOf(FieldType type, const core::Variant& v)
{
    if (v.isNull())
        return {};
    switch (type) {
    case FieldType::ftDate: return core::DateToStr(v.toDateTime());
    case FieldType::ftTime: return core::TimeToStr(v.toDateTime());
    case FieldType::ftDateTime: case FieldType::ftTimeStamp: case FieldType::ftOraTimeStamp:
        return core::DateTimeToStr(v.toDateTime());
    case FieldType::ftFloat: case FieldType::ftExtended: case FieldType::ftSingle:
        return core::FloatToStr(v.toDouble());
    case FieldType::ftCurrency: case FieldType::ftBCD: case FieldType::ftFMTBcd:
        return v.toCurrency().toString();
    case FieldType::ftBoolean: return core::BoolToStr(v.toBool(), true);
    default: return v.toString();
    }
}

// Null reads as 0 here, as it does in the money and date versions below, so a caller that must
// tell null from zero has to ask IsNull.
int integerOf(const core::Variant& v)
{
    if (v.isNull())
        return 0;
    if (v.isString())
        return core::StrToInt(core::Trim(v.toString()));
    return v.toInt();
}

core::Currency currencyOf(const core::Variant& v)
{
    if (v.isNull())
        return core::Currency();
    if (v.isString())
        return core::Currency::parse(parseableNumberText(v.toString()));
    return v.toCurrency();
}

core::TDateTime dateTimeOf(const core::Variant& v)
{
    if (v.isNull())
        return 0;
    if (v.isString())
        return core::StrToDateTime(v.toString());
    return v.toDateTime();
}

} // namespace

// The Stored... functions need only a store, a row and a column, not a Field. Each has a shortcut
// for the matching column kind and must give the same result as its slower path through a Variant.
std::string Field::StoredString(FieldType type, const RowStore& s, const uint8_t* row, int c)
{
    if (s.column(c).kind == RowStore::Kind::String && !textFromValue(type))
        return s.isNull(row, c) ? std::string() : std::string(s.getString(row, c));
    return stringOf(type, s.get(row, c));
}

int Field::StoredInteger(const RowStore& s, const uint8_t* row, int c)
{
    // Only kinds that fit an int take the shortcut; Int64 columns and the rest are converted by
    // integerOf.
    const RowStore::Kind k = s.column(c).kind;
    if (k == RowStore::Kind::Int32 || k == RowStore::Kind::Int16)
        return s.isNull(row, c) ? 0 : int(s.getInt(row, c));
    return integerOf(s.get(row, c));
}

core::Currency Field::StoredCurrency(const RowStore& s, const uint8_t* row, int c)
{
    // The column holds the raw amount, so it must go through fromRaw: 12345 stands for 1.2345.
    if (s.column(c).kind == RowStore::Kind::Currency)
        return s.isNull(row, c) ? core::Currency() : core::Currency::fromRaw(s.getInt(row, c));
    return currencyOf(s.get(row, c));
}

core::TDateTime Field::StoredDateTime(const RowStore& s, const uint8_t* row, int c)
{
    if (s.column(c).kind == RowStore::Kind::DateTime)
        return s.isNull(row, c) ? 0 : s.getDouble(row, c);
    return dateTimeOf(s.get(row, c));
}

std::string Field::AsString() const
{
    if (const StoredValue s = storedValue(*dataSet_, *this))
        return StoredString(type_, *s.store, s.row, s.column);
    return stringOf(type_, Value());
}

// Returns false, with nothing written, when the dataset lends no slot; the caller must then use
// SetValue. coerce is skipped, so the caller has to check type, size and range first.
// directWritten comes after `put` so that the dataset is told once the new value is in place.
template <class Put>
bool Field::setDirect(Put put)
{
    core::Variant* slot = dataSet_->directSlot(*this);
    if (!slot)
        return false;
    put(*slot);
    dataSet_->directWritten(*this);
    return true;
}

void Field::SetAsString(std::string_view s)
{
    // Blank text clears a field that isn't text, while a text field keeps blanks and the empty
    // text as values.
    if (!isStringType(type_) && core::Trim(s).empty()) {
        Clear();
        return;
    }
    // The same byte test as in coerce, needed because the direct path can't cut a text; longer
    // ones go on to SetValue.
    if (isStringType(type_) && (size_ <= 0 || isBlobType(type_) || s.size() <= std::size_t(size_))) {
        if (setDirect([s](core::Variant& x) { x.assignString(s); }))
            return;
    }
    SetValue(core::Variant(std::string(s)));
}

int Field::AsInteger() const
{
    if (const StoredValue s = storedValue(*dataSet_, *this))
        return StoredInteger(*s.store, s.row, s.column);
    return integerOf(Value());
}
void Field::SetAsInteger(int v)
{
    // An int fits these two types without a check; for the narrower ones SetValue leads to the
    // range check.
    if ((type_ == FieldType::ftInteger || type_ == FieldType::ftAutoInc) && setDirect([v](core::Variant& x) { x.assignInt(v); }))
        return;
    SetValue(core::Variant(v));
}

int64_t Field::AsLargeInt() const
{
    // Currency columns are kept out because their raw number is scaled: 12.5 is stored as 125000.
    // They go through the Variant below.
    if (const StoredValue s = storedValue(*dataSet_, *this);
        s && (s.kind() == RowStore::Kind::Int64 || s.kind() == RowStore::Kind::Int32 || s.kind() == RowStore::Kind::Int16))
        return s.isNull() ? 0 : s.integer();
    core::Variant v = Value();
    if (v.isNull())
        return 0;
    if (v.isString())
        return core::StrToInt64(core::Trim(v.toString()));
    return v.toInt64();
}
void Field::SetAsLargeInt(int64_t v)
{
    if (type_ == FieldType::ftLargeint && setDirect([v](core::Variant& x) { x.assignInt64(v); }))
        return;
    SetValue(core::Variant(v));
}

double Field::AsFloat() const
{
    // Only Double columns are read directly; money, integers and texts need the conversions below.
    if (const StoredValue s = storedValue(*dataSet_, *this); s && s.kind() == RowStore::Kind::Double)
        return s.isNull() ? 0 : s.real();
    core::Variant v = Value();
    if (v.isNull())
        return 0;
    if (v.isString())
        return core::StrToFloat(parseableNumberText(v.toString()), nullptr);
    return v.toDouble();
}
void Field::SetAsFloat(double v)
{
    if (type_ == FieldType::ftFloat && setDirect([v](core::Variant& x) { x.assignDouble(v); }))
        return;
    SetValue(core::Variant(v));
}

core::Currency Field::AsCurrency() const
{
    if (const StoredValue s = storedValue(*dataSet_, *this))
        return StoredCurrency(*s.store, s.row, s.column);
    return currencyOf(Value());
}
void Field::SetAsCurrency(core::Currency v)
{
    if ((type_ == FieldType::ftCurrency || type_ == FieldType::ftBCD || type_ == FieldType::ftFMTBcd) &&
        setDirect([v](core::Variant& x) { x.assignCurrency(v); }))
        return;
    SetValue(core::Variant(v));
}

core::TDateTime Field::AsDateTime() const
{
    if (const StoredValue s = storedValue(*dataSet_, *this))
        return StoredDateTime(*s.store, s.row, s.column);
    return dateTimeOf(Value());
}
void Field::SetAsDateTime(core::TDateTime v)
{
    // a whole day is already a date
    if ((type_ == FieldType::ftDateTime || type_ == FieldType::ftTimeStamp ||
         (type_ == FieldType::ftDate && v == std::trunc(v) && std::fabs(v) < 3e6)) &&
        setDirect([v](core::Variant& x) { x.assignDateTime(v); }))
        return;
    SetValue(core::Variant::fromDateTime(v));
}

bool Field::AsBoolean() const
{
    core::Variant v = Value();
    if (v.isNull())
        return false;
    if (v.isString())
        return core::StrToBool(v.toString());
    return v.toBool();
}
void Field::SetAsBoolean(bool v) { SetValue(core::Variant(v)); }

std::string Field::formatValue(const core::Variant& v, bool display) const
{
    if (v.isNull())
        return {};
    // Editing falls back to the display format when no edit format is set.
    const std::string& fmt = display ? displayFormat_ : (editFormat_.empty() ? displayFormat_ : editFormat_);
    if (isDateTimeType(type_)) {
        if (!fmt.empty() && (display || !editFormat_.empty() || true))
            return core::FormatDateTime(fmt, v.toDateTime());
        if (type_ == FieldType::ftDate) return core::DateToStr(v.toDateTime());
        if (type_ == FieldType::ftTime) return core::TimeToStr(v.toDateTime());
        return core::DateTimeToStr(v.toDateTime());
    }
    if (isNumericType(type_)) {
        // For numbers that fallback is not used: with only a display format set, editing shows the
        // plain number or amount, so literals in the pattern don't end up in the text being
        // edited.
        if (!fmt.empty() && (display || !editFormat_.empty()))
            return formatPattern(fmt, v, type_);
        // Tested before the float types so that a float field with the currency flag is shown as
        // money; integer fields ignore the flag.
        if (currency_ && !isIntegerType(type_))
            return formatMoney(v, type_, display);
        if (type_ == FieldType::ftFloat || type_ == FieldType::ftExtended || type_ == FieldType::ftSingle)
            return core::FloatToStr(v.toDouble());
        if (isIntegerType(type_))
            return std::to_string(v.toInt64());
        return v.toCurrency().toString();
    }
    if (type_ == FieldType::ftBoolean)
        return core::BoolToStr(v.toBool(), true);
    return v.toString();
}

// For display a blob is replaced by a tag whose case tells whether it has content: (MEMO) when
// filled, (memo) when null or empty. For editing its real text is returned.
std::string Field::defaultText(bool display) const
{
    core::Variant v = Value();
    if (display && isBlobType(type_)) {
        bool empty = v.isNull() || v.toString().empty();
        bool memo = type_ == FieldType::ftMemo || type_ == FieldType::ftFmtMemo ||
                    type_ == FieldType::ftOraClob || type_ == FieldType::ftWideMemo;
        std::string tag = memo ? "(MEMO)" : "(BLOB)";
        return empty ? core::AnsiLowerCase(tag) : tag;
    }
    return formatValue(v, display);
}

std::string Field::DisplayText() const
{
    // A handler replaces the default text completely: it starts from an empty string, and what it
    // leaves there is the result. The last argument is true for display and false for editing.
    if (OnGetText) {
        std::string text;
        OnGetText(const_cast<Field&>(*this), text, true);
        return text;
    }
    return defaultText(true);
}

std::string Field::EditText() const
{
    if (OnGetText) {
        std::string text;
        OnGetText(const_cast<Field&>(*this), text, false);
        return text;
    }
    return defaultText(false);
}

// Takes a typed text, the counterpart of EditText. A handler gets it unparsed and has to store the
// value itself. A blank date skips the parser and reaches SetAsString, which clears the field.
void Field::SetText(std::string_view text)
{
    if (OnSetText) {
        OnSetText(*this, std::string(text));
        return;
    }
    if (isDateTimeType(type_) && !core::Trim(text).empty()) {
        core::TDateTime dt = 0;
        std::string t = core::Trim(text);
        // Both parsers report failure by their result, so a bad text raises the error before
        // anything is written.
        if (type_ == FieldType::ftTime ? core::TryStrToTime(t, dt) : core::TryStrToTypedDate(t, dt)) {
            SetValue(core::Variant::fromDateTime(dt));
            return;
        }
        throw core::EConvertError("'" + t + "' nie jest poprawną datą");
    }
    SetAsString(text);
}

// Judges one character without its position, so "1-2" passes for an integer field; the whole text
// is checked when it is set. Control characters pass so that editing keys work, and with OnSetText
// everything passes because the handler may read a format of its own.
bool Field::IsValidChar(char32_t c) const
{
    if (c < 32 || c == 127 || OnSetText)
        return true;
    const core::Locale& loc = core::Locale::current();
    const bool digit = c >= U'0' && c <= U'9';
    const bool sign = c == U'+' || c == U'-';
    // Comma and dot are both accepted whatever the locale, in line with parseableNumberText, which
    // turns a comma into a dot.
    const bool decimal = c == U',' || c == U'.' || c == char32_t(loc.decimalSeparator);
    const bool dateSep = c == U'.' || c == U'-' || c == char32_t(loc.dateSeparator);
    const bool timeSep = c == U':' || c == char32_t(loc.timeSeparator) || c == U' ';
    if (isIntegerType(type_))
        return digit || sign;
    switch (type_) {
    case FieldType::ftCurrency: case FieldType::ftBCD: case FieldType::ftFMTBcd:
        return digit || sign || decimal;
    case FieldType::ftFloat: case FieldType::ftExtended: case FieldType::ftSingle:
        return digit || sign || decimal || c == U'E' || c == U'e';
    case FieldType::ftDate:
        return digit || dateSep;
    case FieldType::ftTime:
        return digit || timeSep;
    case FieldType::ftDateTime: case FieldType::ftTimeStamp: case FieldType::ftOraTimeStamp:
        return digit || dateSep || timeSep;
    default:
        return true;
    }
}

// An unchanged value returns early and spares the dataset a layout notice; the format and currency
// setters below notify it each time.
void Field::SetVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    dataSet_->fieldLayoutChanged();
}

Alignment Field::GetAlignment() const
{
    if (alignmentSet_)
        return alignment_;
    return isNumericType(type_) ? Alignment::taRightJustify : Alignment::taLeftJustify;
}

// A width that isn't positive counts as unset. A text field is at least as wide as its label,
// counted in letters: size 3 with a label of eight letters gives 8. Text blobs don't use their
// size and get the general width.
int Field::DisplayWidth() const
{
    if (displayWidth_ > 0)
        return displayWidth_;
    if (isStringType(type_) && !isBlobType(type_))
        return std::max<int>(size_, int(core::charLength(DisplayLabel())));
    if (isDateTimeType(type_))
        return type_ == FieldType::ftDate ? 10 : 19;
    return 10;
}

void Field::SetDisplayFormat(std::string f)
{
    displayFormat_ = std::move(f);
    dataSet_->fieldLayoutChanged();
}

void Field::SetCurrency(bool v)
{
    currency_ = v;
    dataSet_->fieldLayoutChanged();
}

// The text is stored before the notice, so a dataset that recomputes at once already sees the new
// expression.
void Field::SetExpression(std::string e)
{
    expression_ = std::move(e);
    dataSet_->aggregatesChanged();
}

void Field::SetActive(bool a)
{
    aggActive_ = a;
    dataSet_->aggregatesChanged();
}

// Copies presentation, editing and provider settings, but not name, type, size, kind, aggregate
// expression or handlers. The members are set directly, so the dataset gets no layout notice and
// the caller must see to that. A new setting of this sort has to be added here too, or copies will
// lose it.
void Field::copyMetadataFrom(const Field& o)
{
    displayLabel_ = o.displayLabel_;
    visible_ = o.visible_;
    required_ = o.required_;
    readOnly_ = o.readOnly_;
    fixedChar_ = o.fixedChar_;
    currency_ = o.currency_;
    alignmentSet_ = o.alignmentSet_;
    alignment_ = o.alignment_;
    displayWidth_ = o.displayWidth_;
    precision_ = o.precision_;
    displayFormat_ = o.displayFormat_;
    editFormat_ = o.editFormat_;
    editMask_ = o.editMask_;
    defaultExpression_ = o.defaultExpression_;
    origin_ = o.origin_;
    providerFlags_ = o.providerFlags_;
}

} // namespace data
