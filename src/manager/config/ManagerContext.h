#pragma once
// What the configuration layer and the error record need to know about the running
// program. The manager's implementation installs itself here, so that the lower modules
// ask it without linking the facade (which sits above them).
#include <memory>
#include <string>

#include "manager/config/SysID.h"

namespace xmlLib {
class XMLElement;
}

namespace mng {

class ManagerContext {
public:
    virtual ~ManagerContext() = default;

    virtual bool isInitialised() const { return false; }
    // Id of the running system; raises the "not initialised" VKEDefault when there is none.
    virtual SysID runningSystemID() const;
    // NAZWA of the logged-in operator, empty when nobody is logged in.
    virtual std::string loggedUserName() const { return {}; }
    // Engine and client-library version texts of the application connection.
    virtual std::string serverVersion() const { return {}; }
    virtual std::string clientVersion() const { return {}; }
    // The running system's "systemInfo" element, or none.
    virtual std::unique_ptr<xmlLib::XMLElement> systemInfoXML() const;
    // DBVERSION of a system in VK_REJESTR; empty without a connection.
    virtual std::string databaseVersion(SysID) const { return {}; }
    // Component names of the active form, custom form and focused control (empty: none).
    virtual std::string activeFormName() const { return {}; }
    virtual std::string activeCustomFormName() const { return {}; }
    virtual std::string activeControlName() const { return {}; }

    // The installed context, or a default one that knows nothing.
    static const ManagerContext& current();
    // nullptr uninstalls; the caller keeps ownership.
    static void install(const ManagerContext* context);

    // The error every operation raises while the framework is not initialised.
    [[noreturn]] static void throwNotInitialised();
};

}  // namespace mng
