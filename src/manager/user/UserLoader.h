#pragma once
// The operator reader of the database layer (UserReader) over one connection, as the
// dialogs use it. Database errors reach the caller.
#include <string>

#include "manager/db/User.h"
#include "manager/user/Users.h"

namespace mng {

class ConnectionDB;
class QueryDB;

class UserLoader {
public:
    explicit UserLoader(ConnectionDB& connection) : connection_(&connection) {}

    // The empty operator for the undefined id or a missing row.
    User readUser(UserID id) const;
    // OP_OPER ordered by NAZWA; onlyActive keeps STATUS 'A' and 'T'.
    Users readUsers(bool onlyActive, bool withRights) const;
    // The operator the name and password identify, with rights; the empty one otherwise.
    User loginUser(const std::string& name, const std::string& password) const;
    // The login without a dialog: the same lookup for the name and password the request
    // carries (the password is digested before it is compared).
    User readUserByLogin(const User& request) const;
    // See mng::findUserByLogin.
    UserID findUserByLogin(const std::string& name, const std::string& password) const;
    // The operator on the query's current row; with its rights when asked.
    User readUserRow(QueryDB& row, bool withRights) const;
    void updatePasswordHash(UserID id, const std::string& password) const;

private:
    ConnectionDB* connection_;
};

}  // namespace mng
