#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;  // sent as given; a value holding CR or LF is refused
    std::string body;     // sent with POST
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds timeout{30000};  // whole request, from start to last byte
    std::size_t maxResponseBytes = 16u * 1024u * 1024u;
};

struct HttpResponse {
    int status = 0;      // HTTP status (for ftp: the server's last reply code)
    std::string reason;  // reason phrase of the status line, may be empty
    HttpHeaders headers;
    std::string body;    // raw bytes

    // First header of that name (case-insensitive), empty when absent.
    std::string header(std::string_view name) const;
};

// The seam under every HTTP call of the suite. An implementation sends the request and returns
// whatever status the server gave; it raises NetError only when no complete answer arrived
// (unknown host, no connection, time-out, size limit, bad address).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse perform(const HttpRequest& request) = 0;
};

// The transport used when a caller names none: libcurl, unless a TransportOverride is active.
HttpTransport& defaultTransport();

// Replaces the default transport for its lifetime (tests of higher layers); restores the
// previous one when destroyed. Overrides nest; the transport must outlive the override.
class TransportOverride {
public:
    explicit TransportOverride(HttpTransport& transport);
    ~TransportOverride();
    TransportOverride(const TransportOverride&) = delete;
    TransportOverride& operator=(const TransportOverride&) = delete;

private:
    HttpTransport* previous_;
};

}  // namespace net
