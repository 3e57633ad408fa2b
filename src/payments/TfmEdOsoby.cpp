/*
 * Edits a private copy of one party: edytuj fills the controls from it, runs the dialog and hands
 * the copy back only after a successful save. The enabled state of bbWrite doubles as the
 * unsaved-changes flag: a data change sets it, FormShow clears it, and FormCloseQuery refuses to
 * close while it is set. Saving and cancelling therefore clear it before they set a modal result.
 */
#include "payments/TfmEdOsoby.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "payments/Nomaris.h"
#include "payments/PrzelewyMng.h"
#include "payments/TdmModul.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"

VELMORA_FORM(TfmEdOsoby);

namespace przelewy {

TfmEdOsoby::TfmEdOsoby(ui::Component* owner) : ui::Form(owner) {
    ui::FormBinder b;
    b.member(laRodzajOs, "laRodzajOs")
        .member(edIdOsoby, "edIdOsoby")
        .member(bbVuv, "bbVuv")
        .member(edNazwa1, "edNazwa1")
        .member(edBank, "edBank")
        .member(edRachunek, "edRachunek")
        .member(edLK, "edLK")
        .member(edUwagi, "edUwagi")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TfmEdOsoby::FormShow)
        .handler("FormCloseQuery", this, &TfmEdOsoby::FormCloseQuery)
        .handler("on_data_change", this, &TfmEdOsoby::on_data_change)
        .handler("btAnulujClick", this, &TfmEdOsoby::btAnulujClick)
        .handler("btWriteClick", this, &TfmEdOsoby::btWriteClick)
        .handler("bbVuvClick", this, &TfmEdOsoby::bbVuvClick);
    ui::LoadForm(*this, velmora_forms::TfmEdOsoby, b);
}

bool TfmEdOsoby::edytuj(TOsoba& party) {
    osoba_ = party;
    // A kind other than OSOBA_WIERZYCIEL is titled as a debtor.
    const bool dluznik = party.rodzaj != OSOBA_WIERZYCIEL;
    laRodzajOs->SetCaption(dluznik ? "Numer dłużnika" : "Numer wierzyciela");
    SetCaption(dluznik ? "Edycja danych dłużnika" : "Edycja danych wierzyciela");
    edIdOsoby->SetCaption(party.numer == -1 ? std::string("NOWY") : core::IntToStr(party.numer));
    edNazwa1->SetCaption(party.getNazwa());
    edBank->SetCaption(core::Trim(party.bank));
    edRachunek->SetCaption(party.getRachunek(false));
    edUwagi->SetCaption(core::Trim(party.uwagi));
    edLK->SetCaption(party.lk);
    if (ShowModal() != ui::mrOk) return false;
    party = osoba_;
    return true;
}

void TfmEdOsoby::FormShow(ui::Component*) {
    // Runs once edytuj has filled the fields, so changes signalled during the filling do not count
    // as the user's.
    bbWrite->SetEnabled(false);
    edNazwa1->SetFocus();
}

void TfmEdOsoby::FormCloseQuery(ui::Component*, bool& canClose) { canClose = !bbWrite->Enabled(); }

void TfmEdOsoby::on_data_change(ui::Component*) { bbWrite->SetEnabled(true); }

void TfmEdOsoby::btAnulujClick(ui::Component*) {
    bbWrite->SetEnabled(false);
    SetModalResult(ui::mrCancel);
}

void TfmEdOsoby::btWriteClick(ui::Component*) {
    // A line break pasted into a field would split an exported record.
    for (ui::Edit* pole : {edNazwa1, edBank, edRachunek, edLK, edUwagi}) {
        if (!maZnakiSterujace(pole->Caption())) continue;
        ui::ShowMessage("Pole nie może zawierać znaków sterujących (np. końca wiersza)!");
        pole->SetFocus();
        return;
    }
    // The input goes into a second copy, which carries the number and kind along; a rejected
    // account or a failed save leaves osoba_ as it was.
    TOsoba zapisywana = osoba_;
    zapisywana.setNazwa(edNazwa1->Caption(), "", "", "");
    zapisywana.bank = core::Trim(edBank->Caption());
    zapisywana.uwagi = core::Trim(edUwagi->Caption());
    zapisywana.setRachunek(core::Trim(edLK->Caption()), core::Trim(edRachunek->Caption()));
    // An empty text means the account passed; otherwise the text is the message and only lacks its
    // exclamation mark.
    const std::string blad = bladRachunku(zapisywana);
    if (!blad.empty()) {
        ui::ShowMessage(blad + "!");
        edRachunek->SetFocus();
        return;
    }
    TdmModul* dm = dmModul();
    if (!dm || !dm->zapiszOsobe(zapisywana)) return;  // the data module has reported why
    // For a new party zapiszOsobe has replaced the number -1 with the assigned one, so osoba_ must
    // be taken from the saved copy for edytuj to return it.
    osoba_ = zapisywana;
    edIdOsoby->SetCaption(core::IntToStr(osoba_.numer));
    ui::ShowMessage("Dane zostały poprawnie zapisane");
    bbWrite->SetEnabled(false);
    SetModalResult(ui::mrOk);
}

// Only the name is taken from the chosen party; the other fields stay as they are, and nothing is
// stored until btWriteClick runs.
void TfmEdOsoby::bbVuvClick(ui::Component*) {
    try {
        TOsoba wybrana;
        if (Nomaris::instance().wybierzOsobe(wybrana)) edNazwa1->SetCaption(wybrana.getNazwa());
    } catch (...) {
        showExc();
    }
}

}  // namespace przelewy
