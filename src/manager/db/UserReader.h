#pragma once
// Operators in OP_OPER with their rights (OP_OPFUN, and OP_GRFUN of the groups in
// OP_OPERGRUP), and the lookup by login name and password. The login dialog and the login
// without a dialog both use these. Database errors reach the caller.
#include <string>
#include <vector>

#include "manager/db/PasswordDigest.h"
#include "manager/db/User.h"

namespace mng {

class ConnectionDB;
class ConnectionMan;
class QueryDB;

// The operator on the query's current row (texts trimmed); with rights when asked.
User readUserRow(ConnectionDB& connection, QueryDB& row, bool withRights);
// The operator with that id and rights; the empty operator for the undefined id or no row.
User readUser(ConnectionDB& connection, UserID id);
User readUser(ConnectionMan& man, UserID id);
// OP_OPER ordered by NAZWA; onlyActive keeps STATUS 'A' and 'T'.
std::vector<User> readUsers(ConnectionDB& connection, bool onlyActive, bool withRights);
// Name compared in capitals; password as the digest of the trimmed text, or as the trimmed
// text itself for an account whose stored value is not a digest (that value is then
// rewritten as the digest). An empty password or a typed digest never matches as text.
UserID findUserByLogin(ConnectionDB& connection, const std::string& name, const std::string& password);
void updatePasswordHash(ConnectionDB& connection, UserID id, const std::string& password);
// The operator of that name whose stored password is exactly `digest` (a stored digest,
// as another database's operator record holds it); undefined for anything else.
UserID findUserByDigest(ConnectionDB& connection, const std::string& name, const std::string& digest);
// findUserByLogin, then readUser; the empty operator when nothing matches.
User loginUser(ConnectionDB& connection, const std::string& name, const std::string& password);
User loginUser(ConnectionMan& man, const std::string& name, const std::string& password);

}  // namespace mng
