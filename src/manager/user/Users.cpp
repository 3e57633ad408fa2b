/*
 * Finds operators by a linear scan, so of two names differing only in case the first one read
 * wins.
 */
#include "manager/user/Users.h"

#include <algorithm>

#include "core/Text.h"

namespace mng {

bool Users::CompareNames::operator()(const User& user) const { return core::AnsiSameText(user.getName(), name_); }

Users::const_iterator Users::findByName(const std::string& name) const {
    return std::find_if(items_.begin(), items_.end(), CompareNames(name));
}

}  // namespace mng
