/*
 * Carries the process from start to end in a fixed order: signals blocked, application made,
 * switches set, window shown, events run, framework stopped. The window lives in an inner scope,
 * so it is destroyed while the Manager still stands.
 */
#include "Program.h"

#include "NOMARIS/ManagerSMS.h"
#include "core/TerminationSignals.h"
#include "manager/Manager.h"
#include "manager/db/User.h"
#include "transfer/T_MainFRM.h"
#include "ui/Application.h"
#include "xml/XMLElement.h"

namespace trandor {

int runProgram(int argc, char** argv, const ProgramHooks& hooks)
{
    // Before any thread exists, so that every thread inherits the block.
    core::blockTerminationSignals();
    ui::Application::Initialize(argc, argv);
    ui::Application& app = ui::Application::instance();
    xmlLib::XMLElement::setTransferToolWriter(true);
    mng::User::setReadSid(true);
    nms::ManagerSMS::setEnabled(true);
    mng::Manager::endOnTerminationSignals();
    if (hooks.applicationReady)
        hooks.applicationReady();
    int result = 0;
    {
        T_MainFRM mainForm(nullptr);
        app.SetMainForm(&mainForm);
        if (hooks.mainWindow)
            hooks.mainWindow(mainForm);
        result = app.Run();
    }
    mng::Manager& m = mng::Manager::getInstance();
    // One call may not bring it down, so done is repeated until the Manager reports itself
    // stopped.
    while (m.isInitialised())
        m.done();
    return result;
}

}  // namespace trandor
