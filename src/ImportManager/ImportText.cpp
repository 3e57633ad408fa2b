#include "ImportText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "core/CodePage.h"
#include "core/Convert.h"
#include "core/Exception.h"
#include "core/PlConv.h"

namespace vxl::txt {

std::string copy(std::string_view s, long p, long count) {
    if (p < 1) {
        count += p - 1;
        p = 1;
    }
    if (count <= 0 || static_cast<std::size_t>(p) > s.size()) return {};
    return std::string(s.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(count)));
}

std::string from(std::string_view s, long p) {
    if (p < 1) p = 1;
    if (static_cast<std::size_t>(p) > s.size()) return {};
    return std::string(s.substr(static_cast<std::size_t>(p - 1)));
}

long pos(std::string_view sub, std::string_view s) {
    const auto i = s.find(sub);
    return i == std::string_view::npos ? 0 : static_cast<long>(i) + 1;
}

std::string replaceAll(std::string_view s, std::string_view what, std::string_view with) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (true) {
        const auto j = s.find(what, i);
        if (j == std::string_view::npos) break;
        out.append(s.substr(i, j - i));
        out.append(with);
        i = j + what.size();
    }
    out.append(s.substr(i));
    return out;
}

std::string removeAll(std::string_view s, std::string_view what) { return replaceAll(s, what, {}); }

std::string trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(0, e));
}

std::string halveBlanks(std::string_view s) { return replaceAll(s, "  ", " "); }

std::string clean(std::string_view s) {
    std::string t;
    t.reserve(s.size());
    for (char c : s)
        if (c != '\'' && c != '"') t += c;
    return halveBlanks(t);
}

std::string joinParts(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) {
        out.append(p);
        out += ' ';
    }
    return trimRight(out);
}

int toInt(std::string_view s) {
    int v = 0;
    if (!core::TryStrToInt(s, v)) throw core::EConvertError("'" + fromWin(s) + "' nie jest poprawną wartością całkowitą");
    return v;
}

core::TDateTime makeDate(std::string_view year, std::string_view month, std::string_view day) {
    return core::EncodeDate(toInt(year), toInt(month), toInt(day));
}

core::Currency toAmount(std::string_view s) {
    // Currency::parse also takes blanks around; keep the text to digits and one separator.
    core::Currency c;
    if (s.empty() || !core::Currency::tryParse(s, c))
        throw core::EConvertError("'" + fromWin(s) + "' nie jest poprawną kwotą");
    return c;
}

core::Currency fromGrosze(std::string_view s) {
    std::int64_t grosze = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), grosze);
    const bool cyfry = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!cyfry || ec != std::errc() || end != s.data() + s.size() ||
        grosze > std::numeric_limits<std::int64_t>::max() / (core::Currency::kScale / 100))
        throw core::EConvertError("'" + fromWin(s) + "' nie jest poprawną kwotą w groszach");
    return core::Currency::fromRaw(grosze * (core::Currency::kScale / 100));
}

std::string fromWin(std::string_view bytes) { return core::fromCp1250(bytes); }

std::string toWin(std::string_view bytes, int page) {
    if (page == core::PlConv::PL_WIN) return std::string(bytes);
    // The converters of the pages the readers use, made once.
    static const core::PlConv lat(core::PlConv::PL_LAT, core::PlConv::PL_WIN);
    static const core::PlConv iso(core::PlConv::PL_ISO, core::PlConv::PL_WIN);
    if (page == core::PlConv::PL_LAT) return lat.convert(bytes);
    if (page == core::PlConv::PL_ISO) return iso.convert(bytes);
    return core::PlConv(page, core::PlConv::PL_WIN).convert(bytes);
}

std::string fromPage(std::string_view bytes, int page) { return fromWin(toWin(bytes, page)); }

std::string joinNameAddress(std::string_view name, std::string_view address) {
    std::string n = trimRight(name);
    const std::size_t a = address.find_first_not_of(' ');
    if (a == std::string_view::npos) return n;
    if (!n.empty()) n += ' ';
    n.append(address.substr(a));
    return n;
}

}  // namespace vxl::txt
