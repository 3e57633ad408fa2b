/*
 * Lets the user pick one debtor or creditor from a list and returns its number, or -1. wybierz
 * loads the list through filtruj, runs the dialog and closes the list afterwards; the handlers in
 * between set wybranyNumer_ and a modal result. The rows live in the data module's shared
 * cdsOsoby, so filtering, editing and deleting here act on that one dataset. The search box
 * follows the current row while sledzWiersz_ is set, and FormShow and FormClose keep the last
 * search in the settings file.
 */
#include "payments/TfmOsWybor.h"

#include "core/Convert.h"
#include "core/IniFile.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/User.h"
#include "payments/Params.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TdmModul.h"
#include "payments/TfmEdOsoby.h"
#include "payments/TfmOsobyRap.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(TfmOsWybor);

namespace przelewy {

namespace {

// False also when there is no data module, connection or logged-in user. The order of the tests
// matters: getUser is asked only after isUserLogged has confirmed a user.
bool maPrawo(const char* prawo) {
    TdmModul* dm = dmModul();
    mng::ConnectionMan* c = dm ? dm->getConnection() : nullptr;
    return c && c->isUserLogged() && c->getUser().hasRight(kSystemPrzelewy, prawo);
}

// Null while no manager is connected, so callers test the result before using it.
data::ClientDataSet* listaOsob() {
    TdmModul* dm = dmModul();
    return dm ? &dm->cdsOsoby() : nullptr;
}

}  // namespace

// Debtors and creditors have separate sections, so the remembered search for one list does not
// overwrite the other's.
const char* TfmOsWybor::sekcja(int kind) { return kind == OSOBA_WIERZYCIEL ? "WYBOR_WIERZYCIELA" : "WYBOR_DLUZNIKA"; }

TfmOsWybor::TfmOsWybor(ui::Component* owner) : ui::Form(owner) {
    ui::FormBinder b;
    b.member(laSelectOn, "laSelectOn")
        .member(edSelectVal, "edSelectVal")
        .member(laOrderBy, "laOrderBy")
        .member(cbOrderBy, "cbOrderBy")
        .member(ckAdvanced, "ckAdvanced")
        .member(ckRemember, "ckRemember")
        .member(dbgOsoby, "dbgOsoby")
        .member(dnaOsoby, "dnaOsoby")
        .member(bbAppend, "bbAppend")
        .member(bbEdit, "bbEdit")
        .member(bbDelete, "bbDelete")
        .member(bbPrint, "bbPrint")
        .member(bbSelect, "bbSelect")
        .member(bbAnuluj, "bbAnuluj")
        .source("dsOsoby", &dsOsoby)
        .handler("FormShow", this, &TfmOsWybor::FormShow)
        .handler("FormClose", this, &TfmOsWybor::FormClose)
        .handler("FormCloseQuery", this, &TfmOsWybor::FormCloseQuery)
        .handler("cbOrderByChange", this, &TfmOsWybor::cbOrderByChange)
        .handler("ckAdvancedClick", this, &TfmOsWybor::ckAdvancedClick)
        .handler("edSelectValKeyPress", this, &TfmOsWybor::edSelectValKeyPress)
        .handler("dbgOsobyDblClick", this, &TfmOsWybor::dbgOsobyDblClick)
        .handler("dbgOsobyKeyPress", this, &TfmOsWybor::dbgOsobyKeyPress)
        .handler("bbSelectClick", this, &TfmOsWybor::bbSelectClick)
        .handler("bbAnulujClick", this, &TfmOsWybor::bbAnulujClick)
        .handler("bbAppendClick", this, &TfmOsWybor::bbAppendClick)
        .handler("bbEditClick", this, &TfmOsWybor::bbEditClick)
        .handler("bbDeleteClick", this, &TfmOsWybor::bbDeleteClick)
        .handler("bbPrintClick", this, &TfmOsWybor::bbPrintClick);
    ui::LoadForm(*this, velmora_forms::TfmOsWybor, b);
    dsOsoby.SetAutoEdit(false);
    dsOsoby.SetDataSet(listaOsob());
    // A null field signals a change of row or of the whole dataset rather than of one value; only
    // then is the search box refreshed.
    dsOsoby.OnDataChange = [this](data::DataSource&, data::Field* field) {
        if (sledzWiersz_ && !field) pokazBiezacy();
    };
}

TfmOsWybor::~TfmOsWybor() {
    // The dataset belongs to the data module and can outlive this form. The callback captures
    // this, so it is dropped first and detaching the dataset cannot call into a form being
    // destroyed.
    dsOsoby.OnDataChange = nullptr;
    dsOsoby.SetDataSet(nullptr);
}

// The text narrows the list only while ckAdvanced is ticked: " Kow " then filters by "Kow", while
// unticked it passes an empty filter. Row tracking starts only after the load.
void TfmOsWybor::filtruj(const std::string& text) {
    TdmModul* dm = dmModul();
    if (!dm) return;
    const std::string filtr = ckAdvanced->Checked() ? core::Trim(text) : std::string();
    dm->filtrujOsoby(rodzaj_, wgNumeru_, filtr);
    sledzWiersz_ = true;
}

void TfmOsWybor::szukaj(const std::string& text) {
    filtruj(core::Trim(text));
    data::ClientDataSet* ds = listaOsob();
    // With no rows found the focus stays in the search box, ready for another text.
    if (ds && ds->Active() && !ds->IsEmpty()) dbgOsoby->SetFocus();
}

// Overwrites the search box with the current row's number or name, depending on the order, and
// clears it when the list is closed or empty. What the user typed survives only in ostatniTekst_.
void TfmOsWybor::pokazBiezacy() {
    data::ClientDataSet* ds = listaOsob();
    std::string tekst;
    if (ds && ds->Active() && !ds->IsEmpty())
        tekst = core::Trim(ds->FieldByName(wgNumeru_ ? "NUMER_DW" : "NAZWA").DisplayText());
    edSelectVal->SetCaption(tekst);
}

// Gives -1 when there is no current row, the same value that wybierz returns for no choice.
int TfmOsWybor::biezacyNumer() {
    data::ClientDataSet* ds = listaOsob();
    if (!ds || !ds->Active() || ds->IsEmpty()) return -1;
    return ds->FieldByName("NUMER_DW").AsInteger();
}

int TfmOsWybor::wybierz(int kind, const std::string& proposedName) {
    kyutils::TMyIni().restoreFormPosition(this);
    wgNumeru_ = false;
    wybranyNumer_ = -1;
    rodzaj_ = kind;
    if (!core::Trim(proposedName).empty()) {
        edSelectVal->SetCaption(proposedName);
        // Without the tick filtruj would ignore the proposed name.
        ckAdvanced->SetChecked(true);
        ostatniTekst_ = proposedName;
    }
    filtruj(edSelectVal->Caption());
    bbDelete->SetVisible(false);
    bbPrint->SetVisible(false);
    bbAnuluj->SetVisible(true);
    bbSelect->SetCaption("Wybierz");
    ShowModal();
    // Tracking stops before the close, so that closing the list does not touch the search box.
    sledzWiersz_ = false;
    if (data::ClientDataSet* ds = listaOsob(); ds && ds->Active()) ds->Close();
    return wybranyNumer_;
}

void TfmOsWybor::FormShow(ui::Component*) {
    const bool dluznicy = rodzaj_ != OSOBA_WIERZYCIEL;
    SetCaption(dluznicy ? "Lista dłużników" : "Lista wierzycieli");
    laSelectOn->SetCaption(dluznicy ? (wgNumeru_ ? "Numer dłużnika" : "Nazwa dłużnika")
                                    : (wgNumeru_ ? "Numer wierzyciela" : "Nazwa wierzyciela"));
    pokazBiezacy();
    wybranyNumer_ = -1;
    edSelectVal->SetFocus();
    if (!maPrawo("PRZOS")) {
        bbAppend->SetVisible(false);
        bbEdit->SetVisible(false);
        bbDelete->SetVisible(false);
    }
    const core::IniFile ini(ustawienia.plik);
    const char* s = sekcja(rodzaj_);
    ckRemember->SetChecked(ini.readBool(s, "ckRemember", true));
    // pokazBiezacy has just put the current row into the box, so the stored search is restored
    // only when that gave no text.
    if (ckRemember->Checked() && core::Trim(edSelectVal->Caption()).empty()) {
        edSelectVal->SetCaption(ini.readString(s, "edSelectVal", ""));
        ostatniTekst_ = edSelectVal->Caption();
        cbOrderBy->SetItemIndex(ini.readInteger(s, "cbOrderBy", 0));
        ckAdvanced->SetChecked(ini.readBool(s, "ckAdvanced", true));
        if (ini.readBool(s, "Active", true)) filtruj(edSelectVal->Caption());
    }
    edSelectVal->SelectAll();
}

void TfmOsWybor::FormClose(ui::Component*, ui::CloseAction&) {
    try {
        core::IniFile ini(ustawienia.plik);
        const char* s = sekcja(rodzaj_);
        ini.writeBool(s, "ckRemember", ckRemember->Checked());
        // The box itself may show the current row by now, so the last text searched for is stored
        // instead.
        ini.writeString(s, "edSelectVal", ostatniTekst_);
        ini.writeInteger(s, "cbOrderBy", cbOrderBy->ItemIndex());
        ini.writeBool(s, "ckAdvanced", ckAdvanced->Checked());
        data::ClientDataSet* ds = listaOsob();
        // The state is read here, before wybierz closes the list; FormShow uses it to decide
        // whether to load the list again.
        ini.writeBool(s, "Active", ds && ds->Active());
    } catch (const core::EIniFileException&) {
        // A settings file that cannot be written keeps the previous choices.
    }
    kyutils::TMyIni().saveFormPosition(this);
}

// Only an OK or cancel result lets the window close, so a handler that ends the dialog must set
// one of them.
void TfmOsWybor::FormCloseQuery(ui::Component*, bool& canClose) {
    canClose = ModalResult() == ui::mrOk || ModalResult() == ui::mrCancel;
}

// Index 0 orders by name, other indexes by number. The name filter is switched off and locked for
// number order, and this must happen before filtruj, which reads the tick.
void TfmOsWybor::cbOrderByChange(ui::Component*) {
    wgNumeru_ = cbOrderBy->ItemIndex() != 0;
    if (wgNumeru_) ckAdvanced->SetChecked(false);
    ckAdvanced->SetEnabled(!wgNumeru_);
    filtruj(edSelectVal->Caption());
    pokazBiezacy();
}

// Unticking reloads the unfiltered list at once; ticking waits for Enter in the search box.
void TfmOsWybor::ckAdvancedClick(ui::Component*) {
    if (!ckAdvanced->Checked()) filtruj(edSelectVal->Caption());
}

void TfmOsWybor::edSelectValKeyPress(ui::Component*, char32_t& key) {
    if (key != U'\r') return;
    // Zeroing the key consumes Enter, so it gets no further handling.
    key = 0;
    const std::string tekst = edSelectVal->Caption();
    ostatniTekst_ = tekst;
    TdmModul* dm = dmModul();
    if (!dm) return;
    if (!wgNumeru_ && ckAdvanced->Checked()) {
        szukaj(tekst);
    } else if (!wgNumeru_) {
        wybranyNumer_ = dm->szukajOsoby(tekst, rodzaj_);
        if (wybranyNumer_ != -1) return;
        data::ClientDataSet* ds = listaOsob();
        if (!ds || !ds->Active()) return;
        const std::string szukany = core::AnsiUpperCase(core::Trim(tekst));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // A match at position 0 means the name starts with the text, ignoring case: "kow"
            // finds "KOWALSKI" but not "JANKOWSKI". Returning at once leaves the found row current
            // in the grid.
            if (core::AnsiUpperCase(ds->FieldByName("NAZWA").AsString()).rfind(szukany, 0) == 0) {
                dbgOsoby->SetFocus();
                return;
            }
        }
    } else {
        const int numer = core::StrToInt(core::Trim(tekst));
        // The number is taken only if a party of this kind has it; otherwise the earlier value
        // stays.
        if (dm->znajdzOsobe(numer, rodzaj_)) wybranyNumer_ = numer;
    }
}

void TfmOsWybor::dbgOsobyDblClick(ui::Component*) {
    // With no row to choose, the dialog stays open.
    if (biezacyNumer() == -1) return;
    wybranyNumer_ = biezacyNumer();
    SetModalResult(ui::mrOk);
}

void TfmOsWybor::dbgOsobyKeyPress(ui::Component* sender, char32_t& key) {
    if (key != U'\r') return;
    key = 0;
    dbgOsobyDblClick(sender);
}

void TfmOsWybor::bbSelectClick(ui::Component*) {
    // The number is read before the list is reopened, since reopening can move the current row.
    // Unlike a double click, this closes the dialog even without a row, and wybierz then returns
    // -1.
    wybranyNumer_ = biezacyNumer();
    if (data::ClientDataSet* ds = listaOsob(); ds && ds->Active()) {
        // Keeps the close and reopen from rewriting the search box.
        sledzWiersz_ = false;
        ds->Close();
        ds->Open();
        sledzWiersz_ = true;
    }
    SetModalResult(ui::mrOk);
}

void TfmOsWybor::bbAnulujClick(ui::Component*) {
    wybranyNumer_ = -1;
    SetModalResult(ui::mrCancel);
}

void TfmOsWybor::bbAppendClick(ui::Component*) {
    TOsoba osoba;
    // The editor picks its titles by this kind and carries it into the saved party. Its result is
    // not needed, because it does the saving itself.
    osoba.rodzaj = rodzaj_;
    TfmEdOsoby edytor(nullptr);
    edytor.edytuj(osoba);
}

void TfmOsWybor::bbEditClick(ui::Component*) {
    TdmModul* dm = dmModul();
    TOsoba osoba;
    // The party is read through the data module, not from the grid's row. zapiszOsobe later writes
    // into the current row of the list, so that row must not move while the editor is open.
    if (!dm || !dm->wczytajOsobe(biezacyNumer(), rodzaj_, osoba)) {
        ui::ShowMessage("Błąd przy próbie odczytania danych!");
        return;
    }
    TfmEdOsoby edytor(this);
    edytor.edytuj(osoba);
}

void TfmOsWybor::bbDeleteClick(ui::Component*) {
    data::ClientDataSet* ds = listaOsob();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const char* pytanie = rodzaj_ == OSOBA_WIERZYCIEL ? "Czy usunąć dane wybranego wierzyciela"
                                                      : "Czy usunąć dane wybranego dłużnika?";
    if (ui::MessageBox(pytanie, "Usuwanie danych", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    if (ui::MessageBox("Proszę o potwierdzenie operacji usunięcia danych", "Usuwanie danych",
                       ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return;
    try {
        ds->Delete();
        // Delete removes the row only in the cache; ApplyUpdates sends it to the database,
        // tolerating no errors, and returns their count. One refused row gives 1, and
        // CancelUpdates then brings the row back.
        if (ds->ApplyUpdates(0) > 0) ds->CancelUpdates();
    } catch (...) {
        try {
            ds->Cancel();
            // The undo has its own catch, so a second failure does not leave the handler.
            ds->CancelUpdates();
        } catch (...) {
        }
    }
}

void TfmOsWybor::bbPrintClick(ui::Component*) {
    // This right is checked on the click, whereas a missing PRZOS hides its buttons when the form
    // is shown.
    if (!maPrawo("PRZRA")) {
        ui::MessageBox("Brak dostępu do opcji programu!", "Przelewy", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    TfmOsobyRap raport;
    // The window title serves as the report's argument, so it tells debtors from creditors.
    raport.drukuj(Caption());
}

}  // namespace przelewy
