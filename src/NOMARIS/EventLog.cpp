/*
 * Turns the collected items into LZ_LOG rows, one execution of a shared insert statement per
 * defined item. Both write methods go through insert and differ in who owns the transaction: the
 * first commits its own and then empties the log, the second leaves both to the caller.
 */
#include "NOMARIS/EventLog.h"

#include "NOMARIS/ConnectionNM.h"
#include "core/DateTime.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"

namespace nms {

namespace {
const char* kInsert =
    "insert into LZ_LOG(data,kod_operatora,id_danych,id_systemu,kod_operacji,opis) "
    "VALUES(:DATA,:KOD_OPERATORA,:ID_DANYCH,:ID_SYSTEMU,:KOD_OPERACJI,:OPIS)";
}  // namespace

void EventLog::insert(mng::QueryDB& q) {
    mng::ConnectionMan* cm = connection_->getConnection();
    cm->setParamType(mng::fkTimeStamp, &q.paramByName("DATA"));
    cm->setParamType(mng::fkInteger, &q.paramByName("ID_DANYCH"));
    cm->setParamType(mng::fkInteger, &q.paramByName("KOD_OPERACJI"));
    cm->setParamType(mng::fkString, &q.paramByName("OPIS"));
    // The operator and system are the same for the whole batch, so they are bound once, before the
    // loop.
    cm->setParamValue(mng::fkInteger, &q.paramByName("KOD_OPERATORA"), core::Variant(int(connection_->getUser().getID())));
    cm->setParamValue(mng::fkInteger, &q.paramByName("ID_SYSTEMU"), core::Variant(kSystemNM));
    for (const Item& i : items_) {
        // An item with operation code -1 gets no row, yet write() still removes it with the rest.
        if (!i.isDefined()) continue;
        q.paramByName("DATA").SetValue(core::Variant::fromDateTime(core::Now()));
        q.paramByName("ID_DANYCH").SetValue(core::Variant(i.idDanych));
        q.paramByName("KOD_OPERACJI").SetValue(core::Variant(i.kodOperacji));
        q.paramByName("OPIS").SetValue(core::Variant(i.opis));
        q.execute();
    }
}

void EventLog::write() {
    if (items_.empty()) return;
    auto q = connection_->createQuery(kInsert);
    mng::TransactionMan<mng::QueryDB> guard(*q, 'D');
    insert(*q);
    guard.commit();
    // Clearing comes after the commit; done earlier, a failed commit would lose the events.
    items_.clear();
}

void EventLog::write(mng::TransactionDB& transaction) {
    if (items_.empty()) return;
    // The statement is bound to the caller's transaction and lives only for this call.
    mng::QueryDB q(transaction, kInsert, nullptr);
    insert(q);
}

}  // namespace nms
