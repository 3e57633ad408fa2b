// Trandor: moves the persons, the change log and the fee tables of a Velmora database into
// the KMT database. No login, no menu and no arguments; "test.xml" and "100520.spt" are
// read from the current folder when the window is first shown.
#include "NOMARIS/ManagerSMS.h"
#include "core/TerminationSignals.h"
#include "manager/Manager.h"
#include "manager/db/User.h"
#include "transfer/T_MainFRM.h"
#include "ui/Application.h"
#include "xml/XMLElement.h"

int main(int argc, char** argv)
{
    // Before any thread exists, so that every thread inherits the block.
    core::blockTerminationSignals();
    ui::Application::Initialize(argc, argv);
    ui::Application& app = ui::Application::instance();
    xmlLib::XMLElement::setTransferToolWriter(true);
    mng::User::setReadSid(true);
    nms::ManagerSMS::setEnabled(true);
    mng::Manager::endOnTerminationSignals();
    int result = 0;
    {
        T_MainFRM mainForm(nullptr);
        app.SetMainForm(&mainForm);
        result = app.Run();
    }
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised())
        m.done();
    return result;
}
