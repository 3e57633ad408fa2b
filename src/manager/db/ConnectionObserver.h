#pragma once
// Parties that want to hear about connect, disconnect, login and the end of a
// connection manager. All notifications do nothing by default.
namespace mng {

class ConnectionMan;

class ConnectionObserver {
public:
    virtual ~ConnectionObserver() = default;
    virtual void beforeConnect(ConnectionMan&) {}
    virtual void afterConnect(ConnectionMan&) {}
    virtual void beforeDisconnect(ConnectionMan&) {}
    virtual void afterDisconnect(ConnectionMan&) {}
    virtual void beforeLogin(ConnectionMan&) {}
    virtual void afterLogin(ConnectionMan&, bool /*userChanged*/) {}
    virtual void onDestroyed(ConnectionMan&) {}
};

}  // namespace mng
