#pragma once

#include <memory>

namespace sql {

class Database;
struct TransactionImpl;

enum class Isolation {
    ReadCommitted,           // sees others' committed work at once (the system's default)
    Snapshot,                // a stable view from the start
    SnapshotTableStability   // snapshot with the touched tables locked
};

struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommitted;
    bool readOnly = false;
    bool wait = true;        // wait on locks held by others
};

// One server transaction on an attachment. Several can run at once on one Database.
// commit/rollback of an inactive transaction do nothing; starting an active one raises.
// The destructor rolls back what is still open.
class Transaction {
public:
    explicit Transaction(Database& database, TransactionOptions options = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool isActive() const;

    const TransactionOptions& options() const;
    void setOptions(const TransactionOptions& options);  // takes effect at the next start

    TransactionImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<TransactionImpl> impl_;
};

}  // namespace sql
