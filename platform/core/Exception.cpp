#include "core/Exception.h"

#include <utility>

namespace core {

Exception::Exception(std::string message) : message_(std::move(message)) {}

const char* Exception::what() const noexcept { return message_.c_str(); }

const std::string& Exception::message() const noexcept { return message_; }

void Exception::setMessage(std::string m) { message_ = std::move(m); }

} // namespace core
