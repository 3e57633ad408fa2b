#include "manager/user/UserRules.h"

#include <cmath>

#include "core/CodePage.h"
#include "utils/HashSHA1.h"

namespace mng {

std::string sha1Base64(const std::string& text) {
    varia::HashSHA1 hash(core::toCp1250(text));
    return varia::HashAlg::digestBase64(hash.digest());
}

bool isPasswordDigest(const std::string& text) {
    if (text.size() != 28 || text.back() != '=') return false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '/';
        if (!base64) return false;
    }
    return true;
}

bool checkPassword(const User& user, const std::string& password) {
    const std::string& stored = user.getPassword();
    // Typing the stored digest itself must not pass for the password.
    if (stored == password && !isPasswordDigest(stored)) return true;
    return stored == sha1Base64(password);
}

bool isPasswordExpired(const User& user, int validityDays, core::TDateTime today) {
    const core::TDateTime changed = user.getPasswordChanged();
    int y = 0, m = 0, d = 0;
    core::DecodeDate(changed, y, m, d);
    if (y <= 2000 || validityDays <= 0) return false;
    return std::floor(changed + validityDays) < std::floor(today);
}

std::string statusText(char status) {
    const std::string prefix = "Konto użytkownika jest ";
    switch (status) {
    case 'B': return prefix + "zablokowane";
    case 'N': return prefix + "zawieszone";
    case 'U': return prefix + "(nieznany status)";
    default: return {};
    }
}

}  // namespace mng
