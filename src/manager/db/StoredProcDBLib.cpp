/*
 * Calls a stored procedure through a library component and moves values between it and the
 * parameter list that callers see. Preparing creates the component and rebuilds the list from the
 * declared parameters; execute copies the inputs in, runs the procedure and copies the outputs
 * back. Server work runs under a TransactionMan guard, and failures become VKEDatabase carrying
 * the procedure name.
 */
#include "manager/db/StoredProcDBLib.h"

#include "core/Exception.h"
#include "manager/config/VKException.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "sql/StoredProc.h"

namespace mng {

StoredProcDBLib::StoredProcDBLib(const Names& names, int number, TransactionDB& transaction, bool ownsTransaction)
    : StoredProcDB(NoImpl{}),
      names_(names),
      name_(names.componentPrefix + std::to_string(number)),
      transaction_(&transaction) {
    if (ownsTransaction) owned_.reset(&transaction);
}

// The component was created on the transaction's library objects, so it is released before the
// transaction.
StoredProcDBLib::~StoredProcDBLib() {
    proc_.reset();
    owned_.reset();
}

// Valid only inside a catch block, because the bare throw needs a current exception to raise
// again.
void StoredProcDBLib::wrap(const char* operation, const char* title, const char* unknownTitle, int line) {
    const std::string function = std::string(names_.className) + "::" + operation;
    try {
        throw;
    } catch (const core::Exception& e) {
        throw VKEDatabase(title, names_.source, function, line, e, procName_);
    } catch (...) {
        throw VKEDatabase(unknownTitle, names_.source, function, line, procName_);
    }
}

void StoredProcDBLib::startTransaction() { transaction_->startTransaction(); }
void StoredProcDBLib::commit() { transaction_->commit(); }
void StoredProcDBLib::rollback() { transaction_->rollback(); }
bool StoredProcDBLib::inTransaction() const { return transaction_->isActive(); }

data::Param& StoredProcDBLib::paramByName(const std::string& name) { return params_.ParamByName(name); }

// Reads the procedure's declared parameters; values of names that stay are kept.
void StoredProcDBLib::prepareComponent() {
    // A fresh component each time, so it is tied to the library objects the transaction holds now.
    proc_ = std::make_unique<sql::StoredProc>(transaction_->libDatabase(), transaction_->libTransaction());
    proc_->prepare(procName_);
    std::vector<std::string> names;
    for (const auto& p : proc_->declaredParams()) names.push_back(p.name);
    params_.SetNames(names);
}

void StoredProcDBLib::setProcName(const std::string& name) {
    // Another procedure must not inherit the old component or its values; setting the same name
    // again keeps both.
    if (name != procName_) {
        proc_.reset();
        params_.Clear();
    }
    procName_ = name;
    // Without this flag the parameter list stays empty after a change of name until prepare or
    // execute fills it.
    if (!names_.readsParamsOnName) return;
    try {
        TransactionMan<StoredProcDB> guard(*this, 'D');
        prepareComponent();
        guard.commit();
    } catch (...) {
        wrap("setProcName", "Błąd podczas pobierania prametrów procedury wbudowanej",
             "Nieznany rodzaj błędu podczas pobierania prametrów procedury wbudowanej", __LINE__);
    }
}

void StoredProcDBLib::prepare() {
    try {
        TransactionMan<StoredProcDB> guard(*this, 'D');
        prepareComponent();
        guard.commit();
    } catch (...) {
        wrap("prepare", "Błąd podczas przygotowywania procedury wbudowanej do wywołania",
             "Nieznany rodzaj błędu podczas przygotowywania procedury wbudowanej do wywołania", __LINE__);
    }
}

void StoredProcDBLib::execute() {
    try {
        TransactionMan<StoredProcDB> guard(*this, 'D');
        // Covers a call without prepare, where a changed name has left no component.
        if (!proc_) prepareComponent();
        for (const auto& d : proc_->declaredParams()) {
            if (d.output) continue;
            const data::Param* p = params_.FindParam(d.name);
            // A declared input missing from the list is passed as an empty Variant, so the
            // component gets a value for each input.
            proc_->setParam(d.name, p ? p->Value() : core::Variant());
        }
        proc_->execute();
        // Outputs are read back before the commit, while the call's transaction is still open.
        for (const auto& d : proc_->declaredParams())
            if (d.output)
                if (data::Param* p = params_.FindParam(d.name)) p->SetValue(proc_->output(d.name));
        guard.commit();
    } catch (...) {
        wrap("execute", "Błąd podczas wykonywania procedury wbudowanej",
             "Nieznany rodzaj błędu podczas wykonywania procedury wbudowanej", __LINE__);
    }
}

}  // namespace mng
