#pragma once
// Private to the driver: Firebird client objects behind the public classes.

#include "sql/ColumnInfo.h"
#include "sql/ConnectParams.h"
#include "sql/Transaction.h"

#include <firebird/Interface.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace sql {

struct StatementImpl;
struct TransactionImpl;

Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();
Firebird::IProvider* fbProvider();

// A status object for one call sequence; disposed with the holder.
class FbStatus {
public:
    FbStatus() : status_(fbMaster()->getStatus()), wrapper_(status_) {}
    ~FbStatus() { status_->dispose(); }
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;
    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    bool failed() const { return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // Raises EIBInterBaseError when the last call failed; warnings pass.
    void check(const struct DatabaseImpl* db, const std::string& sqlText = {});
    void clear() { wrapper_.init(); }

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Builds the error of a failed status (message in UTF-8).
[[noreturn]] void raiseStatus(Firebird::IStatus* status, const DatabaseImpl* db, const std::string& sqlText);

struct DatabaseImpl {
    Firebird::IAttachment* att = nullptr;
    ConnectParams params;
    bool convert1250 = true;  // connection text is Windows-1250; otherwise passed through
    std::set<TransactionImpl*> transactions;
    std::set<StatementImpl*> statements;

    Firebird::IAttachment* attachment() const;  // raises when not attached
    std::string toDb(std::string_view utf8) const;
    void toDbInto(std::string_view utf8, std::string& out) const;  // out's storage reused
    std::string fromDb(std::string_view bytes) const;
    void fromDbInto(std::string_view bytes, std::string& out) const;  // out's storage reused
    void releaseChildren();  // before detach: cursors and statements freed, transactions rolled back
};

struct TransactionImpl {
    Transaction* owner = nullptr;
    std::shared_ptr<DatabaseImpl> db;
    Firebird::ITransaction* tra = nullptr;
    TransactionOptions options;
    std::set<StatementImpl*> users;  // statements bound to this transaction

    Firebird::ITransaction* active(const std::string& sqlText = {}) const;  // raises when not active
    void closeCursors();
    void end(bool commit);
};

// Frees the server statements of an attachment that is going away.
void releaseStatementHandles(DatabaseImpl& db);

// Upper-cases ASCII letters (unquoted identifiers).
std::string upperAscii(std::string_view s);
bool sameAscii(std::string_view a, std::string_view b);
// A plain SQL identifier: letter, then letters, digits, '_' or '$'.
bool isPlainIdentifier(std::string_view s);

}  // namespace sql
