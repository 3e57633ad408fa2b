#pragma once
// Stores a new password of an operator (its digest and the date of the change) in a
// transaction of its own.
#include <memory>

#include "core/DateTime.h"
#include "manager/db/User.h"

namespace mng {

class ConnectionDB;
class TransactionDB;

class UserSaver {
public:
    explicit UserSaver(ConnectionDB& connection);
    ~UserSaver();
    UserSaver(const UserSaver&) = delete;
    UserSaver& operator=(const UserSaver&) = delete;

    // Returns the change date stored (today), or 0 when OP_OPER has no DATA_ZMH. An unknown
    // id raises VKEDefault "Błąd podczas próby zmiany hasła operatora".
    core::TDateTime changePassword(UserID id, const std::string& newPassword);

private:
    std::unique_ptr<TransactionDB> transaction_;
};

}  // namespace mng
