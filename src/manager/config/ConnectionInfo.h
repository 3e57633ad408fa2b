#pragma once
// The plain value that describes one database link.
#include <memory>
#include <string>

#include "manager/config/Parameters.h"

namespace mng {

class ConnectionInfo {
public:
    // Server kinds: 0 not set, 1 Interbase, 2 Oracle, 3 Firebird, 4 InterbaseIB.
    using DbKind = int;
    // Data-access libraries: 0 not set (every library), 1 dbExpress, 2 IBExpress, 3 ADO, 4 BDE.
    using LibType = int;
    // Protocols: 0 not set, 1 TCPIP, 2 NetBUI, 3 local.
    using Protocol = int;

    const std::string& getId() const { return id_; }
    const std::string& getName() const { return name_; }
    DbKind getKind() const { return kind_; }
    Protocol getProtocol() const { return protocol_; }
    const std::string& getAlias() const { return alias_; }
    const std::string& getUser() const { return user_; }
    const std::string& getPassword() const { return password_; }
    const std::string& getServerCharSet() const { return serverCharSet_; }
    const std::string& getDialect() const { return dialect_; }
    const std::string& getVendorLib() const { return vendorLib_; }
    const std::string& getOwner() const { return owner_; }
    const std::string& getLibraryName() const { return libraryName_; }
    const std::string& getDriverFunc() const { return driverFunc_; }
    const Parameters& getParameters() const { return parameters_; }
    Parameters& getParameters() { return parameters_; }
    bool hasOwner() const { return !owner_.empty(); }

    void setId(std::string v) { id_ = std::move(v); }
    void setName(std::string v) { name_ = std::move(v); }
    void setKind(DbKind v) { kind_ = v; }
    void setProtocol(Protocol v) { protocol_ = v; }
    void setAlias(std::string v) { alias_ = std::move(v); }
    void setUser(std::string v) { user_ = std::move(v); }
    void setPassword(std::string v) { password_ = std::move(v); }
    void setServerCharSet(std::string v) { serverCharSet_ = std::move(v); }
    void setDialect(std::string v) { dialect_ = std::move(v); }
    void setVendorLib(std::string v) { vendorLib_ = std::move(v); }
    // These three are stored trimmed.
    void setOwner(const std::string& v);
    void setLibraryName(const std::string& v);
    void setDriverFunc(const std::string& v);

    // Empties everything but the name.
    void clear();

    // Same database for the same login: aliases equal ignoring case, users and passwords
    // equal exactly. Nothing else takes part.
    bool operator==(const ConnectionInfo& other) const;
    bool operator!=(const ConnectionInfo& other) const { return !(*this == other); }

    // "connection" element for error reports (no name, user, password or owner).
    std::unique_ptr<xmlLib::XMLSequence> toXML() const;

    static std::string kindName(DbKind code);
    static std::string protocolName(Protocol code);
    static std::string libTypeName(LibType code);
    static DbKind kindFromName(const std::string& text);
    static Protocol protocolFromName(const std::string& text);
    static LibType libTypeFromName(const std::string& text);
    // The protocol a database path's form implies.
    static Protocol protocolFromPath(const std::string& path);

private:
    std::string id_;
    std::string name_;
    DbKind kind_ = 0;
    Protocol protocol_ = 0;
    std::string alias_;
    std::string user_;
    std::string password_;
    std::string serverCharSet_;
    std::string dialect_;
    std::string vendorLib_;
    std::string owner_;
    std::string libraryName_;
    std::string driverFunc_;
    Parameters parameters_;
};

}  // namespace mng
