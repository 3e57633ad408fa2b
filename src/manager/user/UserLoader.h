#pragma once
// Reads operators with their rights from OP_OPER, OP_OPFUN, OP_GRFUN and OP_OPERGRUP, and
// looks an operator up by login name and password. Database errors reach the caller.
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
    // Name compared in capitals; password as the digest of the trimmed text, or as the
    // trimmed text itself for an account whose stored value is not yet a digest (that value
    // is then rewritten as the digest).
    UserID findUserByLogin(const std::string& name, const std::string& password) const;
    // The operator on the query's current row; with its rights when asked.
    User readUserRow(QueryDB& row, bool withRights) const;
    void updatePasswordHash(UserID id, const std::string& password) const;

private:
    void readRights(User& user) const;
    ConnectionDB* connection_;
};

}  // namespace mng
