#include "manager/db/UserReader.h"

#include "core/Text.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"

namespace mng {

namespace {

std::string fieldText(QueryDB& q, const char* name) {
    data::Field* f = q.findField(name);
    return f ? f->AsString() : std::string();
}

void readRights(ConnectionMan& man, User& u) {
    auto q = man.createQuery();
    q->setSQL("select * from OP_OPFUN where KOD_OPER = " + std::to_string(u.getID()));
    q->open();
    for (bool ok = q->first(); ok; ok = q->next()) {
        int sys = q->fieldByName("KOD_SYSTEMU").AsInteger();
        u.rights().add(sys < 0 ? 0 : sys, q->fieldByName("KOD_FUNSYS").AsString());
    }
    q->close();
    q->setSQL("select g.KOD_SYSTEMU, g.KOD_FUNSYS from OP_GRFUN g inner join OP_OPERGRUP o on (o.KOD_GRUPY = g.KOD_GRUPY) "
              "where o.KOD_OPER = " + std::to_string(u.getID()));
    q->open();
    for (bool ok = q->first(); ok; ok = q->next()) {
        int sys = q->fieldByName("KOD_SYSTEMU").AsInteger();
        u.rights().add(sys < 0 ? 0 : sys, q->fieldByName("KOD_FUNSYS").AsString());
    }
    q->close();
}

}  // namespace

User readUser(ConnectionMan& man, UserID id) {
    if (id == kUndefinedUserID) return User();
    auto q = man.createQuery();
    q->setSQL("select * from OP_OPER where KOD_OPER = " + std::to_string(id));
    q->open();
    if (q->isEmpty()) {
        q->close();
        return User();
    }
    User u;
    u.setID(q->fieldByName("KOD_OPER").AsInteger());
    u.setName(fieldText(*q, "NAZWA"));
    u.setPassword(fieldText(*q, "HASLO"));
    u.setDescription(fieldText(*q, "OPIS"));
    u.setExternalName(fieldText(*q, "NAZWA_ZEWN"));
    u.setStatus(User::statusOf(fieldText(*q, "STATUS"), 'U'));
    u.setShortCode(fieldText(*q, "KOD_SKROCONY"));
    u.setDepartment(fieldText(*q, "KOD_WYDZIALU"));
    if (data::Field* f = q->findField("DATA_ZMH"); f && !f->IsNull()) u.setPasswordChanged(f->AsDateTime());
    q->close();
    readRights(man, u);
    return u;
}

User loginUser(ConnectionMan& man, const std::string& name, const std::string& password) {
    const std::string n = core::AnsiUpperCase(core::Trim(name));
    const std::string p = core::Trim(password);
    auto q = man.createQuery();
    q->setSQL("select kod_oper from OP_OPER where upper(nazwa) = :NAZWA and haslo = :HASLO");
    auto find = [&](const std::string& stored) {
        q->paramByName("NAZWA").SetValue(core::Variant(n));
        q->paramByName("HASLO").SetValue(core::Variant(stored));
        q->open();
        UserID id = q->isEmpty() ? kUndefinedUserID : q->fieldByName("KOD_OPER").AsInteger();
        q->close();
        return id;
    };
    UserID id = find(passwordDigest(p));
    // A plain-text match counts only for a stored value not in digest form: the stored
    // digest typed as the password must not open the account.
    const bool typedDigest = p.size() == 28 && p.back() == '=' &&
                             p.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
                                 std::string::npos;
    if (id == kUndefinedUserID && !p.empty() && !typedDigest) {
        id = find(p);
        if (id != kUndefinedUserID) {
            auto u = man.createQuery();
            u->setSQL("update OP_OPER set haslo=:HASLO where kod_oper=" + std::to_string(id));
            u->paramByName("HASLO").SetValue(core::Variant(passwordDigest(p)));
            u->execute();
        }
    }
    return readUser(man, id);
}

}  // namespace mng
