/*
 * Offers the common connection interface on top of an InterBase-Express-kind database. The raw
 * pointers serve every call, while the owning ones are filled only when the connection built its
 * components itself. That lets built and adopted components follow the same path through open,
 * close and the creation of statements.
 */
#pragma once
// The InterBase-Express-kind connection: the database starts with WIN1250 and dialect 1;
// the link and its parameters are laid over that.
#include <memory>

#include "manager/db/ConnectionDB.h"

namespace mng {

class ConnectionDB_IBX : public ConnectionDB {
public:
    ConnectionDB_IBX();                        // creates and owns both components
    // The caller keeps ownership and must keep the component alive while this connection is in
    // use.
    explicit ConnectionDB_IBX(IBDatabase& adopted);
    ~ConnectionDB_IBX() override;

    int libType() const override { return 2; }
    void open(const ConnectionInfo& info) override;
    void close() override;
    bool isConnected() const override;
    NativeConnection nativeConnection() override;
    void setConnectionFor(data::DataSet* dataSet) override;
    std::unique_ptr<TransactionDB> newTransaction() override;
    std::unique_ptr<TransactionDB> createTransaction(IBTransaction* transaction) override;
    std::unique_ptr<QueryDB> newQuery() override;
    std::unique_ptr<StoredProcDB> newStoredProc() override;

    IBDatabase& component() const { return *database_; }
    // Null if the adopted database had no default transaction at construction.
    IBTransaction* defaultTransaction() const { return transaction_; }

    static void setParam(ParamList& list, const std::string& name, const std::string& value, bool force);

    class Factory : public ConnectionFactory {
    public:
        std::unique_ptr<ConnectionDB> create() override;
        std::unique_ptr<ConnectionDB> adopt(NativeConnection component) override;
    };

private:
    IBDatabase* database_;
    IBTransaction* transaction_;
    // When set, these hold the objects that database_ and transaction_ point to.
    std::unique_ptr<IBDatabase> ownedDatabase_;
    std::unique_ptr<IBTransaction> ownedTransaction_;
};

}  // namespace mng
