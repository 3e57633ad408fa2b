#pragma once
// Handle of one database transaction, whatever the data-access library. Queries and
// procedures made from it run in it; the caller commits or rolls back once.
#include <memory>
#include <string>

namespace sql {
class Database;
class Transaction;
}  // namespace sql

namespace data {
class DataSource;
}

namespace mng {

class QueryDB;
class StoredProcDB;

class TransactionDB {
public:
    // A transaction of the application connection.
    TransactionDB();
    virtual ~TransactionDB();
    TransactionDB(const TransactionDB&) = delete;
    TransactionDB& operator=(const TransactionDB&) = delete;

    virtual bool isActive() const;
    bool inTransaction() const { return isActive(); }
    virtual void startTransaction();
    virtual void commit();
    virtual void rollback();
    // Queries and procedures that run in this transaction; this object must outlive them.
    virtual std::unique_ptr<QueryDB> newQuery();
    // A new query with its text (and master source) already set.
    std::unique_ptr<QueryDB> newQuery(const std::string& sqlText, data::DataSource* dataSource);
    virtual std::unique_ptr<StoredProcDB> newStoredProc();
    std::unique_ptr<StoredProcDB> newStoredProc(const std::string& procName);

    // For the library implementations of queries and procedures: the attachment and the
    // driver transaction their statements run in.
    virtual sql::Database& libDatabase();
    virtual sql::Transaction& libTransaction();
    // Library kind of the implementation (1 dbExpress, 2 InterBase Express).
    virtual int libType() const;

    // The implementation behind a handle (the object itself for an implementation).
    TransactionDB& implementation() { return impl_ ? *impl_ : *this; }

protected:
    struct NoImpl {};
    explicit TransactionDB(NoImpl);

    // Destructors of implementations end what is still open: commit when the scope ends
    // normally, rollback while an exception unwinds.
    bool unwinding() const;

private:
    std::unique_ptr<TransactionDB> impl_;
    int uncaught_;
};

}  // namespace mng
