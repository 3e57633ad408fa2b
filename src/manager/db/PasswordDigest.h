#pragma once
// The stored form of an operator's password, shared by every login road.
#include <string>

namespace mng {

// Base64 of the SHA-1 digest of the text's Windows-1250 bytes, 28 characters ending in
// "=". Other systems read OP_OPER, so the form stays unsalted.
std::string sha1Base64(const std::string& text);
// True when the text has the stored digest's form (28 Base64 characters ending in "=").
bool isPasswordDigest(const std::string& text);

}  // namespace mng
