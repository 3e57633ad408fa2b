#pragma once
// Base of every exception of the suite. Thrown by value, caught by reference; the error
// dialog and the error classifier pick their handling by className().
#include <exception>
#include <string>

namespace core {

class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const char* what() const noexcept override;
    const std::string& message() const noexcept;
    void setMessage(std::string m);
    virtual std::string className() const { return "Exception"; }

private:
    std::string message_;
};

// Bad number or date text.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    std::string className() const override { return "EConvertError"; }
};

// Value outside the range of its type (overflow of an amount, an index out of bounds).
class ERangeError : public Exception {
public:
    using Exception::Exception;
    std::string className() const override { return "ERangeError"; }
};

// Dataset misuse and data-layer errors.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    std::string className() const override { return "EDatabaseError"; }
};

// Division of an amount or integer by zero.
class EDivByZero : public Exception {
public:
    using Exception::Exception;
    std::string className() const override { return "EDivByZero"; }
};

// A file or folder operation that failed (open, create, read, write).
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode = 0)
        : Exception(std::move(message)), errorCode_(errorCode) {}
    std::string className() const override { return "EInOutError"; }
    int errorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

} // namespace core
