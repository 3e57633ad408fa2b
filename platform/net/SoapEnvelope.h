#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Named string parameters of one operation, in the order they are sent.
using SoapParams = std::vector<std::pair<std::string, std::string>>;

// SOAP 1.1, document style: the body holds one element named after the operation, in the
// service's namespace (default namespace, so the parameter elements are qualified too),
// with one child element per parameter.
class SoapEnvelope {
public:
    static constexpr const char* envelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

    // The SOAPAction of an operation: the namespace, "/" and the operation name.
    static std::string action(std::string_view nameSpace, std::string_view operation);

    // The request document (UTF-8). Names must be XML names; values are escaped.
    static std::string buildRequest(std::string_view nameSpace, std::string_view operation,
                                    const SoapParams& params);

    // The result text of a response: the first child of the body's response element (the
    // "<operation>Result" element when present), or that element's own text when it has no
    // children. A Fault raises SoapFault (httpStatus is put into it); anything else that is
    // not a SOAP envelope with a body raises NetError (Kind::Protocol).
    static std::string parseResponse(std::string_view document, std::string_view operation, int httpStatus = 200);
};

}  // namespace net
