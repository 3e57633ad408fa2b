#pragma once
// The abstract database connection and the registry of library factories. Each library
// kind (1 dbExpress, 2 InterBase Express) registers its factory; the first registration
// of a kind wins.
#include <map>
#include <memory>
#include <string>

namespace data {
class DataSet;
class DataSource;
}  // namespace data

namespace mng {

class ConnectionInfo;
class IBDatabase;
class IBTransaction;
class Query;
class QueryDB;
class SQLConnection;
class StoredProcDB;
class TransactionDB;
class ParamList;

// The library component behind a connection: one of the two is set.
struct NativeConnection {
    SQLConnection* dbx = nullptr;
    IBDatabase* ibx = nullptr;
};

class ConnectionDB {
public:
    virtual ~ConnectionDB() = default;

    virtual int libType() const = 0;
    // Closes when connected, applies the link and opens; library and server errors pass on.
    virtual void open(const ConnectionInfo& info) = 0;
    virtual void close() = 0;
    virtual bool isConnected() const = 0;
    virtual NativeConnection nativeConnection() = 0;
    // Binds a library dataset to this connection; another library's dataset (or none)
    // raises VKEUnknownDataSet.
    virtual void setConnectionFor(data::DataSet* dataSet) = 0;
    virtual std::unique_ptr<TransactionDB> newTransaction() = 0;
    // Wraps a library transaction object (InterBase Express only).
    virtual std::unique_ptr<TransactionDB> createTransaction(IBTransaction* transaction) = 0;
    virtual std::unique_ptr<QueryDB> newQuery() = 0;
    virtual std::unique_ptr<StoredProcDB> newStoredProc() = 0;

    static std::unique_ptr<ConnectionDB> create(int libType);
    std::unique_ptr<QueryDB> createQueryFor(const std::string& sqlText, data::DataSource* dataSource);
    std::unique_ptr<QueryDB> createQueryFor(const Query& query);
    // Appends name=value, or replaces the value of the existing entry of that name.
    static void setListParam(ParamList& list, const std::string& name, const std::string& value);
};

class ConnectionFactory {
public:
    virtual ~ConnectionFactory() = default;
    virtual std::unique_ptr<ConnectionDB> create() = 0;
    // A connection over a component someone else owns; null when it is not this
    // library's component.
    virtual std::unique_ptr<ConnectionDB> adopt(NativeConnection component) = 0;
};

class ConnectionFactories {
public:
    static ConnectionFactories& instance();
    // Takes ownership; a kind that already has a factory keeps it and the offered one is
    // destroyed at once.
    void registerFactory(int libType, std::unique_ptr<ConnectionFactory> factory);
    std::unique_ptr<ConnectionDB> createConnection(int libType);
    ConnectionFactory* factory(int libType);

private:
    ConnectionFactories();
    std::map<int, std::unique_ptr<ConnectionFactory>> factories_;
};

// Registration of the two library implementations (called by the registry on creation).
void registerConnectionDBX(ConnectionFactories& registry);
void registerConnectionIBX(ConnectionFactories& registry);

}  // namespace mng
