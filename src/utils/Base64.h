#pragma once
// Base64 with the standard alphabet of RFC 4648 and "=" padding, without line breaks.
#include "utils/bytes_array.h"

#include <string>
#include <string_view>

std::string encodeBase64(const unsigned char* bytes, int length);
std::string encodeBase64(const bytes_array& bytes);
// Raises core::Exception "Łańcuch znaków do odkodowania ma nieprawidłową długość" when the
// length is not a multiple of 4, and "... zawiera znaki niezgodne z formatem Base64" for a
// character outside the alphabet or an "=" outside the last two places.
bytes_array decodeBase64(std::string_view text);
// Decoded bytes shown as text: CR, LF and bytes 32..255 as their Windows-1250 characters,
// other bytes as "\xNN" with lower-case hexadecimal digits.
std::string bytesToText(const bytes_array& bytes);
