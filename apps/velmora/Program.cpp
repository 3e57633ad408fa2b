// The framework for system 512 and the configuration, then the program's platform, then
// the main window, which ends the program when the platform did not start.
#include "Program.h"

#include "ImportManager/forms/T_Progress.h"
#include "MenuHandlers.h"
#include "NOMARIS/screens/ScreensImpl.h"
#include "PROGMAIN/Platform.h"
#include "PROGMAIN/TMenuForm.h"
#include "Startup.h"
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

namespace velmora {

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
            loadConfiguration(args);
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

int runProgram(int argc, char** argv, const ProgramHooks& hooks)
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
    if (hooks.applicationReady)
        hooks.applicationReady();

    int result = 0;
    {
        ManagerInitializer manager(hooks.args ? *hooks.args : core::commandLineArgs());
        if (manager.isStarted()) {
            registerMenuHandlers();
            nms::installScreens();
#ifndef VELMORA_REDUCED
            // The ledger's windows, services and functions, taken away again before the
            // window system goes; the first administrator of a new database holds its rights.
            velmora::ledger::Ksiegowosc ksiegowosc;
            preparePlatform(Platform::getInstance(),
                            {velmora::ledger::prawaNowejBazy(), velmora::ledger::poleceniaNowejBazy()});
#else
            preparePlatform(Platform::getInstance());
            Platform::getInstance().reducedRegister = true;
            // The RTF window's print icon also writes the caller's target file.
            prn::TPrintWPTools::setPrintIconSaves(true);
#endif
            Platform::getInstance().initialize(true);
            const bool platformStarted = Platform::getInstance().isInitialised();
#ifndef VELMORA_REDUCED
            if (platformStarted)
                ksiegowosc.poStarcie();
#endif
            if (!hooks.started || hooks.started(platformStarted)) {
                TMenuForm mainForm;
                app.SetMainForm(&mainForm);
                if (hooks.mainWindow)
                    hooks.mainWindow(mainForm);
                result = app.Run();
            }
            nms::removeScreens();
        }
    }
    return result;
}

}  // namespace velmora
