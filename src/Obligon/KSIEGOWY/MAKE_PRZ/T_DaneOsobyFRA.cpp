/*
 * Pane for the payer's name, address and NIP, with DaneOsobyCtrl holding the data behind the
 * fields. setKsg connects the list of owners and shows the first data; choosing an owner reloads
 * the fields and the account number. The search button works the other way round first, sending
 * the typed text to the controller and then showing what comes back.
 */
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_DaneOsobyFRA.h"

#include "Obligon/KSIEGOWY/MAKE_PRZ/DaneOsobyCtrl.h"
#include "data/ClientDataSet.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/Button.h"
#include "ui/Types.h"

VELMORA_FORM(T_DaneOsobyFRA);

namespace ksiegowy {

T_DaneOsobyFRA::T_DaneOsobyFRA(ui::Component* owner) : ui::Frame(owner), ctrl_(std::make_unique<DaneOsobyCtrl>()) {
    ui::FormBinder b;
    b.member(paTop, "paTop")
        .member(edNazwa, "edNazwa")
        .member(edAdres, "edAdres")
        .member(edNip, "edNip")
        .member(cbOsoby, "cbOsoby")
        .member(bbOsoba, "bbOsoba")
        .source("dsOsoby", &dsOsoby)
        .handler("cbOsobyCloseUp", this, &T_DaneOsobyFRA::cbOsobyCloseUp)
        .handler("bbOsobaClick", this, &T_DaneOsobyFRA::bbOsobaClick)
        .handler("edNazwaKeyDown", this, &T_DaneOsobyFRA::edNazwaKeyDown);
    ui::LoadForm(*this, velmora_forms::T_DaneOsobyFRA, b);
    cbOsoby->SetDropDownWidth(400);
}

// ctrl_ supplied the data set and, being declared last, is destroyed before dsOsoby, so the source
// is detached first.
T_DaneOsobyFRA::~T_DaneOsobyFRA() { dsOsoby.SetDataSet(nullptr); }

void T_DaneOsobyFRA::setKsg(const konta::TKsiegowanie& ksg) {
    dsOsoby.SetDataSet(ctrl_->setKsg(ksg));
    showDane();
}

void T_DaneOsobyFRA::showDane() {
    edNazwa->SetText(ctrl_->getNazwa());
    edAdres->SetText(ctrl_->getAdres());
    edNip->SetText(ctrl_->getNip());
    rachunek_ = ctrl_->getRachunek();
}

void T_DaneOsobyFRA::close() { ctrl_->close(); }

void T_DaneOsobyFRA::cbOsobyCloseUp(ui::Component*) {
    ctrl_->readOsoba();
    showDane();
    edNazwa->SetFocus();
}

void T_DaneOsobyFRA::bbOsobaClick(ui::Component*) {
    // The typed text has to reach the controller before clickOsoba, or the fields would be
    // refilled from its older values. rachunek_ is not reread here and keeps the account from the
    // last showDane.
    ctrl_->setNazwa(edNazwa->Caption());
    ctrl_->setAdres(edAdres->Caption());
    ctrl_->setNip(edNip->Caption());
    ctrl_->clickOsoba();
    edNazwa->SetText(ctrl_->getNazwa());
    edAdres->SetText(ctrl_->getAdres());
    edNip->SetText(ctrl_->getNip());
}

void T_DaneOsobyFRA::edNazwaKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key != ui::VK_DOWN) return;
    cbOsoby->SetFocus();
    cbOsoby->DropDown();
}

}  // namespace ksiegowy
