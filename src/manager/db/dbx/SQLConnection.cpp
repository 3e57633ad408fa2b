/*
 * Turns the parameter list into a driver attachment and manages one connection-wide transaction on
 * it. The parameters are read afresh at each open, so changes made while connected wait for the
 * next one. The transaction object appears on first demand and lives until close.
 */
#include "manager/db/dbx/SQLConnection.h"

#include "core/Text.h"
#include "sql/Database.h"
#include "sql/Transaction.h"

namespace mng {

SQLConnection::SQLConnection() : db_(std::make_unique<sql::Database>()) {}

SQLConnection::~SQLConnection() {
    try {
        close();
    } catch (...) {
    }
}

void SQLConnection::open() {
    sql::ConnectParams p;
    // A DriverName parameter wins over the field of that name. Any name but Oracle or Interbase,
    // even an empty one, selects Firebird.
    const std::string driver = Params.value("DriverName").empty() ? DriverName : Params.value("DriverName");
    if (core::SameText(driver, "Oracle"))
        p.kind = sql::ServerKind::Oracle;
    else if (core::SameText(driver, "Interbase"))
        p.kind = sql::ServerKind::InterBaseIB;
    else
        p.kind = sql::ServerKind::Firebird;
    p.database = Params.value("Database");
    p.user = Params.value("User_Name");
    p.password = Params.value("Password");
    // "RoleName" is the driver's placeholder for "no role".
    std::string role = Params.value("RoleName");
    if (!core::SameText(role, "RoleName")) p.role = role;
    std::string cs = core::Trim(Params.value("ServerCharSet"));
    p.charset = cs.empty() ? "NONE" : cs;
    // Only 3 gives dialect 3; a 2 or a blank gives 1.
    p.dialect = core::Trim(Params.value("SQLDialect")) == "3" ? 3 : 1;
    db_->attach(p);
}

void SQLConnection::close() {
    // The transaction was built on this database, so it goes before the detach.
    shared_.reset();
    if (db_->isAttached()) db_->detach();
}

bool SQLConnection::connected() const { return db_->isAttached(); }

sql::Transaction& SQLConnection::sharedTransaction() {
    if (!shared_) shared_ = std::make_unique<sql::Transaction>(*db_);
    return *shared_;
}

bool SQLConnection::inTransaction() const { return shared_ && shared_->isActive(); }

void SQLConnection::startTransaction() { sharedTransaction().start(); }

void SQLConnection::commit() {
    if (shared_) shared_->commit();
}

void SQLConnection::rollback() {
    if (shared_) shared_->rollback();
}

}  // namespace mng
