/*
 * Chooses the transport that HTTP calls run through and looks up response headers. A process-wide
 * atomic pointer holds the active override; while it is null, one libcurl transport, built on
 * first use, serves the callers.
 */
#include "net/HttpTransport.h"

#include "net/CurlTransport.h"

#include <atomic>

namespace net {

namespace {

std::atomic<HttpTransport*> overrideTransport{nullptr};

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A-Z, so the comparison does not depend on the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

std::string HttpResponse::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (sameName(key, name))
            return value;
    return {};
}

HttpTransport& defaultTransport()
{
    if (HttpTransport* t = overrideTransport.load())
        return *t;
    static CurlTransport curl;
    return curl;
}

TransportOverride::TransportOverride(HttpTransport& transport)
    : previous_(overrideTransport.exchange(&transport))
{
}

TransportOverride::~TransportOverride()
{
    // Puts back what was active before, so nested overrides must end in reverse order of creation,
    // as scoped objects do.
    overrideTransport.store(previous_);
}

}  // namespace net
