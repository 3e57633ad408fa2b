#pragma once
// Windows-1250 at the edges (files, printer output). Inside the program text is UTF-8.
#include <string>
#include <string_view>

namespace core {

// UTF-8 → Windows-1250 bytes. A Latin letter with no Windows-1250 code becomes the
// nearest letter that has one ("ñ" → "n", "ș" → "ş"); any other character with no code
// becomes '?', and so does a byte that is not valid UTF-8.
std::string toCp1250(std::string_view utf8);
// The same, appended to `out` (whose storage is reused).
void appendCp1250(std::string& out, std::string_view utf8);
// Windows-1250 bytes → UTF-8. The five unassigned bytes map to U+FFFD.
std::string fromCp1250(std::string_view bytes);
// The Windows-1250 byte of a code point, or -1 when it has none.
int cp1250Byte(char32_t cp);
char32_t cp1250Char(unsigned char byte);
// True when every character of the text has a Windows-1250 code.
bool fitsCp1250(std::string_view utf8);

// Ordinal (byte by byte, unsigned) comparison of two texts as their Windows-1250 bytes;
// <0, 0, >0. Orders as the original 8-bit strings did.
int CompareCp1250Bytes(std::string_view a, std::string_view b);

// UTF-16 code units (as XML parsers hand them over) ⇄ UTF-8.
std::string fromUtf16(std::u16string_view text);
std::u16string toUtf16(std::string_view utf8);

// UTF-16LE bytes (no BOM expected; a leading BOM is skipped) → UTF-8.
std::string fromUtf16le(std::string_view bytes);
std::string toUtf16le(std::string_view utf8);

} // namespace core
