#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace net {

struct FetchOptions {
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds timeout{60000};
    std::size_t maxBytes = 32u * 1024u * 1024u;
};

// The bytes behind an http, https or ftp address (through the default transport), for
// readers that parse documents from memory. Any other scheme, an error status and every
// transport failure raise NetError.
std::string fetchUrl(const std::string& url, const FetchOptions& options = {});

}  // namespace net
