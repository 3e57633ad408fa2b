/*
 * Builds and takes apart addresses as plain text. Query items are stored unencoded and encoded
 * when the string is made, so callers must add raw values or they would be encoded twice. The
 * scheme and host readers split at delimiters without validating the rest of the address, and give
 * an empty string for a missing part.
 */
#include "net/Url.h"

namespace net {

std::string percentEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes from 0x80 up give valid table indexes: 0xC5 becomes "%C5".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                          || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

QueryString& QueryString::add(std::string_view key, std::string_view value)
{
    items_.emplace_back(std::string(key), std::string(value));
    return *this;
}

std::string QueryString::str() const
{
    std::string out;
    for (const auto& [key, value] : items_) {
        if (!out.empty())
            out += '&';
        out += percentEncode(key);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string QueryString::appendTo(std::string_view url) const
{
    std::string out(url);
    if (items_.empty())
        return out;
    // A fragment would swallow the query; keep it at the end.
    std::string fragment;
    if (auto hash = out.find('#'); hash != std::string::npos) {
        fragment = out.substr(hash);
        out.erase(hash);
    }
    if (out.find('?') == std::string::npos)
        out += '?';
    else if (out.back() != '?' && out.back() != '&')
        out += '&';
    out += str();
    out += fragment;
    return out;
}

std::string urlScheme(std::string_view url)
{
    auto colon = url.find(':');
    // A colon at index 0 or 1 means an empty scheme or a drive letter.
    if (colon == std::string_view::npos || colon < 2)
        return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
                  || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return {};
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

std::string urlHost(std::string_view url)
{
    auto sep = url.find("://");
    if (sep == std::string_view::npos)
        return {};
    std::string_view rest = url.substr(sep + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    // An IPv6 address holds colons itself, so it must be taken by its brackets before the port is
    // cut off.
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        return std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

bool isFetchableUrl(std::string_view url)
{
    std::string scheme = urlScheme(url);
    return scheme == "http" || scheme == "https" || scheme == "ftp";
}

}  // namespace net
