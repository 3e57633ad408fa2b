#pragma once
// Manages one database connection with its link, the operator logged in over it, the
// engine version, its observers and the column types its driver reports (probed once
// per link on VK_FIELDS). Factory of queries, procedures, transactions and streams.
#include <array>
#include <memory>
#include <string>

#include "data/FieldType.h"

namespace core {
class Variant;
}
namespace data {
class DataSource;
class Param;
}  // namespace data

namespace mng {

class ConnectionDB;
class ConnectionInfo;
class ConnectionObserver;
class QueryDB;
class StoredProcDB;
class StreamDB;
class SysID;
class TransactionDB;
class User;
struct ConnectionManImpl;

// Abstract field kinds of the probe.
enum FieldKind {
    fkInteger = 0, fkSmallint, fkDate, fkDateTime, fkTimeStamp, fkNumericSmall, fkNumeric,
    fkFixedChar, fkString, fkMemo, fkBlob, fkNone
};

class ConnectionMan {
public:
    explicit ConnectionMan(int libType);
    ~ConnectionMan();
    ConnectionMan(const ConnectionMan&) = delete;
    ConnectionMan& operator=(const ConnectionMan&) = delete;

    void connectTo(const ConnectionInfo& info);
    void connect();
    void disconnect();
    bool isConnected() const;
    void setConnectionInfo(const ConnectionInfo& info);
    ConnectionInfo getConnectionInfo() const;
    ConnectionDB* getConnection() const;
    int getLibType() const;
    std::string getServerVersion() const;
    std::string getClientVersion() const { return {}; }

    // Login with the dialog (installed by the operators' module, see setLoginDialog).
    bool loginDialog(const std::string& owner, const std::string& systemName,
                     const std::string& version, const std::string& proposedUser);
    // Login with a name and a password, without a dialog.
    bool login(const User& user);
    // Login of another connection's operator without a dialog: the same name and the same
    // stored password digest must exist here, with an active account.
    bool loginSameOperator(const User& user);
    bool isUserLogged() const;
    User getUser() const;
    void refreshUser();
    bool changePassword(const std::string& owner, const std::string& systemName, const std::string& version);
    bool hasRight(SysID system, const std::string& function) const;

    data::FieldType fieldType(int kind) const;
    void setParamType(int kind, data::Param* param) const;
    void setParamValue(int kind, data::Param* param, const core::Variant& value) const;

    std::unique_ptr<TransactionDB> createTransaction();
    std::unique_ptr<QueryDB> createQuery();
    std::unique_ptr<QueryDB> createQueryFor(const std::string& sqlText, data::DataSource* dataSource);
    std::unique_ptr<StoredProcDB> createStoredProc();
    std::unique_ptr<StreamDB> createStream();

    // The list takes ownership; adding the same observer twice keeps one entry.
    void addObserver(ConnectionObserver* observer);
    void removeObserver(ConnectionObserver* observer);
    void enableLog(SysID system);
    // The observers, in notification order.
    std::size_t observerCount() const;
    ConnectionObserver* observer(std::size_t index) const;

    bool probePending() const { return probePending_; }

    // Services of the operators' module: the login dialog, the password-change dialog and
    // the reader of an operator by id (with rights). Until they are installed the login
    // dialog is not available and operators are read by the built-in reader.
    struct UserServices {
        bool (*loginDialog)(ConnectionMan&, const std::string& owner, const std::string& systemName,
                            const std::string& version, const std::string& proposedUser, User& result) = nullptr;
        bool (*changePassword)(ConnectionMan&, User& user, const std::string& owner,
                               const std::string& systemName, const std::string& version) = nullptr;
        // The account checks of the login without a dialog, for an operator whose name and
        // password (as typed) matched; false refuses. Without it only the account status is
        // checked.
        bool (*accountChecks)(ConnectionMan&, const User& user, const std::string& password) = nullptr;
    };
    static void setUserServices(const UserServices& services);

private:
    void probeFieldTypes();
    void fixedFieldTypes();
    bool finishLogin(const User& obtained);

    std::unique_ptr<ConnectionManImpl> impl_;
    bool probePending_ = true;
    std::array<data::FieldType, 11> fieldTypes_{};
};

}  // namespace mng
