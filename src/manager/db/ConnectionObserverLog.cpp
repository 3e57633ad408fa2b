/*
 * Turns the connection manager's notifications into rows of LZ_LOG, using one insert statement
 * that setParams() fills for each event. The operator is kept in operator_ because a logout has to
 * be logged when the manager already holds the next user. While the use count is zero nothing is
 * written, and exceptions are swallowed so that logging cannot stop a connection or a login.
 */
#include "manager/db/ConnectionObserverLog.h"

#include <unistd.h>

#include "core/DateTime.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionMan.h"

namespace mng {

namespace {
// The row's id_systemu is always 1; the application's own system id goes into ID_DANYCH and its
// name into OPIS.
const char* const kInsert =
    "insert into LZ_LOG(data,kod_operatora,id_danych,id_systemu,kod_operacji,opis) "
    "values(:DATA,:KOD_OPERATORA,:ID_DANYCH,1,:KOD_OPERACJI,:OPIS)";
}

ConnectionObserverLog::ConnectionObserverLog(SysID system, bool enabled)
    : system_(system), useCount_(enabled ? 1 : 0) {}

ConnectionObserverLog::~ConnectionObserverLog() = default;

std::string ConnectionObserverLog::computerName() {
    char buf[256] = {0};
    // One byte less than the buffer is offered, so the zeroed last byte ends the string even if
    // the name is cut.
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return std::string(buf);
}

void ConnectionObserverLog::setParams(ConnectionMan& man, QueryDB& q, int operation, const User& user) const {
    man.setParamValue(fkTimeStamp, &q.paramByName("DATA"), core::Variant::fromDateTime(core::Now()));
    data::Param& op = q.paramByName("KOD_OPERATORA");
    if (user.isValid())
        man.setParamValue(fkInteger, &op, core::Variant(user.getID()));
    else {
        // Without an operator the column is written as NULL, but the parameter still gets its type
        // first.
        man.setParamType(fkInteger, &op);
        op.Clear();
    }
    man.setParamValue(fkInteger, &q.paramByName("ID_DANYCH"), core::Variant(system_.getID()));
    man.setParamValue(fkSmallint, &q.paramByName("KOD_OPERACJI"), core::Variant(operation));
    man.setParamValue(fkString, &q.paramByName("OPIS"),
                      core::Variant("Aplikacja: '" + system_.getName() + "', Komputer: '" + computerName() + "'"));
}

void ConnectionObserverLog::afterConnect(ConnectionMan& man) {
    if (useCount_ <= 0) return;
    try {
        auto q = man.createQueryFor(kInsert, nullptr);
        setParams(man, *q, Connected, operator_);
        q->execute();
    } catch (...) {
    }
}

void ConnectionObserverLog::beforeDisconnect(ConnectionMan& man) {
    if (useCount_ >= 1) {
        try {
            auto q = man.createQueryFor(kInsert, nullptr);
            TransactionMan<QueryDB> guard(*q, 'D');
            // A logged operator gets a LoggedOut row before the Disconnected one, and the commit
            // follows both.
            if (operator_.isValid()) {
                setParams(man, *q, LoggedOut, operator_);
                q->execute();
            }
            setParams(man, *q, Disconnected, operator_);
            q->execute();
            guard.commit();
        } catch (...) {
        }
    }
    // Runs even when logging is off or failed, so the next connection is not logged under the old
    // operator.
    operator_.clear();
}

void ConnectionObserverLog::afterLogin(ConnectionMan& man, bool userChanged) {
    if (useCount_ <= 0) return;
    try {
        auto q = man.createQueryFor(kInsert, nullptr);
        // operator_ still holds the previous operator here. A change from 5 to 7 writes LoggedOut
        // for 5, then LoggedIn for 7.
        if (userChanged && operator_.isValid()) {
            setParams(man, *q, LoggedOut, operator_);
            q->execute();
        }
        operator_ = man.getUser();
        if (operator_.isValid()) {
            setParams(man, *q, LoggedIn, operator_);
            q->execute();
        }
    } catch (...) {
    }
}

}  // namespace mng
