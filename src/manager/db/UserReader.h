#pragma once
// Reading operators from OP_OPER with their rights, as the connection manager needs it.
#include <string>

#include "manager/db/User.h"

namespace mng {

class ConnectionMan;

// The operator with that id and rights; the empty operator when there is none.
User readUser(ConnectionMan& man, UserID id);
// The operator whose name (without regard to case) and password match; the empty one
// when none does. A password still stored in plain text is accepted once and replaced by
// its digest.
User loginUser(ConnectionMan& man, const std::string& name, const std::string& password);
// The stored form of a password (Base64 of its SHA-1 digest, 28 characters).
std::string passwordDigest(const std::string& password);

}  // namespace mng
