#pragma once
// Handle of one stored procedure called by name, whatever the data-access library.
// Inputs are set and outputs read by name; every server call runs under a guard.
#include <memory>
#include <string>

namespace data {
class Param;
class Params;
}  // namespace data

namespace mng {

class StoredProcDB {
public:
    // A new procedure of the application connection.
    StoredProcDB();
    explicit StoredProcDB(std::unique_ptr<StoredProcDB> implementation);
    virtual ~StoredProcDB();
    StoredProcDB(const StoredProcDB&) = delete;
    StoredProcDB& operator=(const StoredProcDB&) = delete;

    virtual void startTransaction();
    virtual void commit();
    virtual void rollback();
    virtual bool inTransaction() const;
    virtual void setProcName(const std::string& name);
    virtual std::string procName() const;
    virtual data::Param& paramByName(const std::string& name);
    virtual data::Params& params();
    virtual void prepare();
    virtual void execute();

    // setProcName, prepare, execute.
    static void run(StoredProcDB& proc, const std::string& name);

    StoredProcDB& implementation() { return impl_ ? *impl_ : *this; }

protected:
    struct NoImpl {};
    explicit StoredProcDB(NoImpl) {}

private:
    std::unique_ptr<StoredProcDB> impl_;
};

}  // namespace mng
