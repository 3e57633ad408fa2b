/*
 * Fetches an address as raw bytes with one GET, refusing unserved schemes before any request is
 * made; the options' limits are set on a client that lives for this call.
 */
#include "net/UrlFetch.h"

#include "net/HttpClient.h"
#include "net/NetError.h"
#include "net/Url.h"

namespace net {

std::string fetchUrl(const std::string& url, const FetchOptions& options)
{
    if (!isFetchableUrl(url))
        throw NetError(NetError::Kind::BadUrl,
                       "Nieobsługiwany protokół adresu internetowego: '" + urlScheme(url) + "'");
    HttpClient client;
    client.setConnectTimeout(options.connectTimeout);
    client.setTimeout(options.timeout);
    client.setMaxResponseBytes(options.maxBytes);
    return client.get(url).body;
}

}  // namespace net
