/*
 * Cuts, counts and replaces text by whole UTF-8 characters and shifts raw bytes by a key. Token()
 * and NumToken() share the same splitting into characters, so a multibyte delimiter is matched as
 * one; the two cipher functions differ only in the sign given to shift().
 */
#include "VKText.h"

#include "core/Convert.h"
#include "core/Text.h"

#include <algorithm>
#include <vector>

namespace {

std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;  // a stray byte counts as one character
}

std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // A sequence cut off at the end of the text is shortened to the bytes left, so i never
        // passes the end.
        const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

bool isDelimiter(const std::vector<std::string>& delimiters, const std::string& c)
{
    return std::find(delimiters.begin(), delimiters.end(), c) != delimiters.end();
}

std::string shift(const std::string& key, const std::string& in, int sign)
{
    std::string k = key.substr(0, key.find('#'));
    std::string out(in.size(), '\0');
    // An empty key returns the input unchanged and keeps the modulo below from dividing by zero.
    if (k.empty())
        return in;
    // With key "AB#" and three bytes, p starts at 3 % 2 = 1, so enciphering 'a' first gives 97 +
    // 66 - 1 = 162; the next byte uses 'A'.
    std::size_t p = in.size() % k.size();
    for (std::size_t i = 1; i <= in.size(); ++i) {
        const int t = static_cast<unsigned char>(in[i - 1]);
        const int c = static_cast<unsigned char>(k[p]);
        const int pos = static_cast<int>(i % 256);
        const int r = sign > 0 ? t + c - pos : t - c + pos;
        // % keeps the sign in C++, so 256 is added: -5 becomes 251.
        out[i - 1] = static_cast<char>(static_cast<unsigned char>(((r % 256) + 256) % 256));
        if (++p == k.size())
            p = 0;
    }
    return out;
}

}  // namespace

std::string CharRepl(const std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return text;
    return core::StringReplaceAll(text, search, replacement);
}

int NumToken(const std::string& text, const std::string& delimiters)
{
    const auto delims = characters(delimiters);
    int count = 0;
    for (const auto& c : characters(text))
        if (isDelimiter(delims, c))
            ++count;
    return count;
}

// For "a;;b" cut at ";", piece 2 is empty and piece 3, "b", is returned after the loop, as no
// delimiter follows it.
std::string Token(const std::string& text, const std::string& delimiters, int n)
{
    if (n < 1)
        return {};
    const auto delims = characters(delimiters);
    int piece = 1;
    std::string current;
    for (const auto& c : characters(text)) {
        if (isDelimiter(delims, c)) {
            if (piece == n)
                return current;
            ++piece;
            current.clear();
        } else {
            current += c;
        }
    }
    return piece == n ? current : std::string();
}

double VKRound2(double value, int digits)
{
    return core::roundTo(value, std::clamp(digits, -3, 6));
}

std::string VKEncipher(const std::string& key, const std::string& bytes)
{
    return shift(key, bytes, +1);
}

std::string VKDecipher(const std::string& key, const std::string& bytes)
{
    return shift(key, bytes, -1);
}
