#include "NOMARIS/screens/PodmiotGUI.h"

#include <memory>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/VKExceptionNM.h"
#include "NOMARIS/screens/TNMSelectDlg.h"
#include "manager/Manager.h"
#include "ui/Control.h"

namespace nms {

ui::Point screenPoint(const ui::Control* c, int x, int y) {
    for (; c; c = c->Parent()) {
        x += c->Left();
        y += c->Top();
    }
    return ui::Point{x, y};
}

char chooseNewKind(char allowedKind) {
    try {
        TNMAppendDlg dlg(nullptr);
        return dlg.choose(allowedKind);
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
        return 'N';
    }
}

namespace {
[[noreturn]] void noDialog(const char* function) {
    throw VKExceptionNM("Okno danych osobowych nie jest dostępne", "source\\nm_gui", function, __LINE__, "");
}
}  // namespace

PodmiotGUI::PodmiotGUI(ConnectionNM* connection) : connection_(connection) {}
PodmiotGUI::~PodmiotGUI() = default;

void PodmiotGUI::preview(const mng::PodmiotID&, bool) {
    if (!connection_->checkRights(rkView, true)) return;
    noDialog("PodmiotGUI::preview");
}

mng::PodmiotID PodmiotGUI::add(const Podmiot&, bool) {
    if (!connection_->checkRights(rkAdd, true)) return mng::PodmiotID();
    noDialog("PodmiotGUI::add");
}

bool PodmiotGUI::edit(const mng::PodmiotID&, bool) {
    if (!connection_->checkRights(rkEdit, true)) return false;
    noDialog("PodmiotGUI::edit");
}

void PodmiotGUI::changesInfo(const mng::PodmiotID&) {
    if (!connection_->checkRights(rkView, true)) return;
    noDialog("PodmiotGUI::changesInfo");
}

bool PodmiotGUI::changeOwner(const mng::PodmiotID&) {
    if (!connection_->checkRights(rkAdmin, true)) return false;
    noDialog("PodmiotGUI::changeOwner");
}

}  // namespace nms
