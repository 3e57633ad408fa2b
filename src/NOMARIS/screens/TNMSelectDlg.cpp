/*
 * Runs two small modal dialogs. The first takes an entity id, loads the entity, puts its name, NIP
 * and address into the controls and reports whether the user accepted it. The second asks which
 * kind of entity to add and answers with a letter, 'N' standing for no choice. Both constructors
 * bind controls and handlers by name, so the control pointers are usable only once LoadForm has
 * run.
 */
#include "NOMARIS/screens/TNMSelectDlg.h"

#include <memory>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMSelectDlg);
VELMORA_FORM(TNMAppendDlg);

namespace nms {

TNMSelectDlg::TNMSelectDlg(ui::Component* owner, ConnectionNM* connection) : ui::Form(owner), connection_(connection) {
    ui::FormBinder b;
    b.member(edNazwa, "edNazwa")
        .member(edNip, "edNip")
        .member(edAdres, "edAdres")
        .member(sbInfo, "sbInfo")
        .member(bbSelect, "bbSelect")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TNMSelectDlg::FormShow)
        .handler("sbInfoClick", this, &TNMSelectDlg::sbInfoClick);
    ui::LoadForm(*this, velmora_forms::TNMSelectDlg, b);
}

bool TNMSelectDlg::confirm(const mng::PodmiotID& id, ConnectionNM* connection) {
    TNMSelectDlg dlg(nullptr, connection);
    return dlg.showFor(id);
}

bool TNMSelectDlg::showFor(const mng::PodmiotID& id) {
    LoaderNM loader(connection_->getConnection());
    return show(loader.load(id, false));
}

// Keeps the id for sbInfoClick, which previews the same entity while the window is open. A modal
// result other than mrOk counts as a refusal.
bool TNMSelectDlg::show(const Podmiot& p) {
    id_ = p.getPodmiotID();
    edNazwa->SetCaption(p.getNazwa());
    edNip->SetCaption(p.getNip().text());
    edAdres->SetCaption(p.getAdresText(true));
    return ShowModal() == ui::mrOk;
}

void TNMSelectDlg::FormShow(ui::Component*) { bbSelect->SetFocus(); }

void TNMSelectDlg::sbInfoClick(ui::Component*) {
    PodmiotGUI gui(connection_);
    gui.preview(id_, true);
}

// --- new kind ------------------------------------------------------------------------------

TNMAppendDlg::TNMAppendDlg(ui::Component* owner) : ui::Form(owner) {
    ui::FormBinder b;
    b.member(bbAppend, "bbAppend")
        .member(bbReturn, "bbReturn")
        .member(pmAppend, "pmAppend")
        .member(miOsobaFiz, "miOsobaFiz")
        .member(miOsobaPrw, "miOsobaPrw")
        .member(miOsobaMlz, "miOsobaMlz")
        .handler("FormShow", this, &TNMAppendDlg::FormShow)
        .handler("bbAppendClick", this, &TNMAppendDlg::bbAppendClick)
        .handler("miOsobaFizClick", this, &TNMAppendDlg::miOsobaFizClick)
        .handler("miOsobaPrwClick", this, &TNMAppendDlg::miOsobaPrwClick)
        .handler("miOsobaMlzClick", this, &TNMAppendDlg::miOsobaMlzClick);
    ui::LoadForm(*this, velmora_forms::TNMAppendDlg, b);
}

// Blocks until the window closes. 'N' enables all three menu items, 'P' only miOsobaPrw.
// chosenKind_ is reset first, so closing without a pick returns 'N' and not the kind picked last
// time.
char TNMAppendDlg::choose(char allowedKind) {
    allowedKind_ = allowedKind;
    chosenKind_ = 'N';
    miOsobaFiz->SetEnabled(allowedKind == 'N' || allowedKind == 'F');
    miOsobaPrw->SetEnabled(allowedKind == 'N' || allowedKind == 'P');
    miOsobaMlz->SetEnabled(allowedKind == 'N' || allowedKind == 'M');
    ShowModal();
    return chosenKind_;
}

void TNMAppendDlg::FormShow(ui::Component*) { bbAppend->SetFocus(); }

void TNMAppendDlg::bbAppendClick(ui::Component*) {
    // With a single allowed kind there is nothing to ask, so the menu is skipped and the dialog
    // ends at once.
    if (allowedKind_ == 'N') {
        // One pixel past the button's width; a button 25 high gives y = 25 - 63 = -38, above its
        // top edge.
        const ui::Point p = screenPoint(bbAppend, bbAppend->Width() + 1, bbAppend->Height() - 63);
        pmAppend->Popup(p.x, p.y);
    } else {
        chosen(allowedKind_);
    }
}

void TNMAppendDlg::chosen(char kind) {
    chosenKind_ = kind;
    SetModalResult(ui::mrOk);
}

}  // namespace nms
