/*
 * Runs a connection on an IBDatabase component, either built here or adopted from the caller.
 * Opening translates the link settings into component fields and parameters, then lets the
 * component attach. Transactions, queries and stored procedures are created on that same
 * component, so they share its attachment. The factory at the end makes this class available under
 * library number 2.
 */
#include "manager/db/ibx/ConnectionDB_IBX.h"

#include "core/Text.h"
#include "manager/db/DbErrors.h"
#include "manager/db/LibQuery.h"
#include "manager/db/LinkSettings.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/dbx/ConnectionSetter.h"
#include "manager/db/ibx/IBDatabase.h"
#include "manager/db/ibx/QueryDB_IBX.h"
#include "manager/db/ibx/StoredProcDB_IBX.h"
#include "manager/db/ibx/TransactionDB_IBX.h"

namespace mng {

namespace {
int g_ibxConnectionCount = 0;
const char* const kConnectionDBIBXSource = "source\\db\\ibx\\connection_db_ibx";
}  // namespace

ConnectionDB_IBX::ConnectionDB_IBX()
    : ownedDatabase_(std::make_unique<IBDatabase>()), ownedTransaction_(std::make_unique<IBTransaction>()) {
    const int n = ++g_ibxConnectionCount;
    database_ = ownedDatabase_.get();
    transaction_ = ownedTransaction_.get();
    database_->Name = "mng_connection_ibx" + std::to_string(n);
    database_->SQLDialect = 1;
    transaction_->Name = "mng_connection_trans_ibx" + std::to_string(n);
    // The link goes both ways: the database rolls back its default transaction on close, and the
    // transaction finds its driver database through DefaultDatabase.
    database_->DefaultTransaction = transaction_;
    transaction_->DefaultDatabase = database_;
    setListParam(database_->Params, "lc_ctype", "WIN1250");
    database_->LoginPrompt = false;
}

// The owned pointers stay empty, so the destructor neither closes nor frees an adopted component.
ConnectionDB_IBX::ConnectionDB_IBX(IBDatabase& adopted)
    : database_(&adopted), transaction_(adopted.DefaultTransaction) {}

ConnectionDB_IBX::~ConnectionDB_IBX() {
    if (ownedDatabase_) {
        try {
            ownedDatabase_->close();
        } catch (...) {
        }
        // The transaction is destroyed before the database, whose destructor calls close and looks
        // at DefaultTransaction again. Without this reset it would follow a dangling pointer.
        ownedDatabase_->DefaultTransaction = nullptr;
    }
    ownedTransaction_.reset();
    ownedDatabase_.reset();
}

void ConnectionDB_IBX::setParam(ParamList& list, const std::string& name, const std::string& value, bool force) {
    ConnectionSetter::setParam(list, name, value, force);
}

void ConnectionDB_IBX::open(const ConnectionInfo& info) {
    // An open connection is closed first, so the new settings take effect with a fresh attachment.
    if (database_->connected()) database_->close();
    LinkSettings link = LinkSettings::from(info);
    database_->DatabaseName = link.alias;
    database_->Oracle = link.kind == 2;
    setParam(database_->Params, "User_Name", link.user, true);
    setParam(database_->Params, "Password", link.password, true);
    // An empty character set keeps the lc_ctype already listed, which is WIN1250 on the first open
    // of a database built here.
    if (!link.serverCharSet.empty()) setParam(database_->Params, "lc_ctype", link.serverCharSet, true);
    if (!link.dialect.empty()) {
        int d = 0;
        try {
            std::size_t used = 0;
            d = std::stoi(link.dialect, &used);
            // The whole text must be a number: stoi reads "3x" as 3 but uses one of two
            // characters, so d becomes 0. Zero, like 4, fails the range test below and leaves the
            // dialect unchanged.
            if (used != link.dialect.size()) d = 0;
        } catch (...) {
            d = 0;
        }
        if (d >= 1 && d <= 3) database_->SQLDialect = d;
    }
    // This can only turn the prompt on, when the link has no password; a prompt already on stays
    // on.
    if (!database_->LoginPrompt) database_->LoginPrompt = link.password.empty();
    // Entries marked 0 or 2 apply to this library, and one marked 1 is skipped. They follow the
    // link's own values so that they can be laid over them.
    for (const auto& p : link.params)
        if (p.libType == 0 || p.libType == 2) setParam(database_->Params, p.key, p.value, p.force);
    // Saving is optional, so a failed write does not stop the open.
    if (const auto* p = link.firstParam("saveParameters"); p && core::SameText(p->value, "true")) {
        try {
            // The list is saved for diagnosis: no password reaches the file.
            database_->Params.maskedSecrets().saveToFile("ConnectionParams.ini");
        } catch (...) {
        }
    }
    database_->open();
}

void ConnectionDB_IBX::close() { database_->close(); }
bool ConnectionDB_IBX::isConnected() const { return database_->connected(); }

NativeConnection ConnectionDB_IBX::nativeConnection() {
    NativeConnection n;
    n.ibx = database_;
    return n;
}

void ConnectionDB_IBX::setConnectionFor(data::DataSet* dataSet) {
    auto* q = dynamic_cast<LibQuery*>(dataSet);
    // A null data set, one that is not a LibQuery and one of another library all end here; null is
    // reported with an empty name.
    if (!q || q->libType() != 2)
        throw VKEUnknownDataSet(dataSet ? dataSet->Name() : std::string(), kConnectionDBIBXSource,
                                "ConnectionDB_IBX::setConnectionFor", 219);
    q->setDatabase(database_->database());
}

std::unique_ptr<TransactionDB> ConnectionDB_IBX::newTransaction() {
    return std::make_unique<TransactionDB_IBX>(*database_);
}

std::unique_ptr<TransactionDB> ConnectionDB_IBX::createTransaction(IBTransaction* t) {
    if (!t)
        throw VKEConnectionDB("ConnectionDB_IBX::createTransaction: przekazany obiekt nie jest typu TIBTransaction",
                              kConnectionDBIBXSource, "ConnectionDB_IBX::createTransaction", 236);
    return std::make_unique<TransactionDB_IBX>(*database_, *t);
}

std::unique_ptr<QueryDB> ConnectionDB_IBX::newQuery() {
    auto tx = newTransaction();
    // The query gets a transaction to itself and, through the true flag, becomes its owner.
    // TransactionDB_IBX::newQuery passes false instead, because there the statement only borrows.
    return std::make_unique<QueryDB_IBX>(*tx.release(), true);
}

std::unique_ptr<StoredProcDB> ConnectionDB_IBX::newStoredProc() {
    auto tx = newTransaction();
    return std::make_unique<StoredProcDB_IBX>(*tx.release(), true);
}

std::unique_ptr<ConnectionDB> ConnectionDB_IBX::Factory::create() { return std::make_unique<ConnectionDB_IBX>(); }

std::unique_ptr<ConnectionDB> ConnectionDB_IBX::Factory::adopt(NativeConnection c) {
    // Without an IBX component there is nothing to adopt, and the caller gets null.
    if (!c.ibx) return nullptr;
    return std::make_unique<ConnectionDB_IBX>(*c.ibx);
}

void registerConnectionIBX(ConnectionFactories& registry) {
    registry.registerFactory(2, std::make_unique<ConnectionDB_IBX::Factory>());
}

}  // namespace mng
