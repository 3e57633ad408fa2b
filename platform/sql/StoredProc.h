#pragma once

#include "core/Variant.h"
#include "sql/Database.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sql {

class Transaction;
class Statement;

// An executable stored procedure. prepare() reads its declared parameters from the server;
// inputs not set are NULL (and sticky once set); outputs are read by name after execute().
// Selectable procedures are used through Statement ("SELECT * FROM PROC(:A)").
class StoredProc {
public:
    StoredProc(Database& database, Transaction& transaction);
    ~StoredProc();
    StoredProc(const StoredProc&) = delete;
    StoredProc& operator=(const StoredProc&) = delete;

    // EIBClientError when the procedure does not exist or its name is not an identifier.
    void prepare(const std::string& procedure);
    const std::string& procedureName() const;  // upper case
    const std::vector<ProcedureParam>& declaredParams() const;
    bool hasParam(std::string_view name) const;   // input or output, case-insensitive
    bool hasInput(std::string_view name) const;
    bool hasOutput(std::string_view name) const;

    void setParam(std::string_view name, const core::Variant& value);  // input; raises when unknown
    const core::Variant& param(std::string_view name) const;
    void clearParams();

    void execute();  // the transaction must be active
    bool isNull(std::string_view name) const;
    core::Variant output(std::string_view name) const;  // raises when unknown

    Statement& statement();

private:
    std::size_t inputIndex(std::string_view name) const;

    std::unique_ptr<Statement> stmt_;
    Database& db_;
    std::string name_;
    std::vector<ProcedureParam> declared_;
    std::vector<std::string> inputs_;
};

}  // namespace sql
