/*
 * Turns parser errors into one stored message that can be queried after the parse. Errors and
 * fatal errors both end in record(), which overwrites the previous message, so the last one wins;
 * nothing is thrown from here.
 */
#include "xml/XMLErrorHandler.h"

#include "xml/XercesText.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace xmlLib {

std::string XMLErrorHandler::buildMessage(std::uint64_t line, std::uint64_t column,
                                          const std::string& parserMessage)
{
    std::string m = "Błąd podczas parsowania dokumentu XML";
    m += "\nNumer wiersza: " + std::to_string(line);
    m += "\nNumer kolumny: " + std::to_string(column);
    if (!parserMessage.empty())
        m += "\n'" + parserMessage + "'";
    return m;
}

void XMLErrorHandler::record(std::uint64_t line, std::uint64_t column,
                             const std::string& parserMessage)
{
    error_ = true;
    message_ = buildMessage(line, column, parserMessage);
}

void XMLErrorHandler::record(const XERCES_CPP_NAMESPACE::SAXParseException& exc)
{
    record(exc.getLineNumber(), exc.getColumnNumber(), detail::toUtf8(exc.getMessage()));
}

// Warnings are dropped on purpose of the flag: hasError() stays false when the parser reports
// nothing worse.
void XMLErrorHandler::warning(const XERCES_CPP_NAMESPACE::SAXParseException&) {}

void XMLErrorHandler::error(const XERCES_CPP_NAMESPACE::SAXParseException& exc)
{
    record(exc);
}

void XMLErrorHandler::fatalError(const XERCES_CPP_NAMESPACE::SAXParseException& exc)
{
    record(exc);
}

// Clears flag and message together, so an error from an earlier parse cannot be taken for one of
// the next.
void XMLErrorHandler::resetErrors()
{
    error_ = false;
    message_.clear();
}

} // namespace xmlLib
