/*
 * Runs one statement on a library dataset inside a transaction object that the query either owns
 * or shares. The calls prepare, open and execute take the same path: a TransactionMan guard is
 * made, the dataset is bound to the transaction's library objects, the work is done and the guard
 * is committed. An exception on the way is rethrown as VKEDatabase with the SQL text. In addition,
 * open notes whether the transaction was idle, and close uses the note to commit what open began.
 */
#include "manager/db/QueryDBLib.h"

#include "core/Exception.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/LibQuery.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"

namespace mng {

// transaction_ is used for the calls in both cases; owned_ only decides who deletes the object.
QueryDBLib::QueryDBLib(const Names& names, int number, TransactionDB& transaction, bool ownsTransaction)
    : QueryDB(NoImpl{}), names_(names), transaction_(&transaction) {
    if (ownsTransaction) owned_.reset(&transaction);
    dataset_ = std::make_unique<LibQuery>(names.libType, names.componentPrefix + std::to_string(number));
}

// The dataset has to go before the transaction whose library objects it points to. The members'
// own destruction order would be the reverse, so the resets are explicit.
QueryDBLib::~QueryDBLib() {
    try {
        close();
    } catch (...) {
    }
    dataset_.reset();
    owned_.reset();  // commits what is still open (rolls back while unwinding)
}

// Run before each prepare, open and execute, so the dataset follows the objects the transaction
// holds at that moment; a binding that is already right is left alone.
void QueryDBLib::bind() {
    sql::Database* db = &transaction_->libDatabase();
    if (dataset_->GetDatabase() != db) dataset_->SetDatabase(db);
    sql::Transaction* tr = &transaction_->libTransaction();
    if (dataset_->GetTransaction() != tr) dataset_->SetTransaction(tr);
}

// Call it only inside a catch block: the bare throw raises the current exception again to sort it
// by type, and without one the program would end.
void QueryDBLib::wrap(const char* operation, const char* title, const char* unknownTitle, int line) {
    const std::string function = std::string(names_.className) + "::" + operation;
    try {
        throw;
    } catch (const core::Exception& e) {
        throw VKEDatabase(title, names_.source, function, line, e, sqlText());
    } catch (...) {
        throw VKEDatabase(unknownTitle, names_.source, function, line, sqlText());
    }
}

void QueryDBLib::startTransaction() { transaction_->startTransaction(); }
void QueryDBLib::commit() { transaction_->commit(); }
void QueryDBLib::rollback() { transaction_->rollback(); }
bool QueryDBLib::inTransaction() const { return transaction_->isActive(); }
bool QueryDBLib::isActive() const { return dataset_->Active(); }
bool QueryDBLib::isEmpty() const { return dataset_->IsEmpty(); }
bool QueryDBLib::isBof() const { return dataset_->Bof(); }
bool QueryDBLib::isEof() const { return dataset_->Eof(); }
std::string QueryDBLib::name() const { return dataset_->Name(); }
std::string QueryDBLib::sqlText() const { return dataset_->SQL(); }
void QueryDBLib::setDataSource(data::DataSource* ds) { dataset_->SetDataSource(ds); }
void QueryDBLib::setParamCheck(bool check) { dataset_->SetParamCheck(check); }
data::Param& QueryDBLib::paramByName(const std::string& name) { return dataset_->ParamByName(name); }
data::Field& QueryDBLib::fieldByName(const std::string& name) { return dataset_->FieldByName(name); }
data::Field* QueryDBLib::findField(const std::string& name) { return dataset_->FindField(name); }
data::Params& QueryDBLib::params() { return dataset_->Params(); }
data::DataSet& QueryDBLib::dataSet() { return *dataset_; }

// Closing first releases the old cursor, and commits a transaction that open began, before the
// text changes. A null ds detaches the former source.
void QueryDBLib::setSQL(const std::string& sqlText, data::DataSource* ds) {
    close();
    dataset_->SetDataSource(ds);
    dataset_->SetSQL(sqlText);
}

void QueryDBLib::prepare() {
    try {
        TransactionMan<QueryDB> guard(*this, 'D');
        bind();
        dataset_->Prepare();
        guard.commit();
    } catch (...) {
        wrap("prepare", "Błąd podczas przygotowywania zapytania do wykonania",
             "Nieznany rodzaj błędu podczas przygotowywania zapytania do wykonania", __LINE__);
    }
}

void QueryDBLib::open() {
    if (dataset_->Active()) return;
    // Asked before the guard exists, since the guard may start the transaction. If the caller's
    // transaction is already active the flag is false, and close leaves the commit to the caller.
    startedByOpen_ = !transaction_->isActive();
    try {
        TransactionMan<QueryDB> guard(*this, 'S');
        bind();
        dataset_->Open();
        guard.commit();
    } catch (...) {
        wrap("open", "Błąd podczas otwierania zapytania", "Nieznany rodzaj błędu podczas otwierania zapytania", __LINE__);
    }
}

void QueryDBLib::close() {
    if (dataset_->Active()) {
        dataset_->Close();
        dataset_->UnPrepare();
    }
    if (startedByOpen_) {
        // Cleared before the commit, so a commit that raises is not repeated by a later close or
        // by the destructor.
        startedByOpen_ = false;
        transaction_->commit();
    }
}

void QueryDBLib::execute() {
    try {
        TransactionMan<QueryDB> guard(*this, 'D');
        bind();
        dataset_->ExecSQL();
        guard.commit();
    } catch (...) {
        wrap("execute", "Błąd podczas wykonywania zapytania", "Nieznany rodzaj błędu podczas wykonywania zapytania",
             __LINE__);
    }
}

// The result tells whether the cursor stands on a row, so an empty result gives false.
bool QueryDBLib::first() {
    if (dataset_->Active()) dataset_->First();
    return !dataset_->Eof();
}

bool QueryDBLib::next() {
    if (dataset_->Active()) dataset_->Next();
    return !dataset_->Eof();
}

}  // namespace mng
