#pragma once
// InterBase-Express-kind transaction: its own library transaction on the database, or
// one adopted from the caller.
#include <memory>

#include "manager/db/TransactionDB.h"

namespace mng {

class IBDatabase;
class IBTransaction;

class TransactionDB_IBX : public TransactionDB {
public:
    // Creates and owns its library transaction.
    explicit TransactionDB_IBX(IBDatabase& database);
    // Adopts the caller's library transaction without owning it.
    TransactionDB_IBX(IBDatabase& database, IBTransaction& transaction);
    ~TransactionDB_IBX() override;

    bool isActive() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    using TransactionDB::newQuery;
    using TransactionDB::newStoredProc;
    std::unique_ptr<QueryDB> newQuery() override;
    std::unique_ptr<StoredProcDB> newStoredProc() override;
    sql::Database& libDatabase() override;
    sql::Transaction& libTransaction() override;
    int libType() const override { return 2; }

    IBTransaction& ibTransaction() const { return *tx_; }
    bool cachedUpdates() const { return false; }
    bool uniDirectional() const { return true; }

private:
    IBDatabase* database_;
    IBTransaction* tx_;
    std::unique_ptr<IBTransaction> owned_;
};

}  // namespace mng
