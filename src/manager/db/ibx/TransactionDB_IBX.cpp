/*
 * Wraps an IBTransaction, owned or adopted, as the manager's transaction handle. Both kinds work
 * through the same pointer, and only an owned one is ended by the destructor. Statements made here
 * borrow the handle and must not outlive it.
 */
#include "manager/db/ibx/TransactionDB_IBX.h"

#include "manager/db/ibx/IBDatabase.h"
#include "manager/db/ibx/QueryDB_IBX.h"
#include "manager/db/ibx/StoredProcDB_IBX.h"
#include "sql/Database.h"
#include "sql/Transaction.h"

namespace mng {

namespace {
int g_transactionCount = 0;
}

TransactionDB_IBX::TransactionDB_IBX(IBDatabase& db)
    : TransactionDB(NoImpl{}), database_(&db), owned_(std::make_unique<IBTransaction>()) {
    owned_->Name = "mng_transaction_ibx" + std::to_string(++g_transactionCount);
    owned_->DefaultDatabase = &db;
    tx_ = owned_.get();
}

TransactionDB_IBX::TransactionDB_IBX(IBDatabase& db, IBTransaction& t)
    : TransactionDB(NoImpl{}), database_(&db), tx_(&t) {
    // The caller's transaction is moved to this database and stays pointed at it after the handle
    // is gone.
    t.DefaultDatabase = &db;
}

TransactionDB_IBX::~TransactionDB_IBX() {
    if (!owned_) return;  // an adopted transaction is left as it is
    try {
        if (unwinding())
            rollback();
        else
            commit();
    } catch (...) {
    }
}

bool TransactionDB_IBX::isActive() const { return tx_->inTransaction(); }
void TransactionDB_IBX::startTransaction() {
    // Starting an active transaction simply continues it, where TransactionDB_MLT throws.
    if (!tx_->inTransaction()) tx_->startTransaction();
}
void TransactionDB_IBX::commit() {
    if (tx_->inTransaction()) tx_->commit();
}
void TransactionDB_IBX::rollback() {
    if (tx_->inTransaction()) tx_->rollback();
}

std::unique_ptr<QueryDB> TransactionDB_IBX::newQuery() { return std::make_unique<QueryDB_IBX>(*this, false); }
std::unique_ptr<StoredProcDB> TransactionDB_IBX::newStoredProc() {
    return std::make_unique<StoredProcDB_IBX>(*this, false);
}
sql::Database& TransactionDB_IBX::libDatabase() { return database_->database(); }
// This may create the driver transaction, but does not start it.
sql::Transaction& TransactionDB_IBX::libTransaction() { return tx_->transaction(); }

}  // namespace mng
