#pragma once
// Text helpers of the older tools: replacing, cutting at delimiters, counting delimiters,
// rounding and the additive shift cipher of the tools' files. Texts are UTF-8; a delimiter
// is one character (one code point) of the delimiter text.
#include <string>

// Every occurrence of `search`, from left to right without overlapping, replaced. An
// empty `search` leaves the text as it is.
std::string CharRepl(const std::string& text, const std::string& search, const std::string& replacement);
// How many characters of the text are delimiters.
int NumToken(const std::string& text, const std::string& delimiters);
// Piece n (from 1) of the text cut at every delimiter; piece count + 1 is the rest after
// the last delimiter. Empty for n below 1 or above count + 1.
std::string Token(const std::string& text, const std::string& delimiters, int n);
// Half away from zero; digits clamped to -3..6. For digits >= 0 a magnitude from 4999 in
// the four digits after the kept ones goes up; for digits < 0 the fraction plays no part.
double VKRound2(double value, int digits);

// The additive shift over a key (bytes up to its '#' terminator) on raw bytes: the key
// position starts at the length of the input modulo the key's length; byte i (from 1)
// becomes (t + key[p] - i) mod 256 enciphering, (t - key[p] + i) mod 256 deciphering.
std::string VKEncipher(const std::string& key, const std::string& bytes);
std::string VKDecipher(const std::string& key, const std::string& bytes);
