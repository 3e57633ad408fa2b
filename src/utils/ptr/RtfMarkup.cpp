/*
 * Walks a piece of RTF once from left to right and collects the characters that stand for text.
 * Each turn of the loop consumes one item (a brace or whole ignorable group, a line end, a plain
 * byte or a backslash sequence) and moves the index past it. Text goes out through one lambda,
 * which also swallows the fallback that follows a Unicode escape.
 */
#include "utils/ptr/RtfMarkup.h"

#include <cstdlib>

#include "core/CodePage.h"
#include "core/Text.h"

namespace ptr {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Past the group that opens at `at` ("{"), or the end when it is not closed here.
std::size_t skipGroup(std::string_view s, std::size_t at)
{
    int depth = 0;
    for (std::size_t i = at; i < s.size(); ++i) {
        // The character after a backslash is passed over, so an escaped brace does not change the
        // depth.
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '{') {
            ++depth;
        } else if (s[i] == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return s.size();
}

} // namespace

std::string rtfMarkupToText(std::string_view s)
{
    std::string out;
    int skipAfterUnicode = 0; // the fallback characters after \uN
    std::size_t i = 0;
    const auto emit = [&](std::string text) {
        if (skipAfterUnicode > 0) {
            --skipAfterUnicode;
            return;
        }
        out += text;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '{') {
            // {\* ...}: an ignorable destination (bookmarks, revision marks) holds no text.
            if (s.substr(i, 3) == "{\\*")
                i = skipGroup(s, i);
            else
                ++i;
            continue;
        }
        if (c == '}' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            emit(std::string(1, c));
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) {
            ++i;
            continue;
        }
        const char n = s[i + 1];
        if (isLetter(n)) {
            std::size_t j = i + 1;
            while (j < s.size() && isLetter(s[j]))
                ++j;
            const std::string_view word = s.substr(i + 1, j - i - 1);
            std::size_t k = j;
            // The optional sign and digits are the parameter, and one blank after them ends the
            // control word without being text: "\b0 Nazwa" leaves "Nazwa".
            if (k < s.size() && s[k] == '-')
                ++k;
            while (k < s.size() && isDigit(s[k]))
                ++k;
            const std::string_view param = s.substr(j, k - j);
            if (k < s.size() && s[k] == ' ')
                ++k;
            if (word == "u" && !param.empty()) {
                // RTF writes the code as a signed 16-bit number, so codes above 32767 come
                // negative: -4096 + 65536 = 61440.
                long v = std::strtol(std::string(param).c_str(), nullptr, 10);
                if (v < 0)
                    v += 65536;
                std::string ch;
                core::utf8Append(ch, char32_t(v));
                emit(ch);
                // Set after the emit, which would otherwise drop the character itself.
                skipAfterUnicode = 1;
            } else if (word == "tab") {
                emit(" ");
            }
            i = k;
            continue;
        }
        // Without two hex digits the escape falls through to the end of the loop, where just the
        // backslash and the quote are skipped.
        if (n == '\'' && i + 3 < s.size() && hexValue(s[i + 2]) >= 0 && hexValue(s[i + 3]) >= 0) {
            const char byte = char(hexValue(s[i + 2]) * 16 + hexValue(s[i + 3]));
            emit(core::fromCp1250(std::string_view(&byte, 1)));
            i += 4;
            continue;
        }
        if (n == '\\' || n == '{' || n == '}')
            emit(std::string(1, n));
        else if (n == '~')
            emit(" ");
        else if (n == '_')
            emit("-");
        i += 2;
    }
    return out;
}

} // namespace ptr
