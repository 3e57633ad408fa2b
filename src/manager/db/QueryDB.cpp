/*
 * Forwards the calls of a query handle to the library implementation it owns, and adds combined
 * steps built on them, such as setting a statement and opening it at once. The implementation
 * comes from the application connection, from a caller's transaction, or ready-made from the
 * caller, and lives as long as the handle. A handle without one raises EDatabaseError instead of
 * following a null pointer. The dump functions at the end turn a statement and its parameters into
 * a text file.
 */
#include "manager/db/QueryDB.h"


#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Query.h"
#include "manager/db/TransactionDB.h"

namespace mng {

namespace {
// The manager has no connection until the application sets one up, so a query created too early
// ends in a readable database error.
ConnectionMan& applicationConnection() {
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    if (!man) throw core::EDatabaseError("Połączenie z bazą danych nie zostało zainicjowane");
    return *man;
}
[[noreturn]] void noQueryImplementation() { throw core::EDatabaseError("Zapytanie nie ma implementacji biblioteki"); }
}  // namespace

QueryDB::QueryDB() : impl_(applicationConnection().createQuery()) {}

QueryDB::QueryDB(const std::string& sqlText, data::DataSource* ds)
    : impl_(applicationConnection().getConnection()->createQueryFor(sqlText, ds)) {}

// setQuery goes through impl_, so the initializer list has to fill it before the body runs.
QueryDB::QueryDB(const Query& query, data::DataSource* ds) : impl_(applicationConnection().createQuery()) {
    setQuery(query, ds);
}

QueryDB::QueryDB(TransactionDB& transaction, const std::string& sqlText, data::DataSource* ds)
    : impl_(transaction.newQuery(sqlText, ds)) {}

// A null implementation is refused at creation, so the mistake shows here and not at the first
// call.
QueryDB::QueryDB(std::unique_ptr<QueryDB> implementation) : impl_(std::move(implementation)) {
    if (!impl_) noQueryImplementation();
}

QueryDB::~QueryDB() = default;

// Returning a void expression is legal, so one macro serves the void methods too. It expands to
// two statements and therefore has to be the whole body of a method.
#define FORWARD(call)                    \
    if (!impl_) noQueryImplementation(); \
    return impl_->call

void QueryDB::startTransaction() { FORWARD(startTransaction()); }
void QueryDB::commit() { FORWARD(commit()); }
void QueryDB::rollback() { FORWARD(rollback()); }
bool QueryDB::inTransaction() const { FORWARD(inTransaction()); }
TransactionDB* QueryDB::transactionDB() { FORWARD(transactionDB()); }
bool QueryDB::isActive() const { FORWARD(isActive()); }
bool QueryDB::isEmpty() const { FORWARD(isEmpty()); }
bool QueryDB::isBof() const { FORWARD(isBof()); }
bool QueryDB::isEof() const { FORWARD(isEof()); }
std::string QueryDB::name() const { FORWARD(name()); }
std::string QueryDB::sqlText() const { FORWARD(sqlText()); }
// Written out because of its second step: a data source also turns parameter checking on, while a
// null one leaves the check setting as it was.
void QueryDB::setDataSource(data::DataSource* ds) {
    if (!impl_) noQueryImplementation();
    impl_->setDataSource(ds);
    if (ds) impl_->setParamCheck(true);
}
void QueryDB::setSQL(const std::string& sqlText, data::DataSource* ds) { FORWARD(setSQL(sqlText, ds)); }
void QueryDB::prepare() { FORWARD(prepare()); }
void QueryDB::setParamCheck(bool check) { FORWARD(setParamCheck(check)); }
data::Param& QueryDB::paramByName(const std::string& name) { FORWARD(paramByName(name)); }
data::Field& QueryDB::fieldByName(const std::string& name) { FORWARD(fieldByName(name)); }
data::Field* QueryDB::findField(const std::string& name) { FORWARD(findField(name)); }
data::Params& QueryDB::params() { FORWARD(params()); }
data::DataSet& QueryDB::dataSet() { FORWARD(dataSet()); }
void QueryDB::open() { FORWARD(open()); }
void QueryDB::close() { FORWARD(close()); }
void QueryDB::execute() { FORWARD(execute()); }
bool QueryDB::first() { FORWARD(first()); }
bool QueryDB::next() { FORWARD(next()); }

#undef FORWARD

// The text goes in first, because the values are then copied into the parameter list that belongs
// to the new statement.
void QueryDB::setQuery(const Query& query, data::DataSource* ds) {
    setSQL(query.getSQL(false), ds);
    query.assignParamsTo(params());
}

void QueryDB::execSQL(const std::string& sqlText) {
    setSQL(sqlText, nullptr);
    execute();
}

void QueryDB::openSQL(const std::string& sqlText, data::DataSource* ds) {
    setSQL(sqlText, ds);
    open();
}

void QueryDB::openQuery(const Query& query, data::DataSource* ds) {
    setQuery(query, ds);
    open();
}

// If open raises, the object was never completed and its destructor does not run, so no close
// follows.
QueryMan::QueryMan(QueryDB& query) : query_(&query) { query_->open(); }

// An exception leaving a destructor would end the program, so a failed close is dropped here. Call
// close() directly to learn of the failure.
QueryMan::~QueryMan() {
    try {
        close();
    } catch (...) {
    }
}

void QueryMan::close() {
    if (closed_) return;
    // Set before the call, so a close that raises is not tried again by the destructor.
    closed_ = true;
    query_->close();
}

void dumpQuery(QueryDB& query, const std::string& fileName) {
    dumpSQL(query.sqlText(), query.params(), fileName);
}

namespace {

// The statement, then a blank line and one line per parameter: NAME='value' (NAME=NULL), or
// the name alone without values.
void writeDump(const std::string& sql, const data::Params& ps, const std::string& fileName, bool withValues) {
    // With the text "SELECT A FROM B WHERE C = :C" and C holding 5, the file gets the statement,
    // an empty line and C='5'. Without parameters it ends after the statement.
    std::string text = sql + "\r\n";
    if (ps.Count() > 0) {
        text += "\r\n";
        for (int i = 0; i < ps.Count(); ++i) {
            const data::Param& p = ps.Items(i);
            text += p.Name();
            if (!withValues) {
                text += "\r\n";
                continue;
            }
            text += '=';
            if (p.IsNull()) {
                text += "NULL";
            } else {
                text += '\'';
                text += p.Value().toString();
                text += '\'';
            }
            text += "\r\n";
        }
    }
    // The text is built as a whole and converted once, just before the file is written.
    core::writeFileBytes(fileName, core::toCp1250(text));
}

}  // namespace

void QueryDB::dumpToFile(QueryDB& query, const std::string& fileName, bool withValues) {
    writeDump(query.sqlText(), query.params(), fileName, withValues);
}

void dumpSQL(const std::string& sql, const data::Params& ps, const std::string& fileName) {
    writeDump(sql, ps, fileName, true);
}

#undef FORWARD

}  // namespace mng
