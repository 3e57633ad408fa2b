/*
 * Keeps one connection manager for the whole process and forwards the facade's calls to it. init
 * must come before connect, and each init is paired with a done; the last done destroys the
 * manager. Calls that need a manager go through man(), which raises without one, while several
 * state queries return false or an empty value instead. The register and count functions run their
 * own short queries on the open connection.
 */
#include "manager/db/ManagerDB.h"

#include "core/Variant.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/User.h"

namespace mng {

// Created on the first call and destroyed at program exit.
ManagerDB& ManagerDB::instance() {
    static ManagerDB holder;
    return holder;
}

// Releases the manager even when some init was never matched by done. Errors are swallowed because
// an exception leaving a destructor would end the program.
ManagerDB::~ManagerDB() {
    try {
        man_.reset();
    } catch (...) {
    }
}

ConnectionMan& ManagerDB::man() const {
    if (!man_)
        throw VKEDefault("Błąd wykonania programu", "Połączenie z bazą danych nie zostało zainicjowane",
                         "source\\db\\manager_db", "ManagerDB::getConnectionMan", 0);
    return *man_;
}

void ManagerDB::init(int libType) {
    // Creation comes before the increment, so a throwing constructor leaves the count as it was. A
    // later call with another libType keeps the existing manager and only counts.
    if (!man_) man_ = std::make_unique<ConnectionMan>(libType);
    ++useCount_;
}

void ManagerDB::done() {
    // A surplus done is ignored, which keeps the count from going negative and upsetting the next
    // init. After init, init, done the count is 1 and the manager lives on; one more done releases
    // it.
    if (useCount_ <= 0) return;
    if (--useCount_ == 0) man_.reset();
}

void ManagerDB::connect() {
    man().connect();
    ensureAdminRow();
}

void ManagerDB::ensureAdminRow() {
    // Errors are ignored on purpose of the flow in connect: the connection stays open even when
    // the register table cannot be read or written.
    try {
        auto q = man().createQuery();
        q->setSQL(std::string("select * from VK_REJESTR where id_systemu=") + "1");
        q->open();
        // Read before close, because the same query object then runs the insert.
        bool empty = q->isEmpty();
        q->close();
        if (empty)
            q->execSQL(std::string("insert into VK_REJESTR(id_systemu,nazwa,opis,dbversion) values(") + "1" +
                       ",'ADMIN','Administrowanie systemem','070319')");
    } catch (...) {
    }
}

void ManagerDB::disconnect() { man().disconnect(); }
bool ManagerDB::isConnected() const { return man_ && man_->isConnected(); }
void ManagerDB::setConnectionInfo(const ConnectionInfo& info) { man().setConnectionInfo(info); }
// Without a manager the caller gets a default-constructed description and no exception.
ConnectionInfo ManagerDB::getConnectionInfo() const { return man_ ? man_->getConnectionInfo() : ConnectionInfo(); }
ConnectionDB* ManagerDB::getConnection() const { return man().getConnection(); }
int ManagerDB::getLibType() const { return man().getLibType(); }
bool ManagerDB::isUserLogged() const { return man_ && man_->isUserLogged(); }
User ManagerDB::getUser() const { return man_ ? man_->getUser() : User(); }
void ManagerDB::refreshUser() { man().refreshUser(); }
bool ManagerDB::login(const User& user) { return man().login(user); }
bool ManagerDB::loginDialog(const std::string& owner, const std::string& systemName, const std::string& version,
                            const std::string& proposedUser) {
    return man().loginDialog(owner, systemName, version, proposedUser);
}
bool ManagerDB::changePassword(const std::string& owner, const std::string& systemName, const std::string& version) {
    return man().changePassword(owner, systemName, version);
}
bool ManagerDB::hasRight(SysID system, const std::string& function) const {
    return man_ && man_->hasRight(system, function);
}
std::unique_ptr<TransactionDB> ManagerDB::createTransaction() { return man().createTransaction(); }
std::unique_ptr<QueryDB> ManagerDB::createQuery() { return man().createQuery(); }
std::unique_ptr<QueryDB> ManagerDB::createQueryFor(const std::string& sqlText, data::DataSource* ds) {
    return man().createQueryFor(sqlText, ds);
}
std::unique_ptr<StoredProcDB> ManagerDB::createStoredProc() { return man().createStoredProc(); }
std::string ManagerDB::getServerVersion() const { return man_ ? man_->getServerVersion() : std::string(); }
std::string ManagerDB::getClientVersion() const { return man_ ? man_->getClientVersion() : std::string(); }
void ManagerDB::enableLog(SysID system) {
    if (man_) man_->enableLog(system);
}

std::string ManagerDB::getDBVersion(SysID system) {
    // An empty result can mean no connection, no register row or an empty column; callers cannot
    // tell these apart.
    if (!isConnected()) return {};
    auto q = man().createQuery();
    q->setSQL(std::string("select ") + "DBVERSION" + " from VK_REJESTR where id_systemu = " +
              std::to_string(system.getID()));
    q->open();
    std::string v = q->isEmpty() ? std::string() : q->fieldByName("DBVERSION").AsString();
    q->close();
    return v;
}

bool ManagerDB::setDBVersion(SysID system, const std::string& version) {
    if (!system.isDefined() || !isConnected()) return false;
    try {
        // The row must change: a system without its register row gets one, or its scripts
        // would be offered again at every start.
        auto q = man().createQuery();
        q->setSQL("select ID_SYSTEMU from VK_REJESTR where ID_SYSTEMU = :ID_SYSTEMU");
        q->paramByName("ID_SYSTEMU").SetValue(core::Variant(system.getID()));
        q->open();
        const bool exists = !q->isEmpty();
        q->close();
        if (exists) {
            // Both statements use the parameter names DBVERSION and ID_SYSTEMU, so the binding
            // after the branch serves either one.
            q->setSQL("update VK_REJESTR set DBVERSION = :DBVERSION where ID_SYSTEMU = :ID_SYSTEMU");
        } else {
            q->setSQL("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION) "
                      "values (:ID_SYSTEMU, :NAZWA, :OPIS, :DBVERSION)");
            // NAZWA and OPIS occur only in the insert; an existing row keeps its name and
            // description.
            q->paramByName("NAZWA").SetValue(core::Variant(system.getCode()));
            q->paramByName("OPIS").SetValue(core::Variant(system.getName()));
        }
        q->paramByName("DBVERSION").SetValue(core::Variant(version));
        q->paramByName("ID_SYSTEMU").SetValue(core::Variant(system.getID()));
        q->execute();
        // Success is judged by reading the row back, so a version the database stored in another
        // form counts as a failure.
        return getDBVersion(system) == version;
    } catch (...) {
        return false;
    }
}

int ManagerDB::getRecordCount(const Query& query) {
    // -1 keeps a closed connection apart from a genuine count of 0.
    if (!isConnected()) return -1;
    auto q = man().createQuery();
    q->setSQL(query.getCountSQL(false));
    // The count statement carries the query's conditions, so it needs the same parameter values
    // before it is opened.
    query.assignParamsTo(q->params());
    q->open();
    int n = q->fieldByName("LICZBA").AsInteger();
    q->close();
    return n;
}

}  // namespace mng
