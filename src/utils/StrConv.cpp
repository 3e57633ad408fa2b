#include "utils/StrConv.h"

#include "core/DateTimeFormat.h"
#include "core/Locale.h"
#include "core/Text.h"

namespace kyutils {

std::string addTrailingBackslash(std::string_view path)
{
    if (core::Trim(path).empty())
        return {};
    std::string out(path);
    if (out.back() == '\\' || out.back() == '/')
        return out;
    const bool slashOnly = out.find('/') != std::string::npos && out.find('\\') == std::string::npos;
    out += slashOnly ? '/' : '\\';
    return out;
}

std::string timeStampName(std::string_view suffix)
{
    const std::string t = core::TimeToStr(core::Now());
    std::string out = "T";
    out.append(t, 0, 2).append(t, 3, 2).append(t, 6, 2);
    if (!core::Trim(suffix).empty())
        out += suffix;
    return out;
}

std::string dateFormatToEditMask(std::string_view dateFormat)
{
    std::string mask = "!";
    for (char c : dateFormat)
        mask += ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? '9' : '/';
    return mask + ";1;_";
}

core::TDateTime isoDateToDate(std::string_view text)
{
    std::string s = core::Locale::current().shortDateFormat;
    const auto put = [&](std::size_t at, std::size_t from, std::size_t count) {
        for (std::size_t k = 0; k < count && at + k < s.size(); ++k)
            s[at + k] = from + k < text.size() ? text[from + k] : ' ';
    };
    std::size_t i = 0;
    while (i < s.size() && i < text.size()) {
        const char c = s[i];
        if ((c == 'y' || c == 'Y') && (s.size() == 10 || s.size() == 8)) {
            const bool full = s.size() == 10;
            put(i, full ? 0 : 2, full ? 4 : 2);
            i += full ? 4 : 2;
        } else if (c == 'm' || c == 'M') {
            put(i, 5, 2);
            i += 2;
        } else if (c == 'd' || c == 'D') {
            put(i, 8, 2);
            i += 2;
        } else {
            ++i;
        }
    }
    return core::StrToDate(s);
}

std::string isoDateToText(std::string_view text) { return core::DateToStr(isoDateToDate(text)); }

} // namespace kyutils
