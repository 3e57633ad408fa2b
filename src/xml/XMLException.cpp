/*
 * Passes the message to the base exception and keeps the place of the throw beside it for later
 * reporting.
 */
#include "xml/XMLException.h"

#include <utility>

namespace xmlLib {

XMLException::XMLException(std::string message, std::string sourceFile, std::string function,
                           int line)
    : core::Exception(std::move(message)),
      sourceFile_(std::move(sourceFile)),
      function_(std::move(function)),
      line_(line)
{
}

} // namespace xmlLib
