/*
 * Replaces the password digest in an operator's OP_OPER row through an editable stream: open the
 * row, edit, post, apply.
 */
#include "manager/user/UserSaver.h"

#include "data/Field.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/user/UserRules.h"

namespace mng {

UserSaver::UserSaver(ConnectionDB& connection) : transaction_(connection.newTransaction()) {}

// Defaulted here, where TransactionDB is a complete type, as unique_ptr needs that to delete it.
UserSaver::~UserSaver() = default;

core::TDateTime UserSaver::changePassword(UserID id, const std::string& newPassword) {
    StreamDB stream(*transaction_);
    stream.setSQL("select * from OP_OPER where kod_oper = " + std::to_string(id));
    stream.open(-1);
    if (stream.isEmpty()) {
        stream.close();
        throw VKEDefault("Błąd podczas próby zmiany hasła operatora",
                         "W bazie danych nie ma operatora o identyfikatorze " + std::to_string(id),
                         "source\\user\\user_io", "UserSaver::changePassword", 412);
    }
    stream.edit();
    stream.fieldByName("HASLO").SetAsString(sha1Base64(newPassword));
    core::TDateTime changed = 0;
    // Looked up with findField because the column may be absent; the 0 set above is then returned.
    if (data::Field* f = stream.findField("DATA_ZMH")) {
        changed = core::Date();
        f->SetAsDateTime(changed);
    }
    // post ends the edit begun above, so it has to come before applyUpdates.
    stream.post();
    stream.applyUpdates();
    stream.close();
    return changed;
}

}  // namespace mng
