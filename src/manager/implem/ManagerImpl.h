#pragma once
// The state behind the Manager facade: use count, configuration, the running system's
// description and the error log.
#include <functional>
#include <memory>
#include <string>

#include "manager/config/Configuration.h"
#include "manager/config/ManagerContext.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/VKException.h"

namespace mng {

class ConfigurationIO;
class User;

class ManagerImpl : public ManagerContext {
public:
    // Shows an error record: with a caller's title and details, or (both null) its own.
    using ErrorDialog = std::function<void(const VKException::Info& info, const std::string* title,
                                           const std::string* details)>;

    ManagerImpl();
    ~ManagerImpl() override;
    ManagerImpl(const ManagerImpl&) = delete;
    ManagerImpl& operator=(const ManagerImpl&) = delete;

    void init(SysID system, int libraryKind, const std::string& errorLogPath);
    void done();
    bool isInitialised() const override { return useCount_ > 0; }
    int getUseCount() const { return useCount_; }

    // Reads the file; a file below version "3.0" is backed up and rewritten as "3.0".
    void loadConfiguration(const std::string& fileName);
    const std::string& getConfigurationFileName() const { return configFileName_; }
    // Name of the last backup made or found identical (empty when none was needed).
    const std::string& getLastBackupFileName() const { return lastBackup_; }

    // The link choice (a dialog unless one link is possible); a chosen link goes to the
    // connection manager, which reconnects when it was connected.
    bool selectLink();
    // The login dialog with the remembered (else the program user's) name proposed; the
    // name of an operator who logged in is remembered.
    bool login();
    void refreshUser();
    bool changePassword();
    // The logged-in operator, held by the connection manager; empty before init.
    bool isUserLogged() const;
    User getUser() const;
    int getUserID() const;
    std::string getUserName() const;
    // The operator's right of the running system, or of the given one.
    bool hasRight(const std::string& function) const;
    bool hasSystemRight(SysID system, const std::string& function) const;

    void logError();
    void logErrorInfo(const VKException::Info& info) { appendToErrorLog(info); }
    void handleException(bool log);
    void handleExceptionEx(const std::string& title, const std::string& details, bool log);
    void setErrorDialog(ErrorDialog dialog) { errorDialog_ = std::move(dialog); }

    void checking() const;
    SystemInfo* getSystemInfo();
    Configuration& getConfiguration() { return configuration_; }
    std::string getOwnerText() const;
    SysID getSystemID() const;
    std::string getSystemName() const;
    std::string getProgramVersion() const;
    const std::string& getErrorLogPath() const { return errorLogPath_; }
    bool isReportNoteRequired() const { return reportNoteRequired_; }

    // LastLoggedUser of section "Manager" in the running system's registry key.
    std::string readLastLoggedUser() const;
    // Writes it; every error is swallowed.
    void saveLastLoggedUser(const std::string& name) const;
    static std::string windowsUserName();

    // Appends the record's element before the closing tag of the error log; never raises.
    void appendToErrorLog(const VKException::Info& info) noexcept;

    // ManagerContext
    SysID runningSystemID() const override;
    std::string loggedUserName() const override { return getUserName(); }
    std::string serverVersion() const override;
    std::unique_ptr<xmlLib::XMLElement> systemInfoXML() const override;
    std::string databaseVersion(SysID system) const override;
    std::string activeFormName() const override;
    std::string activeCustomFormName() const override;
    std::string activeControlName() const override;

    // Backup name number n of a configuration file: "<stem>_copy<n><ext>"; a name without
    // "." in its own file name gets ".xmk" (n = 0: the name and ".xmk" alone).
    static std::string backupFileName(const std::string& fileName, int number);

private:
    std::string makeBackup(ConfigurationIO& io);

    int useCount_ = 0;
    std::string configFileName_;
    std::string errorLogPath_;
    Configuration configuration_;
    std::unique_ptr<SystemInfo> systemInfo_;
    bool reportNoteRequired_ = false;
    std::string lastBackup_;
    // Backups made by this run; raised before each use, so the first is number 11.
    int backupCounter_ = 10;
    ErrorDialog errorDialog_;
};

}  // namespace mng
