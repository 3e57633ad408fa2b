/*
 * Builds GET and POST requests, puts the client's time-outs and size limit on them and hands them
 * to a transport. Both calls return only 2xx answers; other statuses become a NetError carrying
 * the code.
 */
#include "net/HttpClient.h"

#include "net/NetError.h"
#include "net/Url.h"

#include <utility>

namespace net {

HttpClient::HttpClient() : transport_(nullptr) {}

// Only the address is kept, so the transport must outlive the client.
HttpClient::HttpClient(HttpTransport& transport) : transport_(&transport) {}

HttpResponse HttpClient::send(HttpRequest request) const
{
    // These replace whatever limits the request already carried.
    request.connectTimeout = connectTimeout_;
    request.timeout = timeout_;
    request.maxResponseBytes = maxResponseBytes_;
    HttpTransport& t = transport_ ? *transport_ : defaultTransport();
    return t.perform(request);
}

HttpResponse HttpClient::get(const std::string& url, const HttpHeaders& headers) const
{
    HttpRequest rq;
    rq.method = HttpMethod::Get;
    rq.url = url;
    rq.headers = headers;
    HttpResponse r = send(std::move(rq));
    checkStatus(r, url);
    return r;
}

HttpResponse HttpClient::post(const std::string& url, std::string body, const std::string& contentType,
                              const HttpHeaders& headers) const
{
    HttpRequest rq;
    rq.method = HttpMethod::Post;
    rq.url = url;
    rq.body = std::move(body);
    if (!contentType.empty())
        rq.headers.emplace_back("Content-Type", contentType);
    // The caller's headers follow Content-Type and are not checked for duplicates, so passing
    // another one there yields two entries.
    rq.headers.insert(rq.headers.end(), headers.begin(), headers.end());
    HttpResponse r = send(std::move(rq));
    checkStatus(r, url);
    return r;
}

void HttpClient::checkStatus(const HttpResponse& r, const std::string& url)
{
    // A 3xx status that reaches this point counts as an error too.
    if (r.status >= 200 && r.status < 300)
        return;
    std::string msg = "Serwer '" + urlHost(url) + "' zwrócił błąd HTTP " + std::to_string(r.status);
    if (!r.reason.empty())
        msg += " (" + r.reason + ")";
    throw NetError(NetError::Kind::HttpStatus, msg, r.status);
}

}  // namespace net
