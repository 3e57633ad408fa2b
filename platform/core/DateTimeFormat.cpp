#include "core/DateTimeFormat.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "core/Exception.h"
#include "core/Locale.h"
#include "core/Text.h"

namespace core {

namespace {

std::string pad(int v, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

char up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

struct Parts {
    int y, mo, d, h, mi, s, ms;
};

void format(std::string& out, std::string_view pat, TDateTime value, const Locale& L, const Parts& p,
            int depth)
{
    if (depth > 2)
        return;
    bool lastWasHour = false;
    // Does an am/pm marker occur after position i? Then hours are on the 12-hour clock.
    auto twelveHour = [&](std::size_t from) {
        for (std::size_t k = from; k < pat.size(); ++k) {
            const char c = up(pat[k]);
            if (c == '\'' || c == '"') {
                const std::size_t e = pat.find(pat[k], k + 1);
                if (e == std::string_view::npos)
                    return false;
                k = e;
                continue;
            }
            if (c == 'A' && (pat.substr(k, 5).size() == 5 &&
                             (SameText(pat.substr(k, 5), "am/pm") || SameText(pat.substr(k, 4), "ampm"))))
                return true;
            if (c == 'A' && SameText(pat.substr(k, 3), "a/p"))
                return true;
            if (c == 'A' && SameText(pat.substr(k, 4), "ampm"))
                return true;
        }
        return false;
    };
    std::size_t i = 0;
    while (i < pat.size()) {
        const char raw = pat[i];
        const char c = up(raw);
        std::size_t n = 1;
        while (i + n < pat.size() && up(pat[i + n]) == c)
            ++n;
        switch (c) {
        case '\'':
        case '"': {
            const std::size_t e = pat.find(raw, i + 1);
            if (e == std::string_view::npos) {
                out += pat.substr(i + 1);
                i = pat.size();
            } else {
                out += pat.substr(i + 1, e - i - 1);
                i = e + 1;
            }
            continue;
        }
        case 'Y':
            out += n <= 2 ? pad(p.y % 100, 2) : pad(p.y, 4);
            break;
        case 'M':
            if (lastWasHour && n <= 2) {
                out += n == 1 ? std::to_string(p.mi) : pad(p.mi, 2);
            } else if (n == 1) {
                out += std::to_string(p.mo);
            } else if (n == 2) {
                out += pad(p.mo, 2);
            } else if (n == 3) {
                out += L.shortMonthNames[p.mo - 1];
            } else {
                out += L.longMonthNames[p.mo - 1];
                n = 4;
            }
            break;
        case 'D':
            if (n == 1)
                out += std::to_string(p.d);
            else if (n == 2)
                out += pad(p.d, 2);
            else if (n == 3)
                out += L.shortDayNames[DayOfWeek(value) - 1];
            else if (n == 4)
                out += L.longDayNames[DayOfWeek(value) - 1];
            else if (n == 5)
                format(out, L.shortDateFormat, value, L, p, depth + 1);
            else {
                format(out, L.longDateFormat, value, L, p, depth + 1);
                n = 6;
            }
            break;
        case 'H': {
            int h = p.h;
            if (twelveHour(i + n)) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            if (n > 2)
                n = 2;
            out += n == 1 ? std::to_string(h) : pad(h, 2);
            i += n;
            lastWasHour = true;
            continue;
        }
        case 'N':
            if (n > 2)
                n = 2;
            out += n == 1 ? std::to_string(p.mi) : pad(p.mi, 2);
            break;
        case 'S':
            if (n > 2)
                n = 2;
            out += n == 1 ? std::to_string(p.s) : pad(p.s, 2);
            break;
        case 'Z':
            if (n >= 3) {
                n = 3;
                out += pad(p.ms, 3);
            } else {
                n = 1;
                out += std::to_string(p.ms);
            }
            break;
        case 'T':
            if (n == 1) {
                format(out, L.shortTimeFormat, value, L, p, depth + 1);
            } else {
                n = 2;
                format(out, L.longTimeFormat, value, L, p, depth + 1);
            }
            break;
        case 'C':
            n = 1;
            format(out, L.shortDateFormat, value, L, p, depth + 1);
            if (p.h || p.mi || p.s) {
                out += ' ';
                format(out, L.longTimeFormat, value, L, p, depth + 1);
            }
            break;
        case 'A':
            if (SameText(pat.substr(i, 5), "am/pm")) {
                out += p.h < 12 ? "am" : "pm";
                n = 5;
            } else if (SameText(pat.substr(i, 3), "a/p")) {
                out += p.h < 12 ? "a" : "p";
                n = 3;
            } else if (SameText(pat.substr(i, 4), "ampm")) {
                out += p.h < 12 ? L.timeAMString : L.timePMString;
                n = 4;
            } else {
                out += raw;
                n = 1;
            }
            break;
        case '/':
            n = 1;
            out += L.dateSeparator;
            break;
        case ':':
            n = 1;
            out += L.timeSeparator;
            break;
        default:
            out += pat.substr(i, n);
            break;
        }
        // Only letters count as the previous token: "hh:mm" still means minutes.
        if (std::isalpha(static_cast<unsigned char>(c)))
            lastWasHour = false;
        i += n;
    }
}

Parts partsOf(TDateTime v)
{
    Parts p{};
    DecodeDateTime(v, p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms);
    return p;
}

// --- parsing ---

struct Scanner {
    std::string_view s;
    std::size_t i = 0;
    void blanks()
    {
        while (i < s.size() && s[i] == ' ')
            ++i;
    }
    bool number(int& v, int& digits)
    {
        digits = 0;
        v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 9) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        return digits > 0;
    }
    bool ch(char c)
    {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool end() const { return i >= s.size(); }
};

// Order of the fields in the short date pattern: "YMD", "DMY" or "MDY".
std::string dateOrder(std::string_view fmt)
{
    std::string order;
    for (char c : fmt) {
        const char u = up(c);
        if ((u == 'Y' || u == 'M' || u == 'D') && order.find(u) == std::string::npos)
            order += u;
    }
    if (order.size() != 3)
        return "YMD";
    return order;
}

int expandYear(int y, int digits, const Locale& L)
{
    if (digits > 2)
        return y;
    const int current = YearOf(Now());
    if (L.twoDigitYearCenturyWindow <= 0)
        return current / 100 * 100 + y;
    const int pivot = current - L.twoDigitYearCenturyWindow;
    int full = pivot / 100 * 100 + y;
    if (full < pivot)
        full += 100;
    return full;
}

bool scanDate(Scanner& sc, TDateTime& out, const Locale& L)
{
    sc.blanks();
    int v[3], dg[3];
    int count = 0;
    for (; count < 3; ++count) {
        if (count > 0 && !sc.ch(L.dateSeparator))
            break;
        if (!sc.number(v[count], dg[count]))
            return false;
    }
    if (count < 2)
        return false;
    const std::string order = dateOrder(L.shortDateFormat);
    int y = 0, m = 0, d = 0;
    if (count == 2) {
        // Day and month in the pattern's order, the current year.
        y = YearOf(Now());
        const bool monthFirst = order.find('M') < order.find('D');
        m = monthFirst ? v[0] : v[1];
        d = monthFirst ? v[1] : v[0];
    } else {
        int yDigits = 4;
        for (int k = 0; k < 3; ++k) {
            if (order[k] == 'Y') {
                y = v[k];
                yDigits = dg[k];
            } else if (order[k] == 'M') {
                m = v[k];
            } else {
                d = v[k];
            }
        }
        y = expandYear(y, yDigits, L);
    }
    return TryEncodeDate(y, m, d, out);
}

bool scanTime(Scanner& sc, TDateTime& out, const Locale& L)
{
    sc.blanks();
    int h, mi = 0, s = 0, ms = 0, dg;
    if (!sc.number(h, dg))
        return false;
    if (sc.ch(L.timeSeparator)) {
        if (!sc.number(mi, dg))
            return false;
        if (sc.ch(L.timeSeparator)) {
            if (!sc.number(s, dg))
                return false;
            if (sc.ch('.') || sc.ch(L.decimalSeparator)) {
                if (!sc.number(ms, dg))
                    return false;
                while (dg > 3) {
                    ms /= 10;
                    --dg;
                }
                while (dg < 3) {
                    ms *= 10;
                    ++dg;
                }
            }
        }
    } else {
        // A lone number is a time only with an am/pm marker.
        sc.blanks();
        const auto rest = sc.s.substr(sc.i);
        if (!(rest.size() >= 2 && (SameText(rest.substr(0, 2), "am") || SameText(rest.substr(0, 2), "pm"))))
            return false;
    }
    sc.blanks();
    const auto rest = sc.s.substr(sc.i);
    if (rest.size() >= 2 && (SameText(rest.substr(0, 2), "am") || SameText(rest.substr(0, 2), "pm"))) {
        if (h < 1 || h > 12)
            return false;
        const bool pm = SameText(rest.substr(0, 2), "pm");
        h = h % 12 + (pm ? 12 : 0);
        sc.i += 2;
    }
    return TryEncodeTime(h, mi, s, ms, out);
}

} // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    std::string out;
    const Parts p = partsOf(value);
    format(out, pattern.empty() ? std::string_view("c") : pattern, value, L, p, 0);
    return out;
}

std::string DateTimeToStr(TDateTime value, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    // No whole day (also 0, "no date") shows the time alone: callers take "00:00:00" as
    // empty. Days before the base date are negative and keep their date.
    if (value > -1 && value < 1)
        return FormatDateTime(L.longTimeFormat, value, &L);
    if (TimeOf(value) == 0)
        return FormatDateTime(L.shortDateFormat, value, &L);
    return FormatDateTime(L.shortDateFormat + " " + L.longTimeFormat, value, &L);
}

std::string DateToStr(TDateTime value, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    return FormatDateTime(L.shortDateFormat, value, &L);
}

std::string TimeToStr(TDateTime value, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    return FormatDateTime(L.longTimeFormat, value, &L);
}

bool TryStrToDate(std::string_view text, TDateTime& out, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    const std::string t = Trim(text);
    Scanner sc{t};
    TDateTime d;
    if (!scanDate(sc, d, L))
        return false;
    sc.blanks();
    if (!sc.end())
        return false;
    out = d;
    return true;
}

bool TryStrToTime(std::string_view text, TDateTime& out, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    const std::string t = Trim(text);
    Scanner sc{t};
    TDateTime v;
    if (!scanTime(sc, v, L))
        return false;
    sc.blanks();
    if (!sc.end())
        return false;
    out = v;
    return true;
}

bool TryStrToDateTime(std::string_view text, TDateTime& out, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    const std::string t = Trim(text);
    Scanner sc{t};
    TDateTime d = 0, tm = 0;
    const std::size_t start = sc.i;
    if (!scanDate(sc, d, L)) {
        // A time alone is a date-time on day 0.
        sc.i = start;
        if (!scanTime(sc, tm, L))
            return false;
        sc.blanks();
        if (!sc.end())
            return false;
        out = tm;
        return true;
    }
    sc.blanks();
    if (!sc.end()) {
        if (!scanTime(sc, tm, L))
            return false;
        sc.blanks();
        if (!sc.end())
            return false;
    }
    out = d >= 0 ? d + tm : d - tm;
    return true;
}

bool TryStrToTypedDate(std::string_view text, TDateTime& out, const Locale* locale)
{
    const Locale& L = Locale::orCurrent(locale);
    if (TryStrToDateTime(text, out, &L))
        return true;
    for (const auto& [format, sep] : {std::pair<const char*, char>{"dd.mm.yyyy", '.'}, {"yyyy-mm-dd", '-'}}) {
        Locale typed = L;
        typed.shortDateFormat = format;
        typed.dateSeparator = sep;
        TDateTime v;
        // The date itself must be there: a time alone is no typed date.
        if (TryStrToDateTime(text, v, &typed) && Trim(text).find(sep) != std::string::npos) {
            out = v;
            return true;
        }
    }
    return false;
}

TDateTime StrToDate(std::string_view text, const Locale* locale)
{
    TDateTime v;
    if (!TryStrToDate(text, v, locale))
        throw EConvertError("'" + std::string(text) + "' nie jest poprawną datą");
    return v;
}

TDateTime StrToTime(std::string_view text, const Locale* locale)
{
    TDateTime v;
    if (!TryStrToTime(text, v, locale))
        throw EConvertError("'" + std::string(text) + "' nie jest poprawnym czasem");
    return v;
}

TDateTime StrToDateTime(std::string_view text, const Locale* locale)
{
    TDateTime v;
    if (!TryStrToDateTime(text, v, locale))
        throw EConvertError("'" + std::string(text) + "' nie jest poprawną datą i czasem");
    return v;
}

TDateTime StrToDateDef(std::string_view text, TDateTime def, const Locale* locale)
{
    TDateTime v;
    return TryStrToDate(text, v, locale) ? v : def;
}

TDateTime StrToDateTimeDef(std::string_view text, TDateTime def, const Locale* locale)
{
    TDateTime v;
    return TryStrToDateTime(text, v, locale) ? v : def;
}

std::string DateTimeToXml(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

TDateTime XmlToDateTime(std::string_view text)
{
    Locale xml;
    xml.shortDateFormat = "yyyy-mm-dd";
    xml.dateSeparator = '-';
    xml.timeSeparator = ':';
    xml.decimalSeparator = '.';
    return StrToDateTime(text, &xml);
}

} // namespace core
