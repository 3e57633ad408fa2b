/*
 * Gives a program its single entry to the framework. Configuration, login, rights and error
 * handling are passed to the owned ManagerImpl, while connecting, database versions and record
 * counts go straight to the ManagerDB singleton. Two adapters work in the other direction: one
 * lets dialogs ask the manager for program and operator details, the other brings the template
 * engine's messages into the framework's dialogs. The template engine's adapter is installed on
 * construction, the dialogs' only by useFrameworkDialogs.
 */
#include "manager/Manager.h"

#include "manager/db/ManagerDB.h"

#include "manager/config/VersionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "manager/formatki/DialogContext.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/formatki/TfmError.h"
#include "manager/formatki/TfmOProgramie.h"
#include "manager/logExt/LogWriter.h"
#include "data/DataSet.h"
#include "sql/Database.h"
#include "ui/Application.h"
#include "utils/ptr/PtrMessages.h"

namespace mng {

namespace {
// What the framework's dialogs show of the running program, read from the manager.
class ManagerDialogContext final : public DialogContext {
public:
    // Keeps a reference rather than copied texts, so a dialog shows what the manager reports at
    // the moment it asks.
    explicit ManagerDialogContext(Manager& manager) : manager_(manager) {}
    std::string systemName() const override { return manager_.getSystemName(); }
    std::string programVersion() const override { return manager_.getProgramVersion(); }
    std::string ownerText() const override { return manager_.getOwner(); }
    SysID systemID() const override { return manager_.getSystemID(); }
    std::string databaseVersion() const override
    {
        // A dialog must still open when the version cannot be read, so both an uninitialised
        // manager and a failed read give an empty text. The check comes first because
        // getSystemInfo raises before init.
        try {
            return manager_.isInitialised() ? manager_.getSystemInfo()->getDatabaseVersion() : std::string();
        } catch (...) {
            return {};
        }
    }
    std::string userName() const override { return user().getName(); }
    std::string userDescription() const override { return user().getDescription(); }
    bool reportNoteRequired() const override { return manager_.isReportNoteRequired(); }

private:
    static User user()
    {
        // While ManagerDB has no connection manager, a default User stands in, so the name and
        // description can be asked for before connecting. The user is fetched anew for each
        // question, which lets a changed login show up.
        ManagerDB& db = ManagerDB::instance();
        return db.getConnectionMan() ? db.getUser() : User();
    }
    Manager& manager_;
};
}  // namespace

namespace {

// The template engine's reports through the framework's message dialog and error handling.
class ManagerPtrKomunikaty : public ptr::Komunikaty {
public:
    void info(const std::string& text, const std::string& caption) override { showInfo(text, caption); }
    void error(const std::string& text, const std::string& caption) override { showError(text, caption); }
    // The manager is looked up when an error arrives, not when this object is built, because it is
    // built inside the Manager constructor, where getInstance would re-enter an unfinished
    // initialisation.
    void handleException(bool log) override { Manager::getInstance().handleException(log); }
    void handleExceptionMsg(const std::string& prefix) override
    {
        Manager::getInstance().handleExceptionMsg(prefix);
    }
};

}  // namespace

Manager::Manager() : impl_(std::make_unique<ManagerImpl>())
{
    // Static, because the template engine is given its address and may report long after this
    // constructor has returned.
    static ManagerPtrKomunikaty komunikaty;
    ptr::setKomunikaty(&komunikaty);
}
Manager::~Manager() = default;

Manager& Manager::getInstance()
{
    // Built by the first call; if several threads arrive together, the language lets one build it
    // while the others wait.
    static Manager instance;
    return instance;
}

void Manager::init(SysID system, int libraryKind, const std::string& errorLogPath)
{
    impl_->init(system, libraryKind, errorLogPath);
}

void Manager::done() { impl_->done(); }
bool Manager::isInitialised() const { return impl_->isInitialised(); }
void Manager::loadConfiguration(const std::string& fileName) { impl_->loadConfiguration(fileName); }
void Manager::logError() { impl_->logError(); }
void Manager::logErrorInfo(const VKException::Info& info) { impl_->logErrorInfo(info); }
void Manager::handleException(bool log) { impl_->handleException(log); }
// Logs in every case, whereas handleException and handleExceptionEx leave that to the caller.
void Manager::handleExceptionMsg(const std::string& message) { impl_->handleExceptionEx(message, "", true); }

void Manager::handleExceptionEx(const std::string& message, const std::string& details, bool log)
{
    impl_->handleExceptionEx(message, details, log);
}

void Manager::setErrorDialog(ManagerImpl::ErrorDialog dialog) { impl_->setErrorDialog(std::move(dialog)); }

void Manager::useFrameworkDialogs()
{
    // Static, because its address is handed out and must outlive this call. Calling the method
    // again installs the same object.
    static ManagerDialogContext context(*this);
    DialogContext::install(&context);
    impl_->setErrorDialog(&showErrorRecord);
    LogWriter::setFailureNotifier([](const std::string& text, const std::string& title) { showInfo(text, title); });
    // Errors that leave an event handler reach the application's handler: logged and shown
    // there too, unless the program installed a handler of its own.
    ui::Application& app = ui::Application::instance();
    // A second call finds the handler set by the first and leaves it in place.
    if (!app.OnException)
        app.OnException = [this](ui::Component*, std::exception_ptr error) {
            try {
                // Rethrowing reveals the type behind the pointer and also makes the error the
                // current exception again, which handleException needs, since it works on the
                // exception being handled.
                std::rethrow_exception(error);
            } catch (const data::EAbort&) {
                // an operation a handler chose to abort: nothing to show
            } catch (...) {
                handleException(true);
            }
        };
}

void Manager::showAbout()
{
    TfmOProgramie about;
    // Returns only once the box is closed, so the local form lives as long as it is shown.
    about.ShowModal();
}

SystemInfo* Manager::getSystemInfo() { return impl_->getSystemInfo(); }
Configuration& Manager::getConfiguration() { return impl_->getConfiguration(); }
std::string Manager::getOwner() const { return impl_->getOwnerText(); }
SysID Manager::getSystemID() const { return impl_->getSystemID(); }
std::string Manager::getSystemName() const { return impl_->getSystemName(); }
std::string Manager::getProgramVersion() const { return impl_->getProgramVersion(); }
bool Manager::isReportNoteRequired() const { return impl_->isReportNoteRequired(); }
std::string Manager::readLastLoggedUser() const { return impl_->readLastLoggedUser(); }
void Manager::saveLastLoggedUser(const std::string& name) const { impl_->saveLastLoggedUser(name); }
std::string Manager::windowsUserName() { return ManagerImpl::windowsUserName(); }
std::string Manager::getExeVersionText() { return VersionInfo::exeVersionText(); }

void Manager::connect() { ManagerDB::instance().connect(); }
void Manager::disconnect() { ManagerDB::instance().disconnect(); }
std::string Manager::getDBVersion(SysID system) { return ManagerDB::instance().getDBVersion(system); }
bool Manager::setDBVersion(SysID system, const std::string& version) {
    return ManagerDB::instance().setDBVersion(system, version);
}
int Manager::getRecordCount(const Query& query) { return ManagerDB::instance().getRecordCount(query); }

bool Manager::selectLink() { return impl_->selectLink(); }
bool Manager::login() { return impl_->login(); }
void Manager::refreshUser() { impl_->refreshUser(); }
bool Manager::changePassword() { return impl_->changePassword(); }
bool Manager::isUserLogged() const { return impl_->isUserLogged(); }
User Manager::getUser() const { return impl_->getUser(); }
int Manager::getUserID() const { return impl_->getUserID(); }
std::string Manager::getUserName() const { return impl_->getUserName(); }
bool Manager::hasRight(const std::string& function) const { return impl_->hasRight(function); }
bool Manager::hasSystemRight(SysID system, const std::string& function) const
{
    return impl_->hasSystemRight(system, function);
}
std::string Manager::getSystemCaption() const { return impl_->getSystemName(); }

void Manager::endOnTerminationSignals()
{
    // The signal number is ignored: each watched signal leads to the same shutdown.
    ui::Application::instance().WatchTerminationSignals([](int) {
        try {
            // The application connection is closed through ManagerDB first, while its attachment
            // still exists; detaching everything at once would cut it off before its own
            // disconnect could run.
            if (ManagerDB::instance().isConnected())
                ManagerDB::instance().disconnect();
        } catch (...) {
            // The attachment is detached below in any case.
        }
        // Takes the attachments ManagerDB does not hold, and also its own when the disconnect
        // above failed.
        sql::Database::detachAll();
    });
}

}  // namespace mng
