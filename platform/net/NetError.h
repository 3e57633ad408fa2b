#pragma once

#include "core/Exception.h"

#include <string>

namespace net {

// Failure of a network call: the host cannot be found or reached, the server is silent for
// too long, answers with an error status or with more than we accept, or the answer cannot
// be understood. The message is Polish and meant for the operator.
class NetError : public core::Exception {
public:
    enum class Kind {
        NoConnection,  // network down, connection refused or broken off
        UnknownHost,   // the host name does not resolve
        Timeout,       // no complete answer within the time-out
        HttpStatus,    // the server answered with a status outside 2xx
        TooLarge,      // the answer exceeds the size limit
        BadUrl,        // malformed address or a scheme we do not serve
        Protocol,      // an answer we cannot understand (e.g. a broken SOAP envelope)
        Other
    };

    NetError(Kind kind, std::string message, int httpStatus = 0);

    Kind kind() const noexcept { return kind_; }
    // The HTTP status for Kind::HttpStatus, 0 otherwise.
    int httpStatus() const noexcept { return httpStatus_; }

    std::string className() const override { return "ENetError"; }

private:
    Kind kind_;
    int httpStatus_;
};

// A SOAP Fault returned by the service.
class SoapFault : public NetError {
public:
    SoapFault(std::string faultCode, std::string faultString, int httpStatus);

    const std::string& faultCode() const noexcept { return faultCode_; }
    const std::string& faultString() const noexcept { return faultString_; }

    std::string className() const override { return "ESoapFault"; }

private:
    std::string faultCode_;
    std::string faultString_;
};

}  // namespace net
