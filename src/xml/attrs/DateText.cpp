/*
 * Reads and writes the date texts of the attributes. The parsers trim the text and then move one
 * position through it with readNumber(), readDate() and readTime(), each of which leaves the
 * position behind what it consumed. The result parameter of the public parsers is written on
 * success alone, so a failed attempt leaves the caller's variable as it was.
 */
#include "xml/attrs/DateText.h"

#include "core/Locale.h"

#include <cctype>
#include <cstdio>

namespace xmlLib::detail {

namespace {

bool isBlank(char c)
{
    // The cast keeps bytes from 0x80 up, such as UTF-8 letters, from turning negative and passing
    // as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// 1 to maxDigits decimal digits at pos.
bool readNumber(std::string_view s, std::size_t& pos, int maxDigits, int& out)
{
    int digits = 0;
    int value = 0;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        // A longer run fails instead of being cut: "123" with a limit of 2 is refused. The limit
        // also keeps value from overflowing.
        if (++digits > maxDigits)
            return false;
        value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    out = value;
    return digits > 0;
}

bool readDate(std::string_view s, std::size_t& pos, char sep, char order, core::TDateTime& out)
{
    int a = 0, b = 0, c = 0;
    // The year gets four digits wherever it stands. These are upper limits, so "2011-3-5" passes
    // as well.
    const int firstDigits = order == 'y' ? 4 : 2;
    const int lastDigits = order == 'y' ? 2 : 4;
    if (!readNumber(s, pos, firstDigits, a) || pos >= s.size() || s[pos] != sep)
        return false;
    ++pos;
    if (!readNumber(s, pos, 2, b) || pos >= s.size() || s[pos] != sep)
        return false;
    ++pos;
    if (!readNumber(s, pos, lastDigits, c))
        return false;
    // With order 'd', "15.03.2011" gives a=15, b=3, c=2011; with 'm', "03.15.2011" gives a=3,
    // b=15.
    int y = a, m = b, d = c;
    if (order == 'd') {
        d = a;
        m = b;
        y = c;
    } else if (order == 'm') {
        m = a;
        d = b;
        y = c;
    }
    return core::TryEncodeDate(y, m, d, out);
}

bool readTime(std::string_view s, std::size_t& pos, char sep, core::TDateTime& out)
{
    int h = 0, n = 0, sec = 0;
    if (!readNumber(s, pos, 2, h) || pos >= s.size() || s[pos] != sep)
        return false;
    ++pos;
    if (!readNumber(s, pos, 2, n))
        return false;
    // Seconds are optional, but a separator must be followed by them: "14:05" is read as 14:05:00
    // and "14:05:" fails.
    if (pos < s.size() && s[pos] == sep) {
        ++pos;
        if (!readNumber(s, pos, 2, sec))
            return false;
    }
    return core::TryEncodeTime(h, n, sec, 0, out);
}

} // namespace

const core::Locale& dotLocale()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const core::Locale locale = [] {
        core::Locale l;
        l.decimalSeparator = '.';
        l.thousandSeparator = ',';
        return l;
    }();
    return locale;
}

bool parseDateTime(std::string_view text, core::TDateTime& out, char dateSep, char timeSep,
                   char order)
{
    const std::string_view s = trimmed(text);
    std::size_t pos = 0;
    core::TDateTime date = 0;
    if (!readDate(s, pos, dateSep, order, date))
        return false;
    if (pos == s.size()) {
        out = date;
        return true;
    }
    // At least one blank must divide date and time, which is why a "T" has to be replaced by the
    // caller beforehand.
    if (!isBlank(s[pos]))
        return false;
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    core::TDateTime time = 0;
    // Text left over after the time, as in "14:05:09x", makes the whole parse fail.
    if (!readTime(s, pos, timeSep, time) || pos != s.size())
        return false;
    // Before 1899-12-30 the value is negative and the time is counted away from zero.
    out = date < 0 ? date - time : date + time;
    return true;
}

bool parseDate(std::string_view text, core::TDateTime& out, char dateSep, char order)
{
    const std::string_view s = trimmed(text);
    std::size_t pos = 0;
    core::TDateTime date = 0;
    if (!readDate(s, pos, dateSep, order, date) || pos != s.size())
        return false;
    out = date;
    return true;
}

bool parseRegionalDateTime(std::string_view text, core::TDateTime& out)
{
    const core::Locale& l = core::Locale::current();
    char order = 'y';
    // The first of the letters y, m and d settles the order: "dd.mm.yyyy" gives 'd'. A format with
    // none of them keeps 'y'.
    for (char c : l.shortDateFormat) {
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lc == 'y' || lc == 'm' || lc == 'd') {
            order = lc;
            break;
        }
    }
    return parseDateTime(text, out, l.dateSeparator, l.timeSeparator, order);
}

std::string formatDateTime(core::TDateTime value)
{
    int y, m, d, h, n, s, ms;
    core::DecodeDateTime(value, y, m, d, h, n, s, ms);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, h, n, s);
    return buf;
}

std::string formatDate(core::TDateTime value)
{
    int y, m, d;
    core::DecodeDate(value, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

} // namespace xmlLib::detail
