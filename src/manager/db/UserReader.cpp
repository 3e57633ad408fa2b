/*
 * Fills User objects from operator rows and finds an operator by name and password. readUserRow is
 * the one place that turns a row into a User; readUser and readUsers choose the rows and pass them
 * to it. A login takes two steps: findUserByLogin yields an id or kUndefinedUserID, and readUser
 * then loads that id with its rights. Queries are created per call, so the functions share no
 * state but the connection they are given.
 */
#include "manager/db/UserReader.h"

#include "core/Text.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"

namespace mng {

namespace {

std::string trimmedText(QueryDB& q, const char* name) { return core::Trim(q.fieldByName(name).AsString()); }

// findField gives null for an absent column, which becomes an empty text here, so a table without
// that column can still be read.
std::string optionalText(QueryDB& q, const char* name, bool trimmed = true) {
    data::Field* f = q.findField(name);
    if (!f) return std::string();
    return trimmed ? core::Trim(f->AsString()) : f->AsString();
}

// Goes back to the first row and adds one right per row. A negative system code is stored as 0: a
// row with KOD_SYSTEMU -1 lands under system 0.
void addRightsOf(QueryDB& q, User& user) {
    for (bool ok = q.first(); ok; ok = q.next()) {
        const int system = q.fieldByName("KOD_SYSTEMU").AsInteger();
        user.rights().add(system < 0 ? 0 : system, core::Trim(q.fieldByName("KOD_FUNSYS").AsString()));
    }
}

// Two passes over one query object, closed in between before it takes the next SQL text: the
// operator's own rights, then those of the operator's groups. The exists test yields an OP_GRFUN
// row once, however many membership rows match. A right held both ways reaches rights().add twice.
void readRights(ConnectionDB& connection, User& user) {
    auto q = connection.newQuery();
    const std::string id = std::to_string(user.getID());
    q->setSQL("select * from OP_OPFUN where KOD_OPER = " + id);
    q->open();
    addRightsOf(*q, user);
    q->close();
    q->setSQL("select grf.* from OP_GRFUN grf where exists(select op.* from OP_OPERGRUP op where op.KOD_OPER = " + id +
              " and op.KOD_GRUPY = grf.KOD_GRUPY)");
    q->open();
    addRightsOf(*q, user);
    q->close();
}

}  // namespace

// The caller opens the query and places it on the row; this neither moves nor closes it, which the
// loop in readUsers relies on.
User readUserRow(ConnectionDB& connection, QueryDB& row, bool withRights) {
    if (row.isEmpty()) return User();
    User user;
    user.setID(row.fieldByName("KOD_OPER").AsInteger());
    user.setName(trimmedText(row, "NAZWA"));
    user.setPassword(trimmedText(row, "HASLO"));
    user.setDescription(trimmedText(row, "OPIS"));
    user.setExternalName(trimmedText(row, "NAZWA_ZEWN"));
    user.setStatus(User::statusOf(row.fieldByName("STATUS").AsString(), 'U'));
    user.setShortCode(optionalText(row, "KOD_SKROCONY"));
    user.setDepartment(optionalText(row, "KOD_WYDZIALU"));
    // SID as stored: nothing compares it, so no blank needs taking away.
    if (User::readsSid()) user.setSid(optionalText(row, "SID", false));
    if (data::Field* f = row.findField("DATA_ZMH"); f && !f->IsNull()) user.setPasswordChanged(f->AsDateTime());
    // Rights come through a separate query, so the cursor of row keeps its place.
    if (withRights) readRights(connection, user);
    return user;
}

User readUser(ConnectionDB& connection, UserID id) {
    // A failed login lookup arrives here as the undefined id and is answered without a select.
    if (id == kUndefinedUserID) return User();
    auto q = connection.newQuery();
    q->setSQL("select * from OP_OPER where KOD_OPER = " + std::to_string(id));
    q->open();
    User user = readUserRow(connection, *q, true);
    q->close();
    return user;
}

User readUser(ConnectionMan& man, UserID id) { return readUser(*man.getConnection(), id); }

// With rights, each operator costs two further selects: 50 operators mean 101 statements.
std::vector<User> readUsers(ConnectionDB& connection, bool onlyActive, bool withRights) {
    std::vector<User> users;
    auto q = connection.newQuery();
    std::string sql = "SELECT * FROM OP_OPER";
    if (onlyActive) sql += " WHERE status IN ('A','T')";
    q->setSQL(sql + " ORDER BY nazwa");
    q->open();
    for (bool ok = q->first(); ok; ok = q->next()) users.push_back(readUserRow(connection, *q, withRights));
    q->close();
    return users;
}

UserID findUserByLogin(ConnectionDB& connection, const std::string& name, const std::string& password) {
    // The database capitalises the column with upper(), the program the typed name with
    // AnsiUpperCase; a name matches only where both give the same capitals.
    const std::string upperName = core::AnsiUpperCase(core::Trim(name));
    const std::string typed = core::Trim(password);
    if (typed.empty()) return kUndefinedUserID;
    auto q = connection.newQuery();
    q->setSQL("select kod_oper from OP_OPER where upper(nazwa) = :NAZWA and haslo = :HASLO");
    // Closes the query before returning, so it can run again with new parameters on the same SQL.
    // If several rows match, the first one counts.
    auto lookup = [&](const std::string& stored) {
        q->paramByName("NAZWA").SetValue(core::Variant(upperName));
        q->paramByName("HASLO").SetValue(core::Variant(stored));
        q->open();
        const UserID id = q->isEmpty() ? kUndefinedUserID : q->fieldByName("KOD_OPER").AsInteger();
        q->close();
        return id;
    };
    UserID id = lookup(sha1Base64(typed));
    // A plain-text match counts only for a stored value that is not a digest: the stored
    // digest typed as the password must not open the account.
    if (id == kUndefinedUserID && !isPasswordDigest(typed)) {
        id = lookup(typed);
        if (id != kUndefinedUserID) updatePasswordHash(connection, id, typed);
    }
    return id;
}

UserID findUserByDigest(ConnectionDB& connection, const std::string& name, const std::string& digest) {
    // The format test comes first because the SQL would equally match a stored plain text.
    if (!isPasswordDigest(digest)) return kUndefinedUserID;
    auto q = connection.newQuery();
    q->setSQL("select kod_oper from OP_OPER where upper(nazwa) = :NAZWA and haslo = :HASLO");
    q->paramByName("NAZWA").SetValue(core::Variant(core::AnsiUpperCase(core::Trim(name))));
    q->paramByName("HASLO").SetValue(core::Variant(digest));
    q->open();
    const UserID id = q->isEmpty() ? kUndefinedUserID : q->fieldByName("KOD_OPER").AsInteger();
    q->close();
    return id;
}

// Hashes the text as given. findUserByLogin looks for the digest of the trimmed password, so pass
// it trimmed.
void updatePasswordHash(ConnectionDB& connection, UserID id, const std::string& password) {
    auto q = connection.newQuery();
    q->setSQL("update OP_OPER set haslo=:HASLO where kod_oper=" + std::to_string(id));
    q->paramByName("HASLO").SetValue(core::Variant(sha1Base64(password)));
    q->execute();
}

User loginUser(ConnectionDB& connection, const std::string& name, const std::string& password) {
    return readUser(connection, findUserByLogin(connection, name, password));
}

User loginUser(ConnectionMan& man, const std::string& name, const std::string& password) {
    return loginUser(*man.getConnection(), name, password);
}

}  // namespace mng
