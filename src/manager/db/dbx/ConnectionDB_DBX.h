#pragma once
// The dbExpress-kind connection: a link becomes the component's driver settings and
// parameter list (ConnectionSetter), then the component opens through the Firebird driver.
#include <memory>

#include "manager/db/ConnectionDB.h"

namespace mng {

class ConnectionDB_DBX : public ConnectionDB {
public:
    ConnectionDB_DBX();                          // creates and owns its component
    explicit ConnectionDB_DBX(SQLConnection& adopted);  // someone else's component
    ~ConnectionDB_DBX() override;

    int libType() const override { return 1; }
    void open(const ConnectionInfo& info) override;
    void close() override;
    bool isConnected() const override;
    NativeConnection nativeConnection() override;
    void setConnectionFor(data::DataSet* dataSet) override;
    std::unique_ptr<TransactionDB> newTransaction() override;
    std::unique_ptr<TransactionDB> createTransaction(IBTransaction* transaction) override;
    std::unique_ptr<QueryDB> newQuery() override;
    std::unique_ptr<StoredProcDB> newStoredProc() override;

    SQLConnection& component() const { return *component_; }
    int dbKind() const { return dbKind_; }

    class Factory : public ConnectionFactory {
    public:
        std::unique_ptr<ConnectionDB> create() override;
        std::unique_ptr<ConnectionDB> adopt(NativeConnection component) override;
    };

private:
    SQLConnection* component_;
    std::unique_ptr<SQLConnection> owned_;
    int dbKind_ = 0;
};

}  // namespace mng
