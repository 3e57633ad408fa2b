#pragma once
// Character helpers over UTF-8 text. Positions, lengths and widths count characters
// (code points), never bytes; positions are 1-based as the callers write them.
#include <string>
#include <string_view>

namespace core {

// --- UTF-8 code points -----------------------------------------------------------------
// Decodes the code point starting at pos and advances pos. A byte that does not start a
// valid sequence counts as one character (U+FFFD).
char32_t utf8Next(std::string_view s, std::size_t& pos);
void utf8Append(std::string& out, char32_t cp);
std::u32string toU32(std::string_view utf8);
std::string fromU32(std::u32string_view text);
bool isValidUtf8(std::string_view s);

// --- character counting ----------------------------------------------------------------
std::size_t charLength(std::string_view s);
// Byte offset of the character with the given 0-based index (s.size() past the end).
std::size_t charOffset(std::string_view s, std::size_t index);
// Copy(s, pos, count): pos is 1-based; a pos below 1 counts as 1, past the end gives "".
std::string charCopy(std::string_view s, long pos1Based, long count);
std::string charLeft(std::string_view s, long count);
std::string charRight(std::string_view s, long count);
// 1-based character position of sub in s (from character startPos), 0 when absent.
long charPos(std::string_view sub, std::string_view s, long startPos = 1);
// Delete(s, pos, count) with 1-based character positions.
std::string charDelete(std::string_view s, long pos1Based, long count);
// The character at a 1-based position as UTF-8 text ("" outside the string).
std::string charAt(std::string_view s, long pos1Based);

// --- trimming --------------------------------------------------------------------------
// Removes every character <= 32 (blanks and control characters).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// --- case ------------------------------------------------------------------------------
char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
// Upper/lower case of every letter, Polish and other Windows-1250 letters included.
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
// Only A-Z / a-z change.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// Case-insensitive comparison in Polish alphabetical order (a < ą < b ... z < ź < ż);
// <0, 0 or >0.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// Case-sensitive comparison in Polish alphabetical order (lower case before upper case
// of the same letter).
int AnsiCompareStr(std::string_view a, std::string_view b);
// Appends the text's sort key: keys compared bytewise (memcmp, shorter first) give the
// order of AnsiCompareStr (caseSensitive) or AnsiCompareText, and no key is a prefix of
// another. For sorting many rows: one key per row instead of decoding at every comparison.
void AppendCollationKey(std::string& out, std::string_view text, bool caseSensitive);
// Case-insensitive for A-Z only, otherwise code-point order.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// --- padding and wrapping (widths in characters) ----------------------------------------
// Empty for length <= 0; the first `length` characters of a longer text; otherwise the text
// followed (padRight) or preceded (padLeft) by fill characters up to the length.
std::string padRight(std::string_view s, long length, char32_t fill = U' ');
std::string padLeft(std::string_view s, long length, char32_t fill = U' ');
// Wraps at blanks so that no line is longer than width characters (a longer word is cut);
// lines joined by lineBreak. Existing line breaks are kept.
std::string wrapText(std::string_view s, long width = 60, std::string_view lineBreak = "\r\n");
// The text repeated.
std::string StringOfChar(char32_t c, long count);

// --- other helpers ---------------------------------------------------------------------
std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Replaces every occurrence ignoring case (Polish letters included).
std::string StringReplaceAllIgnoreCase(std::string_view s, std::string_view from, std::string_view to);
// The text in quotes with every quote inside doubled: O'Brien → 'O''Brien'.
std::string QuotedStr(std::string_view s, char quote = '\'');
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
bool isDigit(char32_t c);
bool isLetter(char32_t c);

} // namespace core
