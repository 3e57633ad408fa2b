#pragma once
// The register connection: one database connection shared by reference count, opened from
// the configuration of system 25 unless a caller hands over a connection description.
namespace mng {
class ConnectionDB;
class ConnectionInfo;
}  // namespace mng

namespace rdk {

// Takes one reference, opening the connection when none is held; true when it is open.
// A description with a link id replaces the remembered one (used at the next first opening).
bool openConnection(const mng::ConnectionInfo* info = nullptr);
bool openConnection(const mng::ConnectionInfo& info);
// Gives one reference back; the last one closes the connection.
void releaseConnection();
bool isConnected();
// The connection object; raises a database error when there is none.
mng::ConnectionDB* getConnection();
// The reference count (for diagnostics and tests).
int connectionRefs();
// Closes the connection whatever the count and forgets the remembered description, for a
// program that has changed its configuration.
void resetConnection();

// Keeps the register connection open for its lifetime.
class Interface {
public:
    Interface();
    explicit Interface(const mng::ConnectionInfo& info);
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    bool isActive() const;

private:
    // Only a reference actually taken is given back, so a failed opening cannot release
    // another holder's reference.
    bool held_ = false;
};

}  // namespace rdk
