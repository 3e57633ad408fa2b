#pragma once
// Escaping of the five XML special characters, as element content is kept and written.
#include <string>
#include <string_view>

namespace xmlLib {

// " & ' < > become their entities. Control characters that XML 1.0 cannot carry at all
// (below 32 except TAB, LF and CR) become '?', so a written document always stays readable.
std::string escapeXML(std::string_view text);

// One pass left to right over the five entities; a character produced by a replacement is
// not examined again, and any other '&' (numeric references too) is copied unchanged.
std::string unescapeXML(std::string_view text);

} // namespace xmlLib
