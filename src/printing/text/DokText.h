#pragma once
// DOK documents are Windows-1250 bytes with CR LF line ends; inside the program their text
// is UTF-8. The conversion keeps every byte: a byte Windows-1250 leaves undefined becomes
// the control character of the same number (U+0081 for 0x81), and NUL, a lone CR or a lone
// LF inside a line a private-use character (U+F700 + byte), so a document opened and saved
// unchanged is the same file.
#include <string>
#include <string_view>
#include <vector>

namespace prn::dok {

std::string toText(std::string_view bytes);
std::string toBytes(std::string_view text);
// A whole file: lines split at CR LF ("\n" inside); the text keeps a final line end.
std::string fileToText(std::string_view bytes);
std::string textToFile(std::string_view text);
// Lines of a text as a list shows them: a final line end adds no empty line.
std::vector<std::string> linesOf(std::string_view text);

// Raises core::EInOutError when the file cannot be read or written.
std::string loadFile(const std::string& path);
void saveFile(const std::string& path, std::string_view text);

}  // namespace prn::dok
