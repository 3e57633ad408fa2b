/*
 * Implements both transaction styles over a borrowed SQLConnection. MLT creates a driver
 * transaction of its own on first use, while SGL passes everything on to the connection's shared
 * one and remembers whether it started it. Queries and procedures made here borrow the handle, so
 * they must be gone before it is.
 */
#include "manager/db/dbx/TransactionDB_DBX.h"

#include "manager/config/VKException.h"
#include "manager/db/dbx/QueryDB_DBX.h"
#include "manager/db/dbx/SQLConnection.h"
#include "manager/db/dbx/StoredProcDB_DBX.h"
#include "sql/Database.h"
#include "sql/Transaction.h"

namespace mng {

TransactionDB_DBX::TransactionDB_DBX(SQLConnection& c) : TransactionDB(NoImpl{}), connection_(&c) {}

std::unique_ptr<QueryDB> TransactionDB_DBX::newQuery() {
    return std::make_unique<QueryDB_DBX>(*this, false);
}
std::unique_ptr<StoredProcDB> TransactionDB_DBX::newStoredProc() {
    return std::make_unique<StoredProcDB_DBX>(*this, false);
}
sql::Database& TransactionDB_DBX::libDatabase() { return connection_->database(); }

TransactionDB_MLT::TransactionDB_MLT(SQLConnection& c) : TransactionDB_DBX(c) {}

TransactionDB_MLT::~TransactionDB_MLT() {
    try {
        // Leaving scope normally commits the work and unwinding rolls it back. Errors stop here
        // because a destructor must not throw.
        if (unwinding())
            rollback();
        else
            commit();
    } catch (...) {
    }
}

bool TransactionDB_MLT::isActive() const { return connection_->connected() && tx_ && tx_->isActive(); }

void TransactionDB_MLT::startTransaction() {
    // A second start is an error here, whereas SGL joins the running transaction.
    if (isActive())
        throw VKException("Transakcja jest już aktywna!", "source\\db\\dbx\\transaction_db_dbx_mlt",
                          "TransactionDB_MLT::startTransaction", 0);
    libTransaction().start();
}

sql::Transaction& TransactionDB_MLT::libTransaction() {
    if (!tx_) tx_ = std::make_unique<sql::Transaction>(connection_->database());
    return *tx_;
}

void TransactionDB_MLT::commit() {
    if (tx_ && tx_->isActive()) tx_->commit();
}

void TransactionDB_MLT::rollback() {
    if (tx_ && tx_->isActive()) tx_->rollback();
}

TransactionDB_SGL::TransactionDB_SGL(SQLConnection& c) : TransactionDB_DBX(c) {}

TransactionDB_SGL::~TransactionDB_SGL() {
    try {
        if (unwinding())
            rollback();
        else
            commit();
    } catch (...) {
    }
}

bool TransactionDB_SGL::isActive() const { return connection_->inTransaction(); }

void TransactionDB_SGL::startTransaction() {
    // Joining leaves startedHere_ false, so this handle cannot end a transaction that another one
    // began.
    if (connection_->inTransaction()) return;
    connection_->startTransaction();
    startedHere_ = true;
}

void TransactionDB_SGL::commit() {
    // Only the starter ends the transaction: if A starts it and B joins, B's commit does nothing
    // and A's commit ends the work of both.
    bool mine = startedHere_;
    startedHere_ = false;
    if (connection_->inTransaction() && mine) connection_->commit();
}

void TransactionDB_SGL::rollback() {
    bool mine = startedHere_;
    startedHere_ = false;
    if (connection_->inTransaction() && mine) connection_->rollback();
}

sql::Transaction& TransactionDB_SGL::libTransaction() { return connection_->sharedTransaction(); }

}  // namespace mng
