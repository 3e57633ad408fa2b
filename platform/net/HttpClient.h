#pragma once

#include "net/HttpTransport.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace net {

// HTTP calls with the suite's error rules: every status outside 2xx raises NetError
// (Kind::HttpStatus), as do an unknown host, no connection, a time-out and an answer larger
// than the limit. The client uses the default transport unless given one.
class HttpClient {
public:
    HttpClient();
    explicit HttpClient(HttpTransport& transport);

    void setConnectTimeout(std::chrono::milliseconds t) { connectTimeout_ = t; }
    void setTimeout(std::chrono::milliseconds t) { timeout_ = t; }
    void setMaxResponseBytes(std::size_t n) { maxResponseBytes_ = n; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    std::size_t maxResponseBytes() const { return maxResponseBytes_; }

    HttpResponse get(const std::string& url, const HttpHeaders& headers = {}) const;
    HttpResponse post(const std::string& url, std::string body, const std::string& contentType,
                      const HttpHeaders& headers = {}) const;

    // Sends the request as it is (the client's time-outs and limit are applied) and returns
    // any status without raising on it; for callers that read error bodies (SOAP faults).
    HttpResponse send(HttpRequest request) const;

    // Raises NetError (Kind::HttpStatus) unless the status is 2xx.
    static void checkStatus(const HttpResponse& response, const std::string& url);

private:
    HttpTransport* transport_;  // null: the default transport at call time
    std::chrono::milliseconds connectTimeout_{10000};
    std::chrono::milliseconds timeout_{30000};
    std::size_t maxResponseBytes_ = 16u * 1024u * 1024u;
};

}  // namespace net
