#pragma once
// The system a program runs as: id, name, owner, the chosen link's description and the
// system's parameters from the configuration.
#include <memory>
#include <string>

#include "manager/config/ConnectionInfo.h"
#include "manager/config/Parameters.h"
#include "manager/config/SysID.h"

namespace mng {

class Configuration;

class SystemInfo {
public:
    explicit SystemInfo(SysID sysId) : sysId_(sysId) {}

    // Fills name, owner, parameters and the description of the link with that id; true when
    // a link was found and copied.
    bool load(const std::string& linkId, const Configuration& configuration);

    SysID getSysID() const { return sysId_; }
    const std::string& getName() const { return name_; }
    // The chosen link's owner when it has one, else the configuration's.
    std::string getOwner() const;
    // Version text of the running program file.
    std::string getVersion() const;
    // DBVERSION of this system; empty without a connection.
    std::string getDatabaseVersion() const;
    ConnectionInfo& getConnectionInfo() { return connection_; }
    const ConnectionInfo& getConnectionInfo() const { return connection_; }
    const Parameters& getParameters() const { return parameters_; }
    std::string getParameter(const std::string& key) const { return parameters_.valueOf(key); }

    // "systemInfo" element, owned by the caller; none when it cannot be built.
    std::unique_ptr<xmlLib::XMLSequence> toXML() const;

private:
    SysID sysId_;
    std::string name_;
    std::string owner_;
    ConnectionInfo connection_;
    Parameters parameters_;
};

}  // namespace mng
