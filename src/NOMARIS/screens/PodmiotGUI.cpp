/*
 * Guards the register's screens: each action asks the connection for its right first, and a
 * refusal ends it with false, an empty id or nothing shown. Editing and deleting then compare the
 * owners of the person and the address with the current operator, using a UtilsDB made for that
 * check. Viewing, adding, editing and erasing share one TfmOsobaEdit that lives as long as this
 * object, while the change and owner dialogs are created per call. The connection is borrowed and
 * must outlive the object.
 */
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

// Adds the offsets of the control and all its parents: point (5, 5) in a control at (10, 20) on a
// parentless form at (100, 200) gives (115, 225). A null control returns the point unchanged.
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
        // An exception stops here, and the caller gets 'N' as if no kind had been chosen.
        mng::Manager::getInstance().handleException(true);
        return 'N';
    }
}

PodmiotGUI::PodmiotGUI(ConnectionNM* connection)
    : connection_(connection), dialog_(std::make_unique<TfmOsobaEdit>(nullptr, connection)) {}

// Defined here, where TfmOsobaEdit is a complete type, which a unique_ptr needs in order to delete
// it.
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

bool PodmiotGUI::canEdit(const mng::PodmiotID& id) {
    if (!connection_->checkRights(rkEdit, true)) return false;
    // An id of zero or less names no stored person, so there is no owner to compare.
    if (!connection_->isOwnerCheck() || id.getIdOsoby() <= 0) return true;
    UtilsDB u(connection_->getConnection());
    const mng::UserID osb = u.getOsobaOwner(OsobaID(id.getIdOsoby()));
    const mng::UserID adr = u.getAdresOwner(AdresID(id.getIdAdresu()));
    const mng::UserID me = connection_->getUser().getID();
    // Owning either part is enough, and an unknown owner blocks nobody. With person owner 7 and
    // address owner 9, operator 9 may edit, while operator 5 gets the warning with both names.
    if (osb == mng::kUndefinedUserID || adr == mng::kUndefinedUserID || osb == me || adr == me) return true;
    std::string text = "Operator może edytować tylko dane przez siebie wprowadzone\n"
                       "Wybrana osoba przypisana jest do innego operatora\n\n";
    if (osb == adr)
        text += "Właściciel danych: '" + connection_->getUserById(osb).getName() + "'";
    else
        text += "Właściciel danych osobowych: '" + connection_->getUserById(osb).getName() + "'\n" +
                "Właściciel danych adresowych: '" + connection_->getUserById(adr).getName() + "'";
    mng::showWarning(text, "Kontrola uprawnień");
    return false;
}

bool PodmiotGUI::edit(const mng::PodmiotID& id, bool simple) {
    if (!canEdit(id)) return false;
    return dialog_->editPodmiot(id, simple, upperCase());
}

bool PodmiotGUI::canDelete(const mng::PodmiotID& id) {
    static const char* const kTitle = "Usuwanie danych";
    constexpr int kOk = 0x30;
    constexpr int kYesNo = 0x30 | 4 | 0x100;
    constexpr int kOkCancel = 0x30 | 1 | 0x100;
    UtilsDB u(connection_->getConnection());
    const OsobaID osoba(id.getIdOsoby());
    // The administrator right skips the owner checks only; the usage count and the questions below
    // still apply.
    if (!connection_->hasRight(rkAdmin)) {
        const mng::UserID me = connection_->getUser().getID();
        const mng::UserID adr = u.getAdresOwner(AdresID(id.getIdAdresu()));
        // Stricter than canEdit: owning the person doesn't help when the address belongs to
        // another known operator.
        if (adr != mng::kUndefinedUserID && adr != me) {
            mng::showMessageDlg("Usunięcie wybranych danych nie jest możliwe, ponieważ\n"
                                "dane adresowe są przypisane do innego operatora\n\nWłaściciel danych adresowych: '" +
                                    connection_->getUserById(adr).getName() + "'",
                                kTitle, 'W', kOk);
            return false;
        }
        // Erasing the only address removes the person as well, so just in that case the person's
        // owner counts too.
        if (u.countAddresses(osoba) == 1) {
            const mng::UserID osb = u.getOsobaOwner(osoba);
            if (osb != mng::kUndefinedUserID && osb != me) {
                mng::showMessageDlg("Usunięcie wybranych danych nie jest możliwe, ponieważ\n"
                                    "dane osobowe są przypisane do innego operatora\n\nWłaściciel danych osobowych: '" +
                                        connection_->getUserById(osb).getName() + "'",
                                    kTitle, 'W', kOk);
                return false;
            }
        }
    }
    const int systems = u.countSystems(osoba, AdresID(id.getIdAdresu()));
    if (systems < 1) {
        // A person no system uses needs two confirmations, and the second question appears only
        // after a Yes to the first. When systems use the data, one question stating their number
        // replaces both.
        return mng::showMessageDlg("Czy na pewno usunąć wybraną osobę z bazy?", kTitle, 'W', kYesNo) == ui::mrYes &&
               mng::showMessageDlg("Proszę potwierdzić usunięcie danych wybranej osoby", kTitle, 'W', kOkCancel) ==
                   ui::mrOk;
    }
    return mng::showMessageDlg("Dane wybranej osoby są wykorzystywane w innych systemach (liczba systemów: " +
                                   std::to_string(systems) + ").\nCzy pomimo tego usunąć te dane?",
                               kTitle, 'W', kYesNo) == ui::mrYes;
}

bool PodmiotGUI::erase(const mng::PodmiotID& id) {
    if (!connection_->checkRights(rkDelete, true)) return false;
    // Must stay before the dialog call, as the owner checks and the confirmations made here happen
    // in canDelete.
    if (!canDelete(id)) return false;
    return dialog_->erasePodmiot(id);
}

void PodmiotGUI::changesInfo(const mng::PodmiotID& id) {
    if (!connection_->checkRights(rkView, true)) return;
    TNMChangesInfo dlg(nullptr, connection_);
    dlg.show(id);
}

bool PodmiotGUI::changeOwner(const mng::PodmiotID& id) {
    // Changing the owner takes the administrator right, so owning the data or having the edit
    // right isn't enough.
    if (!connection_->checkRights(rkAdmin, true)) return false;
    TNMChangeOwner dlg(nullptr, connection_);
    return dlg.setPodmiot(id);
}

}  // namespace nms
