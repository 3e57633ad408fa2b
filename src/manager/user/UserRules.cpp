/*
 * Judges one operator record from the values passed in, without reading the database.
 */
#include "manager/user/UserRules.h"

#include <cmath>

namespace mng {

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
    // Year 2000 still counts as no usable date; 2001 is the first that can expire.
    if (y <= 2000 || validityDays <= 0) return false;
    // floor drops the time of day. Changed on 1 March with 30 days, the password holds through 31
    // March and is expired from 1 April.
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
