#pragma once
// The InterBase-Express-kind components: a database with its parameter list and SQL
// dialect, and transactions on it, opened through the Firebird driver.
#include <memory>
#include <string>

#include "manager/db/ParamList.h"

namespace sql {
class Database;
class Transaction;
}  // namespace sql

namespace mng {

class IBTransaction;

class IBDatabase {
public:
    IBDatabase();
    ~IBDatabase();
    IBDatabase(const IBDatabase&) = delete;
    IBDatabase& operator=(const IBDatabase&) = delete;

    std::string Name;
    std::string DatabaseName;
    int SQLDialect = 3;
    bool LoginPrompt = true;
    // The link names an Oracle server: there is no Oracle client here, the open fails clearly.
    bool Oracle = false;
    ParamList Params;  // user_name, password, lc_ctype, sql_role_name
    IBTransaction* DefaultTransaction = nullptr;

    void open();
    void close();
    bool connected() const;
    sql::Database& database() { return *db_; }

private:
    std::unique_ptr<sql::Database> db_;
};

class IBTransaction {
public:
    IBTransaction();
    ~IBTransaction();
    IBTransaction(const IBTransaction&) = delete;
    IBTransaction& operator=(const IBTransaction&) = delete;

    std::string Name;
    IBDatabase* DefaultDatabase = nullptr;

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();
    // The driver transaction statements run in (created on first use).
    sql::Transaction& transaction();

private:
    std::unique_ptr<sql::Transaction> tx_;
    sql::Database* txDb_ = nullptr;
};

}  // namespace mng
