#pragma once
// The one object through which a program reaches the framework: started once with the
// program's system id, it reads the configuration, keeps the running system's description
// and logs and shows errors.
#include <memory>
#include <string>

#include "manager/config/SysID.h"
#include "manager/config/VKException.h"
#include "manager/implem/ManagerImpl.h"

namespace mng {

class Configuration;
class Query;
class SystemInfo;
class User;

class Manager {
public:
    static Manager& getInstance();

    // The first call creates the running system's description and fixes the error-log path
    // (the given one, else "errors_log.xml" beside the program); every call counts.
    void init(SysID system, int libraryKind, const std::string& errorLogPath);
    // The call that brings the count to 0 drops the description.
    void done();
    bool isInitialised() const;

    // Reads the configuration file (form by extension); a file below version "3.0" is
    // first backed up and then rewritten as "3.0".
    void loadConfiguration(const std::string& fileName);

    // The operator's choice of the database link (no dialog when only one is possible);
    // false when none was chosen.
    bool selectLink();
    // The login dialog; true while an operator is logged in (a cancelled re-login keeps the
    // previous one).
    bool login();
    void refreshUser();
    bool changePassword();
    bool isUserLogged() const;
    User getUser() const;
    int getUserID() const;
    std::string getUserName() const;
    // Rights of the logged-in operator: of the running system, or of the given one.
    bool hasRight(const std::string& function) const;
    bool hasSystemRight(SysID system, const std::string& function) const;
    // The running system's name, as title bars show it.
    std::string getSystemCaption() const;

    // Inside a catch handler: the record of the exception being handled to the error log.
    void logError();
    void logErrorInfo(const VKException::Info& info);
    // Inside a catch handler: logged (when asked) and shown in the error dialog.
    void handleException(bool log);
    void handleExceptionMsg(const std::string& message);
    void handleExceptionEx(const std::string& message, const std::string& details, bool log);
    // The error dialog of the user interface (none: errors are only logged).
    void setErrorDialog(ManagerImpl::ErrorDialog dialog);
    // Handled errors are shown in the framework's error dialog, a failed change-log write in
    // a warning box, and the framework's dialogs show this program's name, version, owner
    // and operator. Programs with a user interface call it at start.
    void useFrameworkDialogs();
    // The about box, modally.
    void showAbout();

    // Raises VKEDefault "Biblioteka zoDoradav nie została zainicjowana" when not initialised.
    SystemInfo* getSystemInfo();
    Configuration& getConfiguration();
    std::string getOwner() const;
    SysID getSystemID() const;
    std::string getSystemName() const;
    std::string getProgramVersion() const;
    bool isReportNoteRequired() const;

    // LastLoggedUser of the running system's registry key, and the program user's name.
    std::string readLastLoggedUser() const;
    void saveLastLoggedUser(const std::string& name) const;
    static std::string windowsUserName();

    // The application connection (held by ManagerDB): observers, engine version, field-type
    // probe and the administration row of VK_REJESTR on connect.
    void connect();
    void disconnect();
    // DBVERSION of a system in VK_REJESTR; empty while not connected.
    std::string getDBVersion(SysID system);
    // False without a statement for an undefined system or a closed connection.
    bool setDBVersion(SysID system, const std::string& version);
    // Rows a SELECT built by the Query returns; -1 while not connected.
    int getRecordCount(const Query& query);
    static std::string getLibVersion() { return "4.31"; }
    static std::string getExeVersionText();

    ManagerImpl& impl() { return *impl_; }

    // SIGTERM and SIGINT end the program cleanly: the modal windows close with "cancel" and
    // the message loop ends; once the application's forms are deleted, what is not
    // committed is rolled back and the application connection and every other attachment
    // are detached; Run returns 0. Programs with a user interface call it in main before
    // the first connection, after core::blockTerminationSignals.
    static void endOnTerminationSignals();

private:
    Manager();
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    std::unique_ptr<ManagerImpl> impl_;
};

}  // namespace mng
