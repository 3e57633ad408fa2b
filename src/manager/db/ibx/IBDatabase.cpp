/*
 * Carries two linked components over to driver calls. The database attaches from its fields and
 * parameters, and the transaction builds its driver object on the first use that needs one.
 * Closing looks at DefaultTransaction, so that pointer must be null or valid even when the
 * database is destroyed.
 */
#include "manager/db/ibx/IBDatabase.h"

#include "core/Exception.h"
#include "core/Text.h"
#include "sql/Database.h"
#include "sql/Transaction.h"

namespace mng {

IBDatabase::IBDatabase() : db_(std::make_unique<sql::Database>()) {}

IBDatabase::~IBDatabase() {
    try {
        close();
    } catch (...) {
    }
}

void IBDatabase::open() {
    sql::ConnectParams p;
    p.kind = Oracle ? sql::ServerKind::Oracle : sql::ServerKind::Firebird;
    p.database = DatabaseName;
    p.user = Params.value("user_name");
    p.password = Params.value("password");
    p.role = Params.value("sql_role_name");
    std::string cs = core::Trim(Params.value("lc_ctype"));
    p.charset = cs.empty() ? "NONE" : cs;
    // Only 3 passes through; SQLDialect 2 attaches as dialect 1.
    p.dialect = SQLDialect == 3 ? 3 : 1;
    db_->attach(p);
}

void IBDatabase::close() {
    // Transactions of this database end with the attachment.
    if (DefaultTransaction && DefaultTransaction->inTransaction()) {
        // A failed rollback must not keep the database from detaching.
        try {
            DefaultTransaction->rollback();
        } catch (...) {
        }
    }
    if (db_->isAttached()) db_->detach();
}

bool IBDatabase::connected() const { return db_->isAttached(); }

IBTransaction::IBTransaction() = default;

IBTransaction::~IBTransaction() {
    try {
        if (inTransaction()) tx_->rollback();
    } catch (...) {
    }
}

sql::Transaction& IBTransaction::transaction() {
    if (!DefaultDatabase) throw core::EDatabaseError("Transakcja nie ma przypisanej bazy danych");
    sql::Database* db = &DefaultDatabase->database();
    // Pointing DefaultDatabase at another database makes the old driver transaction useless, so a
    // new one replaces it. References returned earlier are then no longer valid.
    if (!tx_ || txDb_ != db) {
        tx_ = std::make_unique<sql::Transaction>(*db);
        txDb_ = db;
    }
    return *tx_;
}

bool IBTransaction::inTransaction() const { return tx_ && tx_->isActive(); }

void IBTransaction::startTransaction() { transaction().start(); }

void IBTransaction::commit() {
    if (tx_) tx_->commit();
}

void IBTransaction::rollback() {
    if (tx_) tx_->rollback();
}

}  // namespace mng
