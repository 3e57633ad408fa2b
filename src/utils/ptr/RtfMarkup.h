#pragma once
// Plain text of a piece of RTF as a word processor leaves it inside a macro name: control
// words and groups are dropped, escapes become their characters. Plain text passes as it is.
#include <string>
#include <string_view>

namespace ptr {

std::string rtfMarkupToText(std::string_view rtf);

} // namespace ptr
