/*
 * Builds network errors and composes the message of a SOAP fault from whichever of its text and
 * code are not empty.
 */
#include "net/NetError.h"

#include <utility>

namespace net {

NetError::NetError(Kind kind, std::string message, int httpStatus)
    : core::Exception(std::move(message)), kind_(kind), httpStatus_(httpStatus)
{
}

static std::string faultMessage(const std::string& code, const std::string& text)
{
    std::string m = "Usługa sieciowa zgłosiła błąd";
    if (!text.empty())
        m += ": " + text;
    if (!code.empty())
        m += " (" + code + ")";
    return m;
}

// The base is initialised before the members, so the message is composed while both strings are
// still intact; only then are they moved.
SoapFault::SoapFault(std::string faultCode, std::string faultString, int httpStatus)
    : NetError(Kind::Protocol, faultMessage(faultCode, faultString), httpStatus),
      faultCode_(std::move(faultCode)), faultString_(std::move(faultString))
{
}

}  // namespace net
