/*
 * Forwards the operator reads and the digest update to the UserReader functions over a connection
 * it does not own, which must outlive the loader.
 */
#include "manager/user/UserLoader.h"

#include "manager/db/UserReader.h"

namespace mng {

// The mng:: prefix is needed here and below: inside the class the bare name finds the member, not
// the free function.
User UserLoader::readUser(UserID id) const { return mng::readUser(*connection_, id); }

Users UserLoader::readUsers(bool onlyActive, bool withRights) const {
    Users users;
    // Copied in reading order, because the login dialog matches positions in this list with its
    // combo box items.
    for (const User& u : mng::readUsers(*connection_, onlyActive, withRights)) users.push_back(u);
    return users;
}

User UserLoader::readUserRow(QueryDB& row, bool withRights) const {
    return mng::readUserRow(*connection_, row, withRights);
}

UserID UserLoader::findUserByLogin(const std::string& name, const std::string& password) const {
    return mng::findUserByLogin(*connection_, name, password);
}

void UserLoader::updatePasswordHash(UserID id, const std::string& password) const {
    mng::updatePasswordHash(*connection_, id, password);
}

User UserLoader::loginUser(const std::string& name, const std::string& password) const {
    return mng::loginUser(*connection_, name, password);
}

User UserLoader::readUserByLogin(const User& request) const {
    return loginUser(request.getName(), request.getPassword());
}

}  // namespace mng
