#pragma once
// The rules on one operator record: the stored password form, the password check, expiry
// and the status texts.
#include <string>

#include "core/DateTime.h"
#include "manager/db/PasswordDigest.h"
#include "manager/db/User.h"

namespace mng {

// The stored password equals the text itself (an account not yet converted, whose stored
// value is not in digest form) or the text's digest. No trimming here.
bool checkPassword(const User& user, const std::string& password);
// Expired when the change date's year is above 2000, the validity above 0 and the change
// date plus the validity lies before today.
bool isPasswordExpired(const User& user, int validityDays, core::TDateTime today = core::Date());
// "Konto użytkownika jest ..." for 'B', 'N' and 'U'; empty for any other status.
std::string statusText(char status);

}  // namespace mng
