#pragma once
// Windows-1250 bytes and UTF-8 text for the configuration files. Unlike the general
// conversion, the five bytes the code page leaves unassigned stand for the C1 code points of
// the same value (as the XML parser reads them), so enciphered texts survive a round trip.
#include <string>

namespace mng {

std::string cp1250ToText(const std::string& bytes);
std::string textToCp1250(const std::string& text);

}  // namespace mng
