#include "Platform.h"

#include "NOMARIS/PlatformNM.h"
#include "TSplashScreen.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TfmError.h"
#include "manager/logExt/LogItem.h"
#include "manager/logExt/LogWriter.h"
#include "manager/updater/DatabaseUpdater.h"
#include "data/Field.h"
#include "printing/PrintOutput.h"
#include "printing/TfrmNetPrev.h"
#include "ui/Application.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr const char* kPlatformSource = "PROGMAIN\\platform";
constexpr const char* kFunction = "Platform::initialize";

// The splash while the start-up runs; closed when the sequence ends, also by an error.
class LogoManager {
public:
    explicit LogoManager(bool show)
    {
        if (!show)
            return;
        splash_ = std::make_unique<TSplashScreen>();
        splash_->Show();
        splash_->Repaint();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    }
    void step()
    {
        if (!splash_)
            return;
        splash_->Repaint();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The splash gives way to the login dialog: it is not left beside it.
    void close() { splash_.reset(); }

private:
    std::unique_ptr<TSplashScreen> splash_;
};

}  // namespace

Platform& Platform::getInstance()
{
    static Platform instance;
    return instance;
}

void Platform::initialize(bool showSplash)
{
    shutdown();
    try {
        run(showSplash);
    } catch (...) {
        // A termination signal closed a dialog of the start (the link, the new database, the
        // login): the program ends as asked, which is no error.
        if (ui::Application::instance().Terminated()) return;
        const mng::VKException::Info info;
        mng::Manager::getInstance().logErrorInfo(info);
        // The dialog shows the exception's message; a server error classified by the
        // framework has none, so its title and description take its place.
        std::string details;
        if (info.getExceptionMessage().empty())
            details = info.getTitle() + (info.hasDescription() ? "\n" + info.getDescription() : std::string());
        mng::showErrorDialogMsg(info, "Błąd uniemożliwiający pracę", details);
    }
}

void Platform::run(bool showSplash)
{
    mng::Manager& manager = mng::Manager::getInstance();
    prn::initPrintOutput();
    {
        LogoManager logo(showSplash);
        if (!manager.selectLink())
            throw mng::VKException("Nie zostało wybrane żadne łącze do bazy danych", kPlatformSource, kFunction, 225);
        logo.step();
        const mng::ConnectionInfo& link = manager.getSystemInfo()->getConnectionInfo();
        if (prepareDatabase && !prepareDatabase(link))
            throw mng::VKException("Nie utworzono bazy danych " + link.getAlias(), kPlatformSource, kFunction, __LINE__);
        manager.connect();
        updateDatabase();
        logo.close();
        if (!manager.login())
            throw mng::VKException("Operator nie został zalogowany", kPlatformSource, kFunction, 240);
        nms::init(true, reducedRegister);
        registerStarted_ = true;
        logo.step();
        prn::registerReportPreview();
        logo.step();
    }
    initialised_ = true;
}

void Platform::updateDatabase()
{
    udb::DatabaseUpdater updater(mng::SysID(512), scriptFolder);
    if (!updater.ensureVersionColumn()) {
        // An older database keeps its version in the administration row's parameters.
        mng::QueryDB q;
        q.openSQL("SELECT PARAMS FROM VK_REJESTR WHERE ID_SYSTEMU=2");
        const std::string params = core::Trim(q.fieldByName("PARAMS").AsString());
        q.close();
        std::string version = params.size() > 23 ? params.substr(23, 8) : std::string();
        std::erase(version, '.');
        updater.setVersion(version);
    }
    std::string done;
    updater.run(done);
    const std::string reached = updater.lastDone();
    if (!reached.empty())
        mng::LogWriter().write(
            mng::LogItem(mng::SysID(512), 0, 3, "Skrypty do wersji: " + reached + (updater.failed() ? " nast. błąd" : "")));
    // The program never works on a half-updated database.
    if (updater.failed())
        throw mng::VKEDefault("Baza danych nie została zaktualizowana", updater.errorText(), kPlatformSource,
                              "Platform::updateDatabase", __LINE__);
}

void Platform::shutdown()
{
    if (registerStarted_) {
        nms::close();
        registerStarted_ = false;
    }
    initialised_ = false;
}
