#pragma once

#include "sql/ColumnInfo.h"
#include "sql/ConnectParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sql {

class Transaction;
struct DatabaseImpl;

// One declared parameter of a stored procedure, as the server keeps it.
struct ProcedureParam {
    std::string name;       // upper case, as declared
    bool output = false;
    int position = 0;       // 0-based within inputs or outputs
    FieldType type = FieldType::Unknown;
    int sqlType = 0;        // RDB$FIELD_TYPE
    int subType = 0;
    int scale = 0;          // <= 0
    int length = 0;         // bytes
};

// One attachment to a Firebird database (embedded or server). Transactions, statements and
// procedures are created on it and stay usable only while it is attached; detaching ends
// their server objects (open transactions are rolled back). Transactions and statements may
// outlive the Database object (they then raise on use); a StoredProc must not.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void attach(const ConnectParams& params);
    // Creates the database file (character set = params.charset, dialect = params.dialect)
    // and stays attached to it.
    void create(const ConnectParams& params);
    void detach();
    // Switches the synchronous writing of pages (forced writes) of a database on or off
    // through an attachment of its own; it takes the database's owner or SYSDBA.
    static void setForcedWrites(const ConnectParams& params, bool on);
    // Detaches and deletes the database file.
    void drop();
    bool isAttached() const;

    const ConnectParams& params() const;
    int dialect() const;
    const std::string& charset() const;

    // Engine version as the server reports it, e.g. "3.0.11".
    std::string engineVersion();

    // Runs one statement without parameters (DDL, SET GENERATOR ...). With no transaction it
    // runs in one of its own that is committed at once.
    void executeImmediate(const std::string& sqlText, Transaction* transaction = nullptr);

    // GEN_ID(generator, step) in its own committed transaction, or in the given one. The
    // generator name must be a plain identifier.
    int64_t genId(const std::string& generator, int64_t step = 1, Transaction* transaction = nullptr);

    // Declared parameters of a stored procedure (inputs, then outputs, in position order);
    // empty when the procedure does not exist. The name is matched without regard to case.
    std::vector<ProcedureParam> procedureParams(const std::string& procedure);
    bool procedureExists(const std::string& procedure);

    // Every attached database of the program: open transactions rolled back, then detached
    // (the program's end on a termination signal). Errors of single attachments are passed
    // over so that each of them is tried.
    static void detachAll();

    // Called with the attachment before a DDL statement runs on it, so that statements kept
    // prepared there for a re-open are let go and hold no metadata locks against it.
    static void setBeforeDdl(void (*hook)(const DatabaseImpl* attachment));
    static void beforeDdl(const DatabaseImpl* attachment);

    // Internal: shared with transactions and statements so they can check the attachment.
    const std::shared_ptr<DatabaseImpl>& impl() const { return impl_; }

private:
    std::shared_ptr<DatabaseImpl> impl_;
};

}  // namespace sql
