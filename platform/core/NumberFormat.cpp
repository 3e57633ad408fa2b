/*
 * Turns doubles and currency amounts into text, either by a picture or by one of the FloatFormat
 * styles, with separators taken from a Locale. A value first becomes a Decimal, so rounding works
 * on decimal digits and not in binary. Pictures are split into sections, analysed and rendered;
 * the styles go through formatDecimal to fixed, exponent or currencyWrap. FormatCurr has a shorter
 * path for plain pictures, which works on the amount's integer and has to give the same text as
 * the general path. The only state kept between calls is that path's last picture, one per thread.
 */
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/CFloat.h"
#include "core/Convert.h"
#include "core/Locale.h"

namespace core {

namespace {

// A decimal value: sign, digit string without leading zeros, and the number of digits
// before the decimal point (may be <= 0). Zero has no digits.
struct Decimal {
    // Stays set when rounding leaves no digits, so code that writes a sign after rounding to
    // places has to test isZero() too.
    bool negative = false;
    std::string digits;
    // 12.5 is "125" with pointPos 2, 500 is "5" with 3, and 0.005 is "5" with -2.
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }

    // Each leading zero removed takes one off pointPos, while trailing zeros go without touching
    // it, since it counts from the front. "0050" with pointPos 2 becomes "5" with 0, still 0.5.
    // isZero() and the digit counts taken elsewhere rely on this form.
    void normalise()
    {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        pointPos -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (digits.empty())
            pointPos = 0;
    }

    // Rounds to `decimals` places, halves away from zero.
    void roundTo(int decimals)
    {
        const int keep = pointPos + decimals;
        if (keep >= static_cast<int>(digits.size()))
            return;
        // The value is then below a tenth of the last place kept and cannot round up: 0.04 to 0
        // decimals has keep -1. With keep 0 the first digit still decides, and 0.5 becomes 1
        // through the carry below.
        if (keep < 0) {
            digits.clear();
            pointPos = 0;
            return;
        }
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            // Carries through nines. If all of them turn over, a new leading 1 is needed and the
            // point moves: 9.99 to one decimal goes from "99" to "00" to "100" with pointPos 2,
            // which normalise trims to "1", that is 10.
            int k = keep - 1;
            while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') {
                digits[static_cast<std::size_t>(k)] = '0';
                --k;
            }
            if (k < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            } else {
                ++digits[static_cast<std::size_t>(k)];
            }
        }
        normalise();
    }

    // Rounds to `sig` significant digits, halves away from zero.
    void roundSignificant(int sig)
    {
        // Passing sig - pointPos makes roundTo keep exactly sig digits. The argument may be
        // negative: 123456 to 3 digits passes -3 and keeps "123".
        if (!isZero())
            roundTo(sig - pointPos);
    }

    // Puts back the trailing zeros that normalise removed: "5" with pointPos 3 gives "500". Below
    // 1 the result is empty, not "0", and the callers decide whether a zero is shown.
    std::string intDigits() const
    {
        if (pointPos <= 0)
            return {};
        std::string r = digits.substr(0, std::min<std::size_t>(digits.size(), pointPos));
        r.append(static_cast<std::size_t>(pointPos) - r.size(), '0');
        return r;
    }

    // Cuts without rounding, so roundTo has to come first. Positions outside the stored digits
    // read as zero: 0.005 with count 4 gives "0050".
    std::string fracDigits(int count) const
    {
        std::string r;
        for (int k = 0; k < count; ++k) {
            const int idx = pointPos + k;
            r += (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[static_cast<std::size_t>(idx)]
                                                                     : '0';
        }
        return r;
    }
};

// Reads the digits from exponent notation, which drops the noise of the binary value before any
// rounding to places. At 15 digits 1.005 gives "1005" and rounds to 1.01, though the stored double
// lies slightly below 1.005. Infinities and NaN come out as zero here, so callers must deal with
// them first.
Decimal decimalOf(double v, int precision = 15)
{
    Decimal d;
    if (v == 0 || !std::isfinite(v))
        return d;
    if (precision < 1)
        precision = 1;
    if (precision > 18)
        precision = 18;
    const std::string text = CFloatText(v, 'e', precision - 1);
    const char* p = text.c_str();
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    const char* e = std::strchr(p, 'e');
    for (const char* q = p; q < e; ++q)
        if (*q >= '0' && *q <= '9')
            d.digits += *q;
    // The text has one digit before its point, so 1234.5 has exponent 3 and pointPos 4.
    d.pointPos = std::atoi(e + 1) + 1;
    d.normalise();
    return d;
}

// The raw value counts ten-thousandths, which puts the point four digits from the end: 12.5 is raw
// 125000, six digits, pointPos 2. Raw 5 gives pointPos -3, that is 0.0005.
Decimal decimalOf(Currency c)
{
    Decimal d;
    const std::int64_t raw = c.raw();
    d.negative = raw < 0;
    // Adding 1 before the negation keeps the lowest 64-bit value in range; negating it directly
    // would overflow.
    const unsigned long long mag =
        raw < 0 ? static_cast<unsigned long long>(-(raw + 1)) + 1ull : static_cast<unsigned long long>(raw);
    d.digits = std::to_string(mag);
    d.pointPos = static_cast<int>(d.digits.size()) - 4;
    d.normalise();
    return d;
}

// Cuts at semicolons outside quotes, twice at most, so there are one to three sections and a
// further semicolon stays in the third as text. The views point into pic, which must outlive them.
std::vector<std::string_view> splitSections(std::string_view pic)
{
    std::vector<std::string_view> r;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pic.size(); ++i) {
        const char c = pic[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && r.size() < 2) {
            r.push_back(pic.substr(start, i - start));
            start = i + 1;
        }
    }
    r.push_back(pic.substr(start));
    return r;
}

// What one section asks for: "#,##0.0#" gives intPlaces 4, minInt 1, fracPlaces 2 and minFrac 1,
// with grouping and a point.
struct SectionInfo {
    int intPlaces = 0;
    int minInt = 0;
    int fracPlaces = 0;
    int minFrac = 0;
    bool grouping = false;
    bool hasPoint = false;
};

// A '0' makes the places between itself and the point obligatory as well, so the first integer
// zero and the last decimal zero decide: "0##" has minInt 3 and ".##0" has minFrac 3.
SectionInfo analyse(std::string_view s)
{
    SectionInfo info;
    int firstZeroInt = -1;
    char quote = 0;
    for (char c : s) {
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case '.': info.hasPoint = true; break;
        case ',': info.grouping = true; break;
        case '0':
        case '#':
            if (info.hasPoint) {
                ++info.fracPlaces;
                if (c == '0')
                    info.minFrac = info.fracPlaces;
            } else {
                if (c == '0' && firstZeroInt < 0)
                    firstZeroInt = info.intPlaces;
                ++info.intPlaces;
            }
            break;
        default: break;
        }
    }
    if (firstZeroInt >= 0)
        info.minInt = info.intPlaces - firstZeroInt;
    return info;
}

// Writes an already rounded value into one section. Integer digits are matched to places from the
// right, and literal text stays between them: 123456 in "000-000" gives "123-456". The minus, when
// asked for, goes before everything, literals included.
std::string render(std::string_view s, const SectionInfo& info, const Decimal& value, bool minus,
                   const Locale& L)
{
    std::string intD = value.intDigits();
    if (static_cast<int>(intD.size()) < info.minInt)
        intD.insert(0, static_cast<std::size_t>(info.minInt) - intD.size(), '0');
    std::string frac = value.fracDigits(info.fracPlaces);
    while (static_cast<int>(frac.size()) > info.minFrac && frac.back() == '0')
        frac.pop_back();

    std::string out;
    if (minus)
        out += '-';
    const int len = static_cast<int>(intD.size());
    // A separator precedes a digit when the digits from it to the end number a multiple of three.
    // With 7 digits that happens at j 1 and 4, as in "1 234 567".
    auto emitDigit = [&](int j) {
        if (info.grouping && j > 0 && (len - j) % 3 == 0)
            out += L.thousandSeparator;
        out += intD[static_cast<std::size_t>(j)];
    };
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    bool intEmitted = false;
    auto emitAllInt = [&]() {
        for (int j = 0; j < len; ++j)
            emitDigit(j);
        intEmitted = true;
    };
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case ',': break;
        case '.':
            if (!afterPoint) {
                // With no integer place in the picture, the whole integer part is written at the
                // point: 12.5 in ".00" gives "12,50". The separator itself is left out when
                // trimming left no decimals, so 3 in "0.##" gives "3".
                if (info.intPlaces == 0 && !intEmitted)
                    emitAllInt();
                afterPoint = true;
                if (!frac.empty())
                    out += L.decimalSeparator;
            }
            break;
        case '0':
        case '#':
            if (!afterPoint) {
                const int k = intSeen++;
                // Digits for which there is no place are written at the first one, so none is
                // lost: 1234567 in "#,##0" has excess 3 and writes three digits ahead. A negative
                // excess leaves the first places empty: 12 in "####" skips two.
                const int excess = len - info.intPlaces;
                if (k == 0)
                    for (int j = 0; j < excess; ++j)
                        emitDigit(j);
                const int j = excess + k;
                if (j >= 0)
                    emitDigit(j);
                intEmitted = true;
            } else {
                if (fracSeen < static_cast<int>(frac.size()))
                    out += frac[static_cast<std::size_t>(fracSeen)];
                ++fracSeen;
            }
            break;
        default: out += c; break;
        }
    }
    if (!intEmitted && info.intPlaces == 0 && !info.hasPoint && (info.fracPlaces > 0))
        emitAllInt();
    return out;
}

// Picks the section by sign, rounds to its places and then looks again, because -0.004 in "0.00"
// has become zero and must lose its minus. A negative section gets no automatic minus and writes
// its own sign: -5 in "0;(0)" gives "(5)". When that section is absent or empty, the first one is
// used with a minus.
std::string formatPicture(std::string_view picture, const Decimal& exact, bool isZeroValue,
                          const std::string& general, const Locale& L)
{
    if (picture.empty())
        return general;
    const auto sections = splitSections(picture);
    std::size_t idx = 0;
    bool autoMinus = false;
    if (isZeroValue) {
        idx = (sections.size() >= 3 && !sections[2].empty()) ? 2 : 0;
    } else if (exact.negative) {
        if (sections.size() >= 2 && !sections[1].empty())
            idx = 1;
        else
            autoMinus = true;
    }
    if (sections[idx].empty())
        return general;
    SectionInfo info = analyse(sections[idx]);
    Decimal v = exact;
    v.roundTo(info.fracPlaces);
    if (v.isZero() && !isZeroValue) {
        // Rounds to zero: the zero section, without a minus.
        idx = (sections.size() >= 3 && !sections[2].empty()) ? 2 : 0;
        autoMinus = false;
        info = analyse(sections[idx]);
        v = exact;
        v.roundTo(info.fracPlaces);
    }
    return render(sections[idx], info, v, autoMinus, L);
}

// Fixed/number rendering of a decimal value.
std::string fixed(const Decimal& d, int decimals, bool grouping, const Locale& L)
{
    // intDigits is empty below 1, but this form shows at least "0". The sign is left to the
    // callers.
    const std::string intD = d.pointPos > 0 ? d.intDigits() : std::string(1, '0');
    std::string r;
    const int len = static_cast<int>(intD.size());
    for (int j = 0; j < len; ++j) {
        if (grouping && j > 0 && (len - j) % 3 == 0)
            r += L.thousandSeparator;
        r += intD[static_cast<std::size_t>(j)];
    }
    if (decimals > 0) {
        r += L.decimalSeparator;
        r += d.fracDigits(decimals);
    }
    return r;
}

// General drops trailing zeros and the plus sign, while the other form pads to precision digits:
// 1234.5 at precision 6 gives "1,2345E3" or "1,23450E+3". The value must already be rounded to
// precision, because the resize below would otherwise cut digits off without rounding.
std::string exponent(const Decimal& d, int precision, int expDigits, bool general, const Locale& L)
{
    std::string mant = d.digits.empty() ? "0" : d.digits;
    const int e = d.digits.empty() ? 0 : d.pointPos - 1;
    std::string r;
    if (d.negative)
        r += '-';
    r += mant[0];
    std::string rest = mant.substr(1);
    if (!general)
        rest.resize(static_cast<std::size_t>(std::max(precision - 1, 0)), '0');
    if (!rest.empty()) {
        r += L.decimalSeparator;
        r += rest;
    }
    r += 'E';
    const int ae = e < 0 ? -e : e;
    if (e < 0)
        r += '-';
    else if (!general)
        r += '+';
    std::string ed = std::to_string(ae);
    const int minDigits = std::min(std::max(expDigits, 0), 4);
    if (static_cast<int>(ed.size()) < minDigits)
        ed.insert(0, static_cast<std::size_t>(minDigits) - ed.size(), '0');
    r += ed;
    return r;
}

// The number comes without a sign; the negative patterns place the minus or brackets. With the
// Polish defaults -12.5 at two decimals becomes "-12,50 zł". Format numbers without a case of
// their own take the default branches, which also serve positive 3 and negative 15.
std::string currencyWrap(const std::string& number, bool negative, const Locale& L)
{
    const std::string& c = L.currencyString;
    if (!negative) {
        switch (L.currencyFormat) {
        case 0: return c + number;
        case 1: return number + c;
        case 2: return c + " " + number;
        default: return number + " " + c;
        }
    }
    switch (L.negCurrFormat) {
    case 0: return "(" + c + number + ")";
    case 1: return "-" + c + number;
    case 2: return c + "-" + number;
    case 3: return c + number + "-";
    case 4: return "(" + number + c + ")";
    case 5: return "-" + number + c;
    case 6: return number + "-" + c;
    case 7: return number + c + "-";
    case 8: return "-" + number + " " + c;
    case 9: return "-" + c + " " + number;
    case 10: return number + " " + c + "-";
    case 11: return c + " " + number + "-";
    case 12: return c + " -" + number;
    case 13: return number + "- " + c;
    case 14: return "(" + c + " " + number + ")";
    default: return "(" + number + " " + c + ")";
    }
}

std::string formatDecimal(Decimal d, FloatFormat format, int precision, int digits, const Locale& L)
{
    if (format == FloatFormat::General) {
        d.roundSignificant(precision);
        if (d.isZero())
            return "0";
        // At precision 15, 0.0001 has pointPos -3 and stays plain, while 0.00001 has -4 and
        // becomes "1E-5" when no minimum of exponent digits is asked for.
        if (d.pointPos > precision || d.pointPos < -3)
            return exponent(d, precision, digits, true, L);
        std::string r = d.negative ? "-" : "";
        const int fracCount = std::max(0, static_cast<int>(d.digits.size()) - d.pointPos);
        return r + fixed(d, fracCount, false, L);
    }
    if (format == FloatFormat::Exponent) {
        d.roundSignificant(precision);
        return exponent(d, precision, digits, false, L);
    }
    if (digits < 0)
        digits = 0;
    if (digits > 18)
        digits = 18;
    d.roundSignificant(precision);
    // There are more integer digits than the precision covers. General is over the same limit and
    // so takes the exponent form: 1234.56 at precision 3 gives "1,23E3", for Currency too, and
    // then without the currency string.
    if (d.pointPos > precision) {
        Decimal g = d;
        return formatDecimal(g, FloatFormat::General, precision, 0, L);
    }
    d.roundTo(digits);
    const bool neg = d.negative && !d.isZero();
    const std::string num = fixed(d, digits, format != FloatFormat::Fixed, L);
    if (format == FloatFormat::Currency)
        return currencyWrap(num, neg, L);
    return neg ? "-" + num : num;
}

} // namespace

std::string FormatFloat(std::string_view picture, double value, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    if (!std::isfinite(value))
        return FloatToStr(value, &L);
    return formatPicture(picture, decimalOf(value), value == 0, FloatToStr(value, &L), L);
}

namespace {

// A picture of one section made only of digit places, grouping commas and the point
// ("###,###,##0.00", as amounts are shown): the last one asked for, analysed once.
struct SimplePicture {
    std::string text;
    bool simple = false;
    SectionInfo info;
};

// The reference leads to the thread's single slot and holds only until the next call with another
// picture on that thread, so it has to be used at once. Quotes, semicolons or literal text make a
// picture not simple, and FormatCurr then goes through formatPicture.
const SimplePicture& simplePicture(std::string_view picture)
{
    thread_local SimplePicture last;
    if (last.text == picture && !last.text.empty())
        return last;
    last.text.assign(picture.data(), picture.size());
    bool places = false, plain = true;
    for (char c : picture) {
        places = places || c == '#' || c == '0';
        plain = plain && (c == '#' || c == '0' || c == ',' || c == '.');
    }
    last.simple = places && plain;
    last.info = last.simple ? analyse(picture) : SectionInfo{};
    return last;
}

// What formatPicture gives for such a picture, written from the currency's integer: rounded
// half away from zero to the picture's places, no minus when that leaves zero.
std::string simpleCurr(const SectionInfo& info, Currency value, const Locale& L)
{
    const std::int64_t raw = value.raw();
    unsigned long long mag =
        raw < 0 ? static_cast<unsigned long long>(-(raw + 1)) + 1ull : static_cast<unsigned long long>(raw);
    // The unit is the weight of the last shown place in ten-thousandths. Two places give 100, so
    // raw 12350 leaves rem 50, which is half a unit, and becomes 12400, shown as 1.24. With four
    // places or more nothing is rounded.
    if (info.fracPlaces < 4) {
        unsigned long long unit = 1;
        for (int i = info.fracPlaces; i < 4; ++i)
            unit *= 10;
        const unsigned long long rem = mag % unit;
        mag -= rem;
        if (rem * 2 >= unit)
            mag += unit;  // at most Currency's magnitude + 1, well inside 64 bits unsigned
    }
    const unsigned long long whole = mag / 10000;
    unsigned fracAll = static_cast<unsigned>(mag % 10000);

    char intBuf[24];  // up to 20 digits: the currency's 15 or the picture's zeros (at most 20)
    int len = 0;
    for (unsigned long long w = whole; w > 0; w /= 10)
        intBuf[len++] = static_cast<char>('0' + w % 10);  // reversed
    while (len < info.minInt)
        intBuf[len++] = '0';

    char frac[32];
    int fracLen = 0;
    for (int k = 0; k < info.fracPlaces && k < static_cast<int>(sizeof frac); ++k) {
        if (k < 4) {
            frac[fracLen++] = static_cast<char>('0' + fracAll / 1000);
            fracAll = fracAll % 1000 * 10;
        } else {
            frac[fracLen++] = '0';
        }
    }
    while (fracLen > info.minFrac && frac[fracLen - 1] == '0')
        --fracLen;

    std::string out;
    out.reserve(static_cast<std::size_t>(len + len / 3 + fracLen + 3));
    if (raw < 0 && mag != 0)
        out += '-';
    for (int j = 0; j < len; ++j) {
        if (info.grouping && j > 0 && (len - j) % 3 == 0)
            out += L.thousandSeparator;
        out += intBuf[len - 1 - j];
    }
    if (fracLen > 0) {
        out += L.decimalSeparator;
        out.append(frac, static_cast<std::size_t>(fracLen));
    }
    return out;
}

} // namespace

std::string FormatCurr(std::string_view picture, Currency value, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    const SimplePicture& simple = simplePicture(picture);
    // These limits keep simpleCurr inside its buffers: minInt zeros go into the 24 bytes of intBuf
    // and fracPlaces digits into the 32 of frac.
    if (simple.simple && simple.info.fracPlaces <= 18 && simple.info.minInt <= 20)
        return simpleCurr(simple.info, value, L);
    return formatPicture(picture, decimalOf(value), value.isZero(), value.toString(&L), L);
}

std::string FloatToStrF(double value, FloatFormat format, int precision, int digits, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    if (!std::isfinite(value))
        return FloatToStr(value, &L);
    // A double holds 15 meaningful digits; a larger precision only moves the point at which
    // the fixed formats give way to the exponent form.
    if (precision > 18)
        precision = 18;
    if (precision < 1)
        precision = 1;
    // The digits are taken at 15 whatever the precision. As Fixed, 1E17 has pointPos 18, so
    // precision 18 writes it out in full and precision 15 gives "1E17".
    return formatDecimal(decimalOf(value, 15), format, precision, digits, L);
}

std::string CurrToStrF(Currency value, FloatFormat format, int digits, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    // A 64-bit raw value has at most 19 digits, so this precision rounds nothing away. The
    // smallest step, 0.0001, has pointPos -3 and the integer part at most 15 digits, so only
    // FloatFormat::Exponent gives an exponent here.
    return formatDecimal(decimalOf(value), format, 19, digits, L);
}

} // namespace core
