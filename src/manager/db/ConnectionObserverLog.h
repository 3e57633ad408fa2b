#pragma once
// Writes connections, disconnections, logins and logouts of an application into the
// change log LZ_LOG under the administration system. Best effort: errors are swallowed.
#include "manager/config/SysID.h"
#include "manager/db/ConnectionObserver.h"
#include "manager/db/User.h"

namespace mng {

class QueryDB;

class ConnectionObserverLog : public ConnectionObserver {
public:
    ConnectionObserverLog(SysID system, bool enabled);
    ~ConnectionObserverLog() override;

    SysID getSystem() const { return system_; }
    int getUseCount() const { return useCount_; }
    void addUse() { ++useCount_; }

    void afterConnect(ConnectionMan& man) override;
    void beforeDisconnect(ConnectionMan& man) override;
    void afterLogin(ConnectionMan& man, bool userChanged) override;

    // Operation codes of system 1.
    enum { Connected = 11, Disconnected = 12, LoggedIn = 13, LoggedOut = 14 };

    // The computer's name; empty when it cannot be read.
    static std::string computerName();

private:
    void setParams(ConnectionMan& man, QueryDB& q, int operation, const User& user) const;

    SysID system_;
    User operator_;
    int useCount_;
};

}  // namespace mng
