// Velmora: the register of stamp-duty fees. Start-up in the framework's order: the
// Manager for system 512, the configuration, the link, the connection, the operator.
#include "Startup.h"
#include "TfmGlowne.h"
#include "core/SystemInfo.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/user/AccountChecks.h"
#include "ui/Application.h"

#include <memory>

namespace {

constexpr int kSystemId = 512;
constexpr int kLibraryKind = 1;  // dbExpress

// The Manager's use count, held for the whole run (the last done disconnects).
class ManagerGuard {
public:
    ManagerGuard() { mng::Manager::getInstance().init(mng::SysID(kSystemId), kLibraryKind, ""); }
    ~ManagerGuard() { mng::Manager::getInstance().done(); }
};

}  // namespace

int main(int argc, char** argv)
{
    ui::Application::Initialize(argc, argv);
    ui::Application& app = ui::Application::instance();
    app.SetTitle("Rejestr Velmora");

    mng::Manager& manager = mng::Manager::getInstance();
    std::unique_ptr<ManagerGuard> guard;
    try {
        guard = std::make_unique<ManagerGuard>();
        manager.useFrameworkDialogs();
        mng::installUserServices();
        velmora::startUp(core::commandLineArgs());
    } catch (...) {
        manager.handleException(true);
        mng::showError("Aplikacja zostanie zamknięta");
        return 1;
    }

    velmora::TfmGlowne mainForm;
    mainForm.setStatus(manager.getUserName(), manager.getSystemInfo()->getConnectionInfo().getAlias());
    app.SetMainForm(&mainForm);
    return app.Run();
}
