/*
 * Runs a SOAP operation as an HTTP POST and returns its result as text or as an integer. The
 * request goes out without a status check, because an error answer may carry a fault that says
 * more than the bare status; the check follows when no fault was found. The integer form builds on
 * the text form.
 */
#include "net/SoapClient.h"

#include "net/NetError.h"

#include <charconv>
#include <utility>

namespace net {

SoapClient::SoapClient(std::string url, std::string nameSpace)
    : url_(std::move(url)), nameSpace_(std::move(nameSpace))
{
}

SoapClient::SoapClient(std::string url, std::string nameSpace, HttpTransport& transport)
    : url_(std::move(url)), nameSpace_(std::move(nameSpace)), http_(transport)
{
}

std::string SoapClient::call(const std::string& operation, const SoapParams& params) const
{
    HttpRequest rq;
    rq.method = HttpMethod::Post;
    rq.url = url_;
    rq.body = SoapEnvelope::buildRequest(nameSpace_, operation, params);
    rq.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                  {"SOAPAction", '"' + SoapEnvelope::action(nameSpace_, operation) + '"'}};
    HttpResponse r = http_.send(std::move(rq));

    if (r.status < 200 || r.status >= 300) {
        // SOAP 1.1 reports faults with status 500; prefer the service's own words.
        try {
            // Called only for the fault it may raise; a normal result or another NetError is
            // dropped, and checkStatus then raises on the status. SoapFault must be caught first
            // because it derives from NetError.
            SoapEnvelope::parseResponse(r.body, operation, r.status);
        } catch (const SoapFault&) {
            throw;
        } catch (const NetError&) {
        }
        HttpClient::checkStatus(r, url_);
    }
    return SoapEnvelope::parseResponse(r.body, operation, r.status);
}

int SoapClient::callInt(const std::string& operation, const SoapParams& params) const
{
    std::string text = call(operation, params);
    auto first = text.find_first_not_of(" \t\r\n");
    auto last = text.find_last_not_of(" \t\r\n");
    std::string_view v = first == std::string::npos ? std::string_view() : std::string_view(text).substr(first, last - first + 1);
    // from_chars accepts no leading plus, so "+5" is read as "5", while "+-5" keeps its plus and
    // is refused.
    if (v.size() > 1 && v.front() == '+' && v[1] != '-')
        v.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be consumed: "12a" fails on end, and a number too large for int fails on
    // ec.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) {
        std::string shown = text.substr(0, 40);
        throw NetError(NetError::Kind::Protocol,
                       "Usługa sieciowa zwróciła wartość, która nie jest liczbą całkowitą: '" + shown + "'");
    }
    return value;
}

}  // namespace net
