#pragma once
// The one exception of the XML layer. It derives from the suite's base exception, not from
// the framework's exception family, so the XML layer does not depend on the framework.
#include "core/Exception.h"

#include <string>

namespace xmlLib {

class XMLException : public core::Exception {
public:
    XMLException(std::string message, std::string sourceFile, std::string function, int line);

    const std::string& sourceFile() const noexcept { return sourceFile_; }
    const std::string& function() const noexcept { return function_; }
    int line() const noexcept { return line_; }

    std::string className() const override { return "XMLException"; }

private:
    std::string sourceFile_;
    std::string function_;
    int line_;
};

} // namespace xmlLib
