/*
 * Keeps the parameter values of a stored procedure apart from the library component that runs it.
 * Callers read and write the list, and the component can be dropped and created again without
 * taking the list with it.
 */
#pragma once
// What the two library implementations of a stored procedure share.
#include <memory>
#include <string>

#include "data/Params.h"
#include "manager/db/StoredProcDB.h"

namespace sql {
class StoredProc;
}

namespace mng {

class TransactionDB;

class StoredProcDBLib : public StoredProcDB {
public:
    struct Names {
        int libType;
        const char* componentPrefix;  // "mng_stored_prc_dbx"
        const char* source;
        const char* className;
        bool readsParamsOnName;       // InterBase Express prepares when the name is set
    };
    // With ownsTransaction the object is deleted by this one, so it must come from new and have no
    // other owner.
    StoredProcDBLib(const Names& names, int number, TransactionDB& transaction, bool ownsTransaction);
    ~StoredProcDBLib() override;

    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void setProcName(const std::string& name) override;
    std::string procName() const override { return procName_; }
    data::Param& paramByName(const std::string& name) override;
    data::Params& params() override { return params_; }
    void prepare() override;
    void execute() override;

    const std::string& componentName() const { return name_; }

private:
    void prepareComponent();
    [[noreturn]] void wrap(const char* operation, const char* title, const char* unknownTitle, int line);

    Names names_;
    std::string name_;
    std::string procName_;
    // Null until the procedure is prepared, and again after its name changes.
    std::unique_ptr<sql::StoredProc> proc_;
    data::Params params_;
    // Set whether or not the transaction is owned; without ownership it has to outlive this
    // object.
    TransactionDB* transaction_;
    std::unique_ptr<TransactionDB> owned_;
};

}  // namespace mng
