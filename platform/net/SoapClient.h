#pragma once

#include "net/HttpClient.h"
#include "net/SoapEnvelope.h"

#include <chrono>
#include <string>

namespace net {

class HttpTransport;

// Calls of document-style SOAP 1.1 operations of one service over HTTP POST.
class SoapClient {
public:
    SoapClient(std::string url, std::string nameSpace);
    SoapClient(std::string url, std::string nameSpace, HttpTransport& transport);

    void setTimeout(std::chrono::milliseconds t) { http_.setTimeout(t); }

    // The operation's result text. Raises SoapFault when the service reports a fault (also
    // with status 500), NetError for transport failures, other error statuses and answers
    // that are no SOAP envelope.
    std::string call(const std::string& operation, const SoapParams& params) const;

    // The same, for an integer result; a result that is no integer raises NetError (Protocol).
    int callInt(const std::string& operation, const SoapParams& params) const;

    const std::string& url() const { return url_; }
    const std::string& nameSpace() const { return nameSpace_; }

private:
    std::string url_;
    std::string nameSpace_;
    HttpClient http_;
};

}  // namespace net
