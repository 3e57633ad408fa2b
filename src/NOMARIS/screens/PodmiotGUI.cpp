#include "NOMARIS/screens/PodmiotGUI.h"

#include <memory>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/UtilsDB.h"
#include "NOMARIS/VKExceptionNM.h"
#include "NOMARIS/screens/TNMChanges.h"
#include "NOMARIS/screens/TfmOsobaEdit.h"
#include "manager/formatki/TMessageDlg.h"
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

PodmiotGUI::PodmiotGUI(ConnectionNM* connection)
    : connection_(connection), dialog_(std::make_unique<TfmOsobaEdit>(nullptr, connection)) {}

PodmiotGUI::~PodmiotGUI() = default;

bool PodmiotGUI::upperCase() const { return connection_->getParams().useUpperCase(); }

void PodmiotGUI::preview(const mng::PodmiotID& id, bool simple) {
    if (!connection_->checkRights(rkView, true)) return;
    dialog_->viewPodmiot(id, simple, upperCase());
}

mng::PodmiotID PodmiotGUI::add(const Podmiot& podmiot, bool simple) {
    if (!connection_->checkRights(rkAdd, true)) return mng::PodmiotID();
    return dialog_->appendPodmiot(podmiot, simple, upperCase());
}

bool PodmiotGUI::ownerAllows(const mng::PodmiotID& id) {
    if (!connection_->isOwnerCheck()) return true;
    UtilsDB u(connection_->getConnection());
    const mng::UserID osb = u.getOsobaOwner(OsobaID(id.getIdOsoby()));
    const mng::UserID adr = u.getAdresOwner(AdresID(id.getIdAdresu()));
    const mng::UserID me = connection_->getUser().getID();
    if (osb == mng::kUndefinedUserID || adr == mng::kUndefinedUserID || osb == me || adr == me) return true;
    mng::showWarning("Operator może edytować tylko dane przez siebie wprowadzone\n"
                     "Właściciel danych osobowych: " + connection_->getUserById(osb).getName() +
                         "\nWłaściciel danych adresowych: " + connection_->getUserById(adr).getName(),
                     "Kontrola uprawnień");
    return false;
}

bool PodmiotGUI::edit(const mng::PodmiotID& id, bool simple) {
    if (!connection_->checkRights(rkEdit, true)) return false;
    if (!ownerAllows(id)) return false;
    return dialog_->editPodmiot(id, simple, upperCase());
}

void PodmiotGUI::changesInfo(const mng::PodmiotID& id) {
    if (!connection_->checkRights(rkView, true)) return;
    TNMChangesInfo dlg(nullptr, connection_);
    dlg.show(id);
}

bool PodmiotGUI::changeOwner(const mng::PodmiotID& id) {
    if (!connection_->checkRights(rkAdmin, true)) return false;
    TNMChangeOwner dlg(nullptr, connection_);
    return dlg.setPodmiot(id);
}

}  // namespace nms
