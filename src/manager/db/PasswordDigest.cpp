/*
 * Turns a password text into its stored digest and recognises that form by length, padding and
 * alphabet, which does not prove the text is a digest.
 */
#include "manager/db/PasswordDigest.h"

#include "core/CodePage.h"
#include "utils/HashSHA1.h"

namespace mng {

std::string sha1Base64(const std::string& text) {
    varia::HashSHA1 hash(core::toCp1250(text));
    return varia::HashAlg::digestBase64(hash.digest());
}

bool isPasswordDigest(const std::string& text) {
    // SHA-1 gives 20 bytes: 18 make 24 characters, the last two make three more and one "=".
    if (text.size() != 28 || text.back() != '=') return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '/';
        if (!base64) return false;
    }
    return true;
}

}  // namespace mng
