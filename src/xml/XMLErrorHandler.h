#pragma once
// The SAX error handler: keeps the last error as the reader's Polish message.
#include <xercesc/sax/ErrorHandler.hpp>

#include <cstdint>
#include <string>

namespace xmlLib {

class XMLErrorHandler : public XERCES_CPP_NAMESPACE::ErrorHandler {
public:
    void warning(const XERCES_CPP_NAMESPACE::SAXParseException& exc) override;
    void error(const XERCES_CPP_NAMESPACE::SAXParseException& exc) override;
    void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException& exc) override;
    void resetErrors() override;

    bool hasError() const { return error_; }
    const std::string& message() const { return message_; }

    // "Błąd podczas parsowania dokumentu XML", the line, the column and, when not empty,
    // the parser's own text in apostrophes.
    static std::string buildMessage(std::uint64_t line, std::uint64_t column,
                                    const std::string& parserMessage);
    // Records an error found outside the parser's callbacks (a file or address that
    // cannot be read, a document nested too deep).
    void record(std::uint64_t line, std::uint64_t column, const std::string& parserMessage);

private:
    void record(const XERCES_CPP_NAMESPACE::SAXParseException& exc);

    bool error_ = false;
    std::string message_;
};

} // namespace xmlLib
