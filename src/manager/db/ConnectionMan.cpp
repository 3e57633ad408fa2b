/*
 * Keeps one database connection and tells a list of observers about every step of its life. A link
 * is stored first, then connect() opens it, reads the engine version and, when a probe is pending,
 * works out which column types the driver reports, before afterConnect goes out. The three logins
 * differ in how they find the operator but all end in finishLogin(), the one place that stores a
 * newly logged operator and sends afterLogin. Connection, link, user and observers live in
 * ConnectionManImpl; the hooks for dialogs and account checks are shared by all managers.
 */
#include "manager/db/ConnectionMan.h"

#include <algorithm>
#include <vector>

#include "core/Variant.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SysID.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionObserver.h"
#include "manager/db/ConnectionObserverLog.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/User.h"
#include "manager/db/UserReader.h"

namespace mng {

using data::FieldType;

struct ConnectionManImpl {
    std::unique_ptr<ConnectionDB> connection;
    ConnectionInfo link;
    User user;
    std::string serverVersion;
    std::vector<ConnectionObserver*> observers;

    // The body runs before the members are destroyed, so observers are deleted while the
    // connection object still exists.
    ~ConnectionManImpl() {
        for (auto* o : observers) delete o;
        observers.clear();
    }
    // Calls f for the observers in the order they were added. An observer added during a
    // notification is first told at the next one. An exception from one observer skips the rest
    // and reaches the caller, so a throwing beforeConnect stops the connection from being opened.
    template <class F>
    void notify(F f) {
        // A copy: an observer may change the list while being told.
        auto list = observers;
        for (auto* o : list) f(*o);
    }
};

namespace {
// One set for the whole process. The pointers are null until setUserServices() runs, so each use
// tests for null first.
ConnectionMan::UserServices g_userServices;

// Indexed by FieldKind, so the order must follow that enum. FLD_TIMESTAMP stands twice because
// fkDateTime (3) and fkTimeStamp (4) are both read from the same column; fkNone (11) has no
// column.
const char* const kProbeColumns[11] = {"FLD_INTEGER", "FLD_SMALLINT", "FLD_DATE", "FLD_TIMESTAMP",
                                       "FLD_TIMESTAMP", "FLD_NUMERIC_SMALL", "FLD_NUMERIC",
                                       "FLD_FIXEDCHAR", "FLD_STRING", "FLD_MEMO", "FLD_BLOB"};
// The type each library reports for a column of the driver's type: dbExpress reports
// date and time columns as SQL time stamps and scaled numbers as FMT BCD; both report a
// fixed character column as a string.
FieldType libraryFieldType(int libType, FieldType t) {
    // The fixed character rule comes first because it holds for every library. With library 1 a
    // column of type ftBCD becomes ftFMTBcd and ftDate becomes ftTimeStamp; with library 2 ftDate
    // becomes ftDateTime and ftBCD stays as it is.
    if (t == FieldType::ftFixedChar) return FieldType::ftString;
    if (libType == 1) {
        if (t == FieldType::ftDate || t == FieldType::ftDateTime) return FieldType::ftTimeStamp;
        if (t == FieldType::ftBCD || t == FieldType::ftFloat) return FieldType::ftFMTBcd;
    } else if (libType == 2) {
        if (t == FieldType::ftDate) return FieldType::ftDateTime;
    }
    return t;
}

}  // namespace

// Replaces the whole set: a pointer left null in services removes a hook installed earlier.
void ConnectionMan::setUserServices(const UserServices& services) { g_userServices = services; }

ConnectionMan::ConnectionMan(int libType) : impl_(std::make_unique<ConnectionManImpl>()) {
    impl_->connection = ConnectionDB::create(libType);
    // Gives fieldType() usable answers before the first connection; the probe in connect()
    // replaces them.
    fixedFieldTypes();
}

ConnectionMan::~ConnectionMan() {
    // Nothing may leave a destructor, so exceptions are caught here. When disconnect() throws,
    // onDestroyed is not sent. Otherwise each observer has its own try block, so one that fails
    // does not keep the others from being told.
    bool ok = true;
    if (isConnected()) {
        try {
            disconnect();
        } catch (...) {
            ok = false;
        }
    }
    if (ok) {
        impl_->notify([this](ConnectionObserver& o) {
            try {
                o.onDestroyed(*this);
            } catch (...) {
            }
        });
    }
}

void ConnectionMan::connectTo(const ConnectionInfo& info) {
    impl_->link = info;
    connect();
}

// If open() throws, neither the probe nor afterConnect runs, and the caller gets the exception.
void ConnectionMan::connect() {
    impl_->notify([this](ConnectionObserver& o) { o.beforeConnect(*this); });
    impl_->connection->open(impl_->link);
    // The query uses Firebird's rdb$ context, so links of kind 2, handled as Oracle elsewhere
    // here, skip it. A failure is swallowed: the version stays as it was and the connection
    // remains usable.
    if (impl_->connection->isConnected() && impl_->link.getKind() != 2) {
        try {
            auto q = impl_->connection->newQuery();
            q->setSQL("select rdb$get_context('SYSTEM','ENGINE_VERSION') as serv_ver from rdb$database");
            q->open();
            impl_->serverVersion = q->fieldByName("SERV_VER").AsString();
            q->close();
        } catch (...) {
        }
    }
    // Must precede afterConnect, because observers may already set typed parameters there, as the
    // log observer does through setParamValue().
    if (probePending_) probeFieldTypes();
    impl_->notify([this](ConnectionObserver& o) { o.afterConnect(*this); });
}

// The logged user is left in place; only the server version is forgotten.
void ConnectionMan::disconnect() {
    impl_->notify([this](ConnectionObserver& o) { o.beforeDisconnect(*this); });
    impl_->connection->close();
    impl_->serverVersion.clear();
    impl_->notify([this](ConnectionObserver& o) { o.afterDisconnect(*this); });
}

bool ConnectionMan::isConnected() const { return impl_->connection->isConnected(); }

void ConnectionMan::setConnectionInfo(const ConnectionInfo& info) {
    // An open connection is closed under the old link and with the old user still set, so the
    // observers of the disconnect see the state that is ending. Only a different link asks for a
    // new probe, but the user is cleared even when the link is the same. The connection is
    // reopened only if it was open before.
    bool wasOpen = isConnected();
    if (wasOpen) disconnect();
    if (info != impl_->link) probePending_ = true;
    impl_->link = info;
    impl_->user.clear();
    if (wasOpen) connect();
}

ConnectionInfo ConnectionMan::getConnectionInfo() const { return impl_->link; }
ConnectionDB* ConnectionMan::getConnection() const { return impl_->connection.get(); }
int ConnectionMan::getLibType() const { return impl_->connection->libType(); }
std::string ConnectionMan::getServerVersion() const { return impl_->serverVersion; }

// Stores the new user before telling the observers, because they read it with getUser(). With
// operator 5 logged in, a login as 7 gives changed = true and a repeated login as 5 gives false. A
// refused login also sends afterLogin with false, keeps operator 5 and returns false.
bool ConnectionMan::finishLogin(const User& obtained) {
    bool changed = false;
    if (obtained.isValid()) {
        changed = obtained.getID() != impl_->user.getID();
        impl_->user = obtained;
    }
    impl_->notify([this, changed](ConnectionObserver& o) { o.afterLogin(*this, changed); });
    return obtained.isValid();
}

bool ConnectionMan::loginDialog(const std::string& owner, const std::string& systemName,
                                const std::string& version, const std::string& proposedUser) {
    impl_->notify([this](ConnectionObserver& o) { o.beforeLogin(*this); });
    User obtained;
    // Without an installed dialog obtained stays as constructed and goes through finishLogin() all
    // the same, so beforeLogin is still followed by afterLogin.
    if (g_userServices.loginDialog)
        g_userServices.loginDialog(*this, owner, systemName, version, proposedUser, obtained);
    return finishLogin(obtained);
}

bool ConnectionMan::login(const User& user) {
    impl_->notify([this](ConnectionObserver& o) { o.beforeLogin(*this); });
    User obtained = loginUser(*this, user.getName(), user.getPassword());
    // A locked, suspended or unknown account stays out, as in the login dialog.
    if (obtained.isValid()) {
        // An installed accountChecks replaces the isActive() test rather than adding to it, so the
        // hook has to judge the account status too. A refusal clears the user, which finishLogin()
        // then handles like a failed login.
        const bool allowed = g_userServices.accountChecks ? g_userServices.accountChecks(*this, obtained, user.getPassword())
                                                          : obtained.isActive();
        if (!allowed) obtained.clear();
    }
    return finishLogin(obtained);
}

bool ConnectionMan::loginSameOperator(const User& user) {
    impl_->notify([this](ConnectionObserver& o) { o.beforeLogin(*this); });
    // The password in user is the stored digest here, not the typed text, which is why loginUser()
    // is not used. The accountChecks hook is not called either; only isActive() decides.
    User obtained = readUser(*this, findUserByDigest(*getConnection(), user.getName(), user.getPassword()));
    if (obtained.isValid() && !obtained.isActive()) obtained.clear();
    return finishLogin(obtained);
}

bool ConnectionMan::isUserLogged() const { return impl_->user.isValid(); }
User ConnectionMan::getUser() const { return impl_->user; }

void ConnectionMan::refreshUser() {
    if (!impl_->user.isValid()) return;
    // Reads the operator again by id. If the read gives no valid user, the one already held stays,
    // so a refresh does not log anyone out.
    User u = readUser(*this, impl_->user.getID());
    if (u.isValid()) impl_->user = u;
}

bool ConnectionMan::changePassword(const std::string& owner, const std::string& systemName,
                                   const std::string& version) {
    if (!g_userServices.changePassword) return false;
    // The hook gets the stored user by reference, so it can change the logged operator in place.
    return g_userServices.changePassword(*this, impl_->user, owner, systemName, version);
}

bool ConnectionMan::hasRight(SysID system, const std::string& function) const {
    return impl_->user.hasRight(system.getID(), function);
}

FieldType ConnectionMan::fieldType(int kind) const {
    // Kinds outside 0 to 10 give ftUnknown, among them fkNone (11), so the array is never indexed
    // past its end.
    if (kind < 0 || kind > 10) return FieldType::ftUnknown;
    return fieldTypes_[static_cast<std::size_t>(kind)];
}

void ConnectionMan::setParamType(int kind, data::Param* param) const {
    // A bound parameter keeps the type it has. setParamValue() still gives it the new value in
    // that case.
    if (!param || param->Bound()) return;
    param->SetDataType(fieldType(kind));
}

void ConnectionMan::setParamValue(int kind, data::Param* param, const core::Variant& value) const {
    if (!param) return;
    setParamType(kind, param);
    param->SetValue(value);
}

// Fills the table by library and link kind when no probe result is available, in FieldKind order.
// Library 2 is tested first, so its row also serves Oracle links. For fkInteger, library 1 gives
// ftInteger on a Firebird link but ftFMTBcd on an Oracle one.
void ConnectionMan::fixedFieldTypes() {
    int lib = impl_->connection->libType();
    bool oracle = impl_->link.getKind() == 2;
    using F = FieldType;
    if (lib == 2)
        fieldTypes_ = {F::ftInteger, F::ftSmallint, F::ftDateTime, F::ftDateTime, F::ftDateTime, F::ftSmallint,
                       F::ftFloat,   F::ftString,   F::ftString,   F::ftMemo,     F::ftBlob};
    else if (oracle)
        fieldTypes_ = {F::ftFMTBcd,    F::ftFMTBcd, F::ftTimeStamp, F::ftTimeStamp, F::ftTimeStamp, F::ftBCD,
                       F::ftFMTBcd,    F::ftString, F::ftString,    F::ftMemo,      F::ftBlob};
    else
        fieldTypes_ = {F::ftInteger, F::ftSmallint, F::ftTimeStamp, F::ftTimeStamp, F::ftTimeStamp, F::ftSmallint,
                       F::ftFMTBcd,  F::ftString,   F::ftString,    F::ftMemo,      F::ftBlob};
}

// Learns the types by opening a query on VK_FIELDS and asking each column for its type; the rows
// themselves are not read. The table is created or completed on the way if needed. Any failure
// ends in fixedFieldTypes(), so the caller gets no exception from a failed probe.
void ConnectionMan::probeFieldTypes() {
    const bool oracle = impl_->link.getKind() == 2;
    const std::string select = "select * from VK_FIELDS where fld_integer is null";
    std::unique_ptr<QueryDB> q;
    bool open = false;
    try {
        q = impl_->connection->newQuery();
        try {
            q->setSQL(select);
            q->open();
            bool hasMemo = q->findField("FLD_MEMO") != nullptr;
            bool hasBlob = q->findField("FLD_BLOB") != nullptr;
            // A table that lacks the memo or blob column is extended rather than recreated. The
            // query is closed before the ALTER statements and opened again afterwards, so that the
            // new columns appear in its field list.
            if (!hasMemo || !hasBlob) {
                q->close();
                if (!hasMemo)
                    q->execSQL(oracle ? "ALTER TABLE VK_FIELDS ADD FLD_MEMO CLOB"
                                      : "ALTER TABLE VK_FIELDS ADD FLD_MEMO BLOB SUB_TYPE 1 SEGMENT SIZE 16");
                if (!hasBlob)
                    q->execSQL(oracle ? "ALTER TABLE VK_FIELDS ADD FLD_BLOB BLOB"
                                      : "ALTER TABLE VK_FIELDS ADD FLD_BLOB BLOB SUB_TYPE 0 SEGMENT SIZE 16");
                q->setSQL(select);
                q->open();
            }
            open = true;
        } catch (...) {
            // A failed select or ALTER is taken as a missing table. If CREATE fails as well, for
            // instance because the table does exist, open stays false and the fixed types are
            // used.
            try {
                q->close();
                q->execSQL(oracle ? "CREATE TABLE VK_FIELDS( FLD_INTEGER INTEGER, FLD_SMALLINT SMALLINT, "
                                    "FLD_DATE DATE, FLD_TIMESTAMP TIMESTAMP, FLD_NUMERIC_SMALL NUMERIC(4,0), "
                                    "FLD_NUMERIC NUMERIC(15,2), FLD_FIXEDCHAR CHAR(1), FLD_STRING VARCHAR(10), "
                                    "FLD_MEMO CLOB, FLD_BLOB BLOB)"
                                  : "CREATE TABLE VK_FIELDS( FLD_INTEGER INTEGER, FLD_SMALLINT SMALLINT, "
                                    "FLD_DATE DATE, FLD_TIMESTAMP TIMESTAMP, FLD_NUMERIC_SMALL NUMERIC(4,0), "
                                    "FLD_NUMERIC NUMERIC(15,2), FLD_FIXEDCHAR CHAR(1), FLD_STRING VARCHAR(10), "
                                    "FLD_MEMO BLOB SUB_TYPE 1 SEGMENT SIZE 16, FLD_BLOB BLOB SUB_TYPE 0 SEGMENT SIZE 16)");
                q->setSQL(select);
                q->open();
                open = true;
            } catch (...) {
                try {
                    q->close();
                } catch (...) {
                }
            }
        }
        if (open && q->isActive()) {
            const int lib = impl_->connection->libType();
            // An exception halfway, such as a column that is not found, leads to the outer catch,
            // which overwrites all 11 entries, so probed and fixed types are not mixed.
            for (std::size_t k = 0; k < 11; ++k)
                fieldTypes_[k] = libraryFieldType(lib, q->fieldByName(kProbeColumns[k]).DataType());
            // Oracle's own large object types are folded into the general ones, so callers see the
            // same memo and blob types on both servers.
            if (fieldTypes_[fkMemo] == FieldType::ftOraClob) fieldTypes_[fkMemo] = FieldType::ftMemo;
            if (fieldTypes_[fkBlob] == FieldType::ftOraBlob) fieldTypes_[fkBlob] = FieldType::ftBlob;
            q->close();
        } else {
            fixedFieldTypes();
        }
    } catch (...) {
        fixedFieldTypes();
    }
    // Reached after success and failure alike: a failed probe is not repeated at each reconnect,
    // only after setConnectionInfo() brings a different link.
    probePending_ = false;
}

std::unique_ptr<TransactionDB> ConnectionMan::createTransaction() { return impl_->connection->newTransaction(); }
std::unique_ptr<QueryDB> ConnectionMan::createQuery() { return impl_->connection->newQuery(); }
std::unique_ptr<QueryDB> ConnectionMan::createQueryFor(const std::string& sqlText, data::DataSource* ds) {
    return impl_->connection->createQueryFor(sqlText, ds);
}
std::unique_ptr<StoredProcDB> ConnectionMan::createStoredProc() { return impl_->connection->newStoredProc(); }
std::unique_ptr<StreamDB> ConnectionMan::createStream() {
    // Each stream gets a new query of its own, so streams do not share a cursor.
    return std::make_unique<StreamDB>(impl_->connection->newQuery());
}

void ConnectionMan::addObserver(ConnectionObserver* o) {
    if (!o) return;
    // The destructor deletes every entry, so a pointer listed twice would be deleted twice.
    if (std::find(impl_->observers.begin(), impl_->observers.end(), o) != impl_->observers.end()) return;
    impl_->observers.push_back(o);
}

// Deletes the observer only if it was in the list; the caller must not use the pointer afterwards.
// An unknown pointer is left alone.
void ConnectionMan::removeObserver(ConnectionObserver* o) {
    auto it = std::find(impl_->observers.begin(), impl_->observers.end(), o);
    if (it == impl_->observers.end()) return;
    impl_->observers.erase(it);
    delete o;
}

// Keeps one log observer per system and counts its uses. A new one starts disabled with count 0
// and addUse() makes it 1; a second call for the same system finds it and makes it 2.
void ConnectionMan::enableLog(SysID system) {
    ConnectionObserverLog* log = nullptr;
    for (auto* o : impl_->observers) {
        auto* l = dynamic_cast<ConnectionObserverLog*>(o);
        if (l && l->getSystem() == system) {
            log = l;
            break;
        }
    }
    if (!log) {
        log = new ConnectionObserverLog(system, false);
        impl_->observers.push_back(log);
    }
    log->addUse();
}

std::size_t ConnectionMan::observerCount() const { return impl_->observers.size(); }
// No range check: i must be below observerCount().
ConnectionObserver* ConnectionMan::observer(std::size_t i) const { return impl_->observers[i]; }

}  // namespace mng
