#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~
// (a blank becomes "%20", UTF-8 letters become their %XX byte sequences).
std::string percentEncode(std::string_view text);

// Builds "key=value&key=value" with keys and values percent-encoded, in the order added.
class QueryString {
public:
    QueryString() = default;

    QueryString& add(std::string_view key, std::string_view value);
    bool empty() const noexcept { return items_.empty(); }
    std::string str() const;

    // The address with this query appended after "?" (or after "&" when the address already
    // has a query). The address itself is taken as it is.
    std::string appendTo(std::string_view url) const;

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

// Lower-cased scheme of an address ("http" for "HTTP://x"), empty when there is none.
// A single letter before ':' is a drive letter, not a scheme.
std::string urlScheme(std::string_view url);

// Host part of an address without user info, port or IPv6 brackets; empty when absent.
std::string urlHost(std::string_view url);

// True for the schemes the URL fetch serves: http, https and ftp.
bool isFetchableUrl(std::string_view url);

}  // namespace net
