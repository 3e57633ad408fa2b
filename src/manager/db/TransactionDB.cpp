/*
 * Passes each call on a handle to the implementation that the connection manager creates in the
 * default constructor. Starting a transaction, making queries or procedures and reaching the
 * library objects raise EDatabaseError when there is no implementation; commit and rollback then
 * do nothing, isActive is false and libType is 0.
 */
#include "manager/db/TransactionDB.h"

#include <exception>

#include "core/Exception.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"

namespace mng {

namespace {
[[noreturn]] void noTransactionImplementation() {
    throw core::EDatabaseError("Obiekt transakcji nie ma implementacji biblioteki");
}
}  // namespace

TransactionDB::TransactionDB() : uncaught_(std::uncaught_exceptions()) {
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    if (!man) noTransactionImplementation();
    impl_ = man->createTransaction();
}

// Leaves impl_ null: a derived implementation does the work in its own overrides instead of
// forwarding it.
TransactionDB::TransactionDB(NoImpl) : uncaught_(std::uncaught_exceptions()) {}

TransactionDB::~TransactionDB() = default;

// Compares with the count taken at construction, not with zero: an object created while one
// exception already unwinds (count 1) reports true only once a second one starts (count 2).
bool TransactionDB::unwinding() const { return std::uncaught_exceptions() > uncaught_; }

bool TransactionDB::isActive() const { return impl_ && impl_->isActive(); }
void TransactionDB::startTransaction() {
    if (!impl_) noTransactionImplementation();
    impl_->startTransaction();
}
void TransactionDB::commit() {
    if (impl_) impl_->commit();
}
void TransactionDB::rollback() {
    if (impl_) impl_->rollback();
}
std::unique_ptr<QueryDB> TransactionDB::newQuery() {
    if (!impl_) noTransactionImplementation();
    return impl_->newQuery();
}
// The virtual newQuery() picks the query, so this overload works for handles and implementations
// alike.
std::unique_ptr<QueryDB> TransactionDB::newQuery(const std::string& sqlText, data::DataSource* ds) {
    auto q = newQuery();
    q->setSQL(sqlText, ds);
    return q;
}
std::unique_ptr<StoredProcDB> TransactionDB::newStoredProc() {
    if (!impl_) noTransactionImplementation();
    return impl_->newStoredProc();
}
std::unique_ptr<StoredProcDB> TransactionDB::newStoredProc(const std::string& name) {
    auto p = newStoredProc();
    p->setProcName(name);
    return p;
}
sql::Database& TransactionDB::libDatabase() {
    if (!impl_) noTransactionImplementation();
    return impl_->libDatabase();
}
sql::Transaction& TransactionDB::libTransaction() {
    if (!impl_) noTransactionImplementation();
    return impl_->libTransaction();
}
int TransactionDB::libType() const { return impl_ ? impl_->libType() : 0; }

}  // namespace mng
