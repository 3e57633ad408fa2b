#pragma once
#include <string>
#include <string_view>

namespace mng {

// The text with every character that XML 1.0 cannot carry (control characters other than
// tab, CR and LF; invalid UTF-8) replaced by '?', so any message can go into a document.
std::string xmlSafeText(std::string_view text);

}  // namespace mng
