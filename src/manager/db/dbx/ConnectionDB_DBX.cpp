/*
 * Opens a database link through an SQLConnection component and hands out the transactions, queries
 * and stored procedures that run on it. open() turns the link into LinkSettings, lets
 * ConnectionSetter write the component's settings, and only then opens it. The server kind noted
 * there later decides which transaction class is created. The component is either owned or
 * adopted, and owned_ tells which.
 */
#include "manager/db/dbx/ConnectionDB_DBX.h"

#include "core/Text.h"
#include "manager/db/DbErrors.h"
#include "manager/db/LibQuery.h"
#include "manager/db/LinkSettings.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/dbx/ConnectionSetter.h"
#include "manager/db/dbx/QueryDB_DBX.h"
#include "manager/db/dbx/SQLConnection.h"
#include "manager/db/dbx/StoredProcDB_DBX.h"
#include "manager/db/dbx/TransactionDB_DBX.h"

namespace mng {

namespace {
int g_dbxConnectionCount = 0;
const char* const kConnectionDBDBXSource = "source\\db\\dbx\\connection_db_dbx";
}  // namespace

ConnectionDB_DBX::ConnectionDB_DBX() : owned_(std::make_unique<SQLConnection>()) {
    component_ = owned_.get();
    component_->Name = "mng_connection_dbx" + std::to_string(++g_dbxConnectionCount);
    // Starts as false; ConnectionSetter::applyLinkValues turns it on for a link without a
    // password.
    component_->LoginPrompt = false;
    component_->LoadParamsOnConnect = false;
}

// owned_ stays null, so the destructor leaves the component alone; it must outlive this object.
ConnectionDB_DBX::ConnectionDB_DBX(SQLConnection& adopted) : component_(&adopted) {}

ConnectionDB_DBX::~ConnectionDB_DBX() = default;

void ConnectionDB_DBX::open(const ConnectionInfo& info) {
    if (component_->connected()) component_->close();
    LinkSettings link = LinkSettings::from(info);
    dbKind_ = link.kind;
    ConnectionSetter setter(link);
    // An owned component starts from a fresh list, so nothing from an earlier link remains. An
    // adopted one keeps its entries, and apply() only merges into them.
    if (owned_) setter.writeDefaultParams(*component_);
    setter.apply(*component_);
    if (const auto* p = link.firstParam("saveParameters"); p && core::SameText(p->value, "true")) {
        try {
            // The list is saved for diagnosis: no password reaches the file.
            component_->Params.maskedSecrets().saveToFile("ConnectionParams.ini");
        } catch (...) {
        }
    }
    component_->open();
}

void ConnectionDB_DBX::close() { component_->close(); }
bool ConnectionDB_DBX::isConnected() const { return component_->connected(); }

NativeConnection ConnectionDB_DBX::nativeConnection() {
    NativeConnection n;
    n.dbx = component_;
    return n;
}

// Accepts only a LibQuery of library type 1; a null data set also ends in the exception, with an
// empty name.
void ConnectionDB_DBX::setConnectionFor(data::DataSet* dataSet) {
    auto* q = dynamic_cast<LibQuery*>(dataSet);
    if (!q || q->libType() != 1)
        throw VKEUnknownDataSet(dataSet ? dataSet->Name() : std::string(), kConnectionDBDBXSource,
                                "ConnectionDB_DBX::setConnectionFor", 182);
    q->setDatabase(component_->database());
}

std::unique_ptr<TransactionDB> ConnectionDB_DBX::newTransaction() {
    // Kind 2 is the one ConnectionSetter treats as Oracle. Before open() the kind is 0, which
    // takes the other branch.
    if (dbKind_ == 2) return std::make_unique<TransactionDB_SGL>(*component_);
    return std::make_unique<TransactionDB_MLT>(*component_);
}

std::unique_ptr<TransactionDB> ConnectionDB_DBX::createTransaction(IBTransaction*) {
    throw VKEConnectionDB("ConnectionDB_DBX::createTransaction: brak klasy do obsługi transakcji wywiedzionej z TObject",
                          kConnectionDBDBXSource, "ConnectionDB_DBX::createTransaction", 195);
}

// Every call creates a new transaction, so two queries never start out sharing one. After
// release() this method no longer owns it.
std::unique_ptr<QueryDB> ConnectionDB_DBX::newQuery() {
    auto tx = newTransaction();
    return std::make_unique<QueryDB_DBX>(*tx.release(), true);
}

std::unique_ptr<StoredProcDB> ConnectionDB_DBX::newStoredProc() {
    auto tx = newTransaction();
    return std::make_unique<StoredProcDB_DBX>(*tx.release(), true);
}

std::unique_ptr<ConnectionDB> ConnectionDB_DBX::Factory::create() { return std::make_unique<ConnectionDB_DBX>(); }

// Without a dbx component the answer is null, not an exception.
std::unique_ptr<ConnectionDB> ConnectionDB_DBX::Factory::adopt(NativeConnection c) {
    if (!c.dbx) return nullptr;
    return std::make_unique<ConnectionDB_DBX>(*c.dbx);
}

void registerConnectionDBX(ConnectionFactories& registry) {
    // The key equals ConnectionDB_DBX::libType(); keep the two in step.
    registry.registerFactory(1, std::make_unique<ConnectionDB_DBX::Factory>());
}

}  // namespace mng
