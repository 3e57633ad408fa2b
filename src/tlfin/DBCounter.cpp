/*
 * Runs the ledger's counter procedures through one stored-procedure handle, which the first call
 * creates and prepare then points at another procedure each time. Because the handle is shared,
 * results have to be read from it before the next prepare. An operation commits once its results
 * are read and rolls back when execution fails. The code accepted by setCode is the one getValue,
 * apply and cancel send.
 */
#ifndef VELMORA_REDUCED
#include "tlfin/DBCounter.h"

#include "core/Exception.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/StoredProcDB.h"
#include "tlfin/TLMng.h"

DBCounter::DBCounter(tlfin::TLMng& manager) : manager_(&manager) {}

DBCounter::DBCounter(mng::ConnectionMan& connection) : connection_(&connection) {}

DBCounter::~DBCounter() = default;

mng::StoredProcDB& DBCounter::prepare(const char* procedure, const std::string& code) {
    if (!proc_) proc_ = (manager_ ? manager_->getConnection() : connection_)->createStoredProc();
    proc_->setProcName(procedure);
    proc_->prepare();
    proc_->paramByName("KODLICZNIKA").SetValue(core::Variant(code));
    return *proc_;
}

namespace {
void dbCounterRollback(mng::StoredProcDB& proc) {
    try {
        if (proc.inTransaction()) proc.rollback();
    } catch (const core::Exception&) {
        // the error that brought us here is the one to report
    }
}
}  // namespace

bool DBCounter::setCode(const std::string& code) {
    if (code == code_) return false;
    // A rejected code leaves the previous one current, so later calls still work on the old
    // counter.
    if (!checkCode(code)) return false;
    code_ = code;
    return true;
}

bool DBCounter::checkCode(const std::string& code) {
    try {
        mng::StoredProcDB& p = prepare("B_LK_CHECK_CODE", code);
        p.execute();
        const bool known = p.paramByName("KODBLEDU").AsInteger() == 1;
        p.commit();
        return known;
    } catch (const core::Exception&) {
        // The handle is still null if creating it was what failed, hence the test.
        if (proc_) dbCounterRollback(*proc_);
        return false;
    }
}

int DBCounter::getValue() {
    mng::StoredProcDB& p = prepare("B_LK_GET_VALUE", code_);
    for (int attempt = 1;; ++attempt) {
        try {
            p.execute();
            break;
        } catch (const core::Exception&) {
            dbCounterRollback(p);
            // Thrown from inside the handler, this leaves the loop instead of being caught as
            // another attempt; attempts 1 to 10 fall through and execute again with the parameters
            // already bound.
            if (attempt == 11) throw core::EDatabaseError("Wartość nie została pobrana!");
        }
    }
    try {
        const int value = p.paramByName("WARTOSC").AsInteger();
        p.commit();
        return value;
    } catch (const core::Exception&) {
        dbCounterRollback(p);
        throw;
    }
}

void DBCounter::run(const char* procedure, int value) {
    mng::StoredProcDB& p = prepare(procedure, code_);
    try {
        p.paramByName("WARTOSC").SetValue(core::Variant(value));
        p.execute();
        p.commit();
    } catch (const core::Exception&) {
        dbCounterRollback(p);
        // The rollback helper handles its own exceptions, so this rethrows the original error.
        throw;
    }
}

void DBCounter::apply(int value) { run("B_LK_APPLY_VALUE", value); }

void DBCounter::cancel(int value) { run("B_LK_CANCEL_VALUE", value); }
#endif
