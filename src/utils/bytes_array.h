#pragma once
// A growable byte vector, copied by value: digests, decoded Base64 and the control sequences
// of the text printer. The bytes are raw; no code-page conversion happens here.
#include <string>
#include <string_view>
#include <vector>

class bytes_array : public std::vector<unsigned char> {
public:
    bytes_array() = default;
    // The bytes before the terminator.
    explicit bytes_array(const char* zeroTerminated);
    // The text's bytes up to its first zero byte.
    explicit bytes_array(const std::string& text);

    using std::vector<unsigned char>::assign;
    void assign(const bytes_array& other);
    void fromText(const char* zeroTerminated);
    void append(const bytes_array& other);
    void appendRaw(const void* bytes, int count);
    // The bytes up to, not including, the first zero byte.
    std::string toText() const;
    // All bytes as an integer text (decimal, or hexadecimal after "$" or "0x"); raises the
    // conversion error (core::EConvertError) when they are not one.
    int toInt() const;
};
