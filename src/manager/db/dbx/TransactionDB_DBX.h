/*
 * Gives queries and procedures one interface to a transaction, whichever style the connection
 * uses. The common base holds the connection and makes the statements; its subclasses decide which
 * driver transaction libTransaction returns and who may end it. The connection must outlive the
 * handles, since their destructors still reach through it.
 */
#pragma once
// dbExpress-kind transactions: one of its own on the shared connection (MLT), or the
// connection's single transaction shared by all handles (SGL, used for Oracle).
#include <memory>

#include "manager/db/TransactionDB.h"

namespace mng {

class SQLConnection;

class TransactionDB_DBX : public TransactionDB {
public:
    explicit TransactionDB_DBX(SQLConnection& connection);
    using TransactionDB::newQuery;
    using TransactionDB::newStoredProc;
    std::unique_ptr<QueryDB> newQuery() override;
    std::unique_ptr<StoredProcDB> newStoredProc() override;
    sql::Database& libDatabase() override;
    int libType() const override { return 1; }
    SQLConnection& connection() const { return *connection_; }

protected:
    // Borrowed and set from a reference, so it is not null.
    SQLConnection* connection_;
};

class TransactionDB_MLT : public TransactionDB_DBX {
public:
    explicit TransactionDB_MLT(SQLConnection& connection);
    ~TransactionDB_MLT() override;
    bool isActive() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    sql::Transaction& libTransaction() override;

private:
    // Empty until libTransaction is first called; isActive reports false until then.
    std::unique_ptr<sql::Transaction> tx_;
};

class TransactionDB_SGL : public TransactionDB_DBX {
public:
    explicit TransactionDB_SGL(SQLConnection& connection);
    ~TransactionDB_SGL() override;
    bool isActive() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    sql::Transaction& libTransaction() override;
    bool startedHere() const { return startedHere_; }

private:
    // True from a start made by this handle until its next commit or rollback.
    bool startedHere_ = false;
};

}  // namespace mng
