// Velmora: the register of stamp-duty fees. The framework for system 512 and the
// configuration, then the program's platform (link, database, update, login, register),
// then the main window, which ends the program when the platform did not start.
#include "ImportManager/forms/T_Progress.h"
#include "MenuHandlers.h"
#include "NOMARIS/screens/ScreensImpl.h"
#include "Startup.h"
#include "PROGMAIN/Platform.h"
#include "PROGMAIN/TMenuForm.h"
#include "core/Files.h"
#include "core/SystemInfo.h"
#include "core/TerminationSignals.h"
#include "manager/Manager.h"
#include "manager/user/AccountChecks.h"
#include "printing/TPrintWPTools.h"
#include "ui/Application.h"
#ifndef VELMORA_REDUCED
#include "velmora/ledger/Ksiegowosc.h"
#endif

#include <memory>

namespace {

constexpr int kSystemId = 512;
constexpr int kLibraryKind = 1;  // dbExpress

// The framework for the whole run: started with the configuration loaded, or not at all
// (the failure logged and shown); at the end the platform and then the Manager stop.
class ManagerInitializer {
public:
    explicit ManagerInitializer(const std::vector<std::string>& args)
    {
        mng::Manager& manager = mng::Manager::getInstance();
        try {
            manager.init(mng::SysID(kSystemId), kLibraryKind, "");
            started_ = true;
            manager.useFrameworkDialogs();
            mng::installUserServices();
            velmora::loadConfiguration(args);
        } catch (...) {
            manager.handleException(true);
            if (started_)
                manager.done();
            started_ = false;
        }
    }
    ~ManagerInitializer()
    {
        if (!started_)
            return;
        Platform::getInstance().shutdown();
        mng::Manager::getInstance().done();
    }
    bool isStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so that every thread inherits the block.
    core::blockTerminationSignals();
    // One settings file for both editions and every reader and writer of it.
    core::SetProgramSettings("VELMORA.INI");
    ui::Application::Initialize(argc, argv);
    ui::Application& app = ui::Application::instance();
    app.SetTitle("Rejestr Velmora");
    mng::Manager::endOnTerminationSignals();
    // The statement readers show their progress in its window.
    vxl::T_Progress::install();

    int result = 0;
    {
        ManagerInitializer manager(core::commandLineArgs());
        if (manager.isStarted()) {
            velmora::registerMenuHandlers();
            nms::installScreens();
#ifndef VELMORA_REDUCED
            // The ledger's windows, services and functions, taken away again before the
            // window system goes; the first administrator of a new database holds its rights.
            velmora::ledger::Ksiegowosc ksiegowosc;
            velmora::preparePlatform(Platform::getInstance(),
                                     {velmora::ledger::prawaNowejBazy(), velmora::ledger::poleceniaNowejBazy()});
#else
            velmora::preparePlatform(Platform::getInstance());
            Platform::getInstance().reducedRegister = true;
            // The RTF window's print icon also writes the caller's target file.
            prn::TPrintWPTools::setPrintIconSaves(true);
#endif
            Platform::getInstance().initialize(true);
#ifndef VELMORA_REDUCED
            if (Platform::getInstance().isInitialised())
                ksiegowosc.poStarcie();
#endif
            TMenuForm mainForm;
            app.SetMainForm(&mainForm);
            result = app.Run();
            nms::removeScreens();
        }
    }
    return result;
}
