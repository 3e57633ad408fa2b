#pragma once
// The process-wide holder of the application's connection manager, and the database
// operations of the Manager facade (system register versions, record counts).
#include <memory>
#include <string>

#include "manager/config/SysID.h"

namespace data {
class DataSource;
}

namespace mng {

class ConnectionDB;
class ConnectionInfo;
class ConnectionMan;
class Query;
class QueryDB;
class StoredProcDB;
class TransactionDB;
class User;

class ManagerDB {
public:
    static ManagerDB& instance();

    // The first call creates the connection manager for the library kind; every call
    // counts. A failed creation leaves the count unchanged.
    void init(int libType);
    void done();
    int useCount() const { return useCount_; }
    // Null before the first init and after the last done.
    ConnectionMan* getConnectionMan() const { return man_.get(); }
    // The connection manager; raises VKEDefault before the first init and after the last done.
    ConnectionMan& man() const;

    // Opens the application connection and makes sure the administration row exists.
    void connect();
    void disconnect();
    bool isConnected() const;
    void setConnectionInfo(const ConnectionInfo& info);
    ConnectionInfo getConnectionInfo() const;
    ConnectionDB* getConnection() const;
    int getLibType() const;
    bool isUserLogged() const;
    User getUser() const;
    void refreshUser();
    bool login(const User& user);
    bool loginDialog(const std::string& owner, const std::string& systemName, const std::string& version,
                     const std::string& proposedUser);
    bool changePassword(const std::string& owner, const std::string& systemName, const std::string& version);
    bool hasRight(SysID system, const std::string& function) const;
    std::unique_ptr<TransactionDB> createTransaction();
    std::unique_ptr<QueryDB> createQuery();
    std::unique_ptr<QueryDB> createQueryFor(const std::string& sqlText, data::DataSource* dataSource);
    std::unique_ptr<StoredProcDB> createStoredProc();
    std::string getServerVersion() const;
    std::string getClientVersion() const;
    void enableLog(SysID system);

    // DBVERSION of a system in VK_REJESTR; empty when not connected or no row.
    std::string getDBVersion(SysID system);
    // Stores a system's DBVERSION (bound as a parameter), adding the system's register row
    // when it has none; false when the system is undefined, the connection is closed, the
    // statement failed or the stored value is not the given one.
    bool setDBVersion(SysID system, const std::string& version);
    // Rows a SELECT built by the Query returns; -1 when not connected.
    int getRecordCount(const Query& query);

    void ensureAdminRow();

    ~ManagerDB();

private:
    ManagerDB() = default;

    std::unique_ptr<ConnectionMan> man_;
    int useCount_ = 0;
};

}  // namespace mng
