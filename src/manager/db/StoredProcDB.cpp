/*
 * Passes the calls of a stored procedure handle on to the library implementation it owns, which
 * comes from the application connection or from the caller. Each forwarded call first checks that
 * there is an implementation and raises EDatabaseError if not.
 */
#include "manager/db/StoredProcDB.h"

#include "core/Exception.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"

namespace mng {

namespace {
[[noreturn]] void noProcImplementation() {
    throw core::EDatabaseError("Procedura wbudowana nie ma implementacji biblioteki");
}
}  // namespace

StoredProcDB::StoredProcDB() {
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    if (!man) throw core::EDatabaseError("Połączenie z bazą danych nie zostało zainicjowane");
    impl_ = man->createStoredProc();
}

// A null pointer is refused at once, so a handle built this way has an implementation from the
// start.
StoredProcDB::StoredProcDB(std::unique_ptr<StoredProcDB> implementation) : impl_(std::move(implementation)) {
    if (!impl_) noProcImplementation();
}

StoredProcDB::~StoredProcDB() = default;

// The macro fits void methods as well, since returning a void expression is allowed.
#define FORWARD(call)                   \
    if (!impl_) noProcImplementation(); \
    return impl_->call

void StoredProcDB::startTransaction() { FORWARD(startTransaction()); }
void StoredProcDB::commit() { FORWARD(commit()); }
void StoredProcDB::rollback() { FORWARD(rollback()); }
bool StoredProcDB::inTransaction() const { FORWARD(inTransaction()); }
void StoredProcDB::setProcName(const std::string& name) { FORWARD(setProcName(name)); }
std::string StoredProcDB::procName() const { FORWARD(procName()); }
data::Param& StoredProcDB::paramByName(const std::string& name) { FORWARD(paramByName(name)); }
data::Params& StoredProcDB::params() { FORWARD(params()); }
void StoredProcDB::prepare() { FORWARD(prepare()); }
void StoredProcDB::execute() { FORWARD(execute()); }

#undef FORWARD

// Takes no parameter values, so it suits procedures whose inputs need not be set between prepare
// and execute.
void StoredProcDB::run(StoredProcDB& proc, const std::string& name) {
    proc.setProcName(name);
    proc.prepare();
    proc.execute();
}

#undef FORWARD

}  // namespace mng
