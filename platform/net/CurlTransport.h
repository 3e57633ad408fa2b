#pragma once

#include "net/HttpTransport.h"

namespace net {

// HTTP, HTTPS and FTP over libcurl. Stateless: one easy handle per request, so one object
// may serve several threads. Redirects are followed (at most 5, to http/https only); TLS
// peers are verified. libcurl's global set-up runs once per process on first use.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    HttpResponse perform(const HttpRequest& request) override;
};

}  // namespace net
