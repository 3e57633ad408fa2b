#pragma once
// Text between the parser library (UTF-16) and the program (UTF-8).
#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <string_view>

namespace xmlLib::detail {

// Zero-terminated or counted UTF-16; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(const XMLCh* text);
std::string toUtf8(const XMLCh* text, std::size_t length);
// Zero-terminated UTF-16 of UTF-8 text.
std::u16string toUtf16(std::string_view utf8);

} // namespace xmlLib::detail
