#pragma once
// The dbExpress-kind connection component: driver settings and a "name=value" parameter
// list, opened through the Firebird driver. It also carries the connection-wide
// transaction that the single-transaction mode shares.
#include <memory>
#include <string>

#include "manager/db/ParamList.h"

namespace sql {
class Database;
class Transaction;
}  // namespace sql

namespace mng {

class SQLConnection {
public:
    SQLConnection();
    ~SQLConnection();
    SQLConnection(const SQLConnection&) = delete;
    SQLConnection& operator=(const SQLConnection&) = delete;

    std::string Name;
    std::string ConnectionName;
    std::string DriverName;
    std::string LibraryName;
    std::string GetDriverFunc;
    std::string VendorLib;
    bool LoginPrompt = true;
    bool LoadParamsOnConnect = false;
    ParamList Params;

    // Attaches with the current parameter list; driver and server errors pass unchanged.
    void open();
    void close();
    bool connected() const;

    sql::Database& database() { return *db_; }

    // The connection-wide transaction (single-transaction mode).
    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();
    sql::Transaction& sharedTransaction();

private:
    std::unique_ptr<sql::Database> db_;
    std::unique_ptr<sql::Transaction> shared_;
};

}  // namespace mng
