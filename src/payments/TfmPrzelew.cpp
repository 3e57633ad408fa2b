/*
 * Runs the window in which one payment order is issued or edited. An order is copied into
 * przelew_, spread over the fields by zPrzelewu, checked by sprawdz and gathered again by
 * doPrzelewu; bbDrukujClick then prints or exports it and, when issuing, registers it.
 * wystawianie_ separates the two modes: issuing goes through wystaw and the print button, editing
 * saves through bbWriteClick. A tax form keeps its extra fields as tags inside the title, so
 * reading and building that title must stay in step. The last choices of form, kind and export are
 * kept in the settings file between windows.
 */
#include "payments/TfmPrzelew.h"

#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "core/IniFile.h"
#include "core/Text.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/User.h"
#include "payments/Formularz.h"
#include "payments/Params.h"
#include "payments/PrzelewyMng.h"
#include "payments/TdmModul.h"
#include "payments/TfmParametry.h"
#include "payments/TfmStat.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"

#include <vector>

VELMORA_FORM(TfmPrzelew);

namespace przelewy {

namespace {

// The positions are the entries of the list named beside each table. indeksTypuId and indeksOkresu
// hold the reverse mapping, so an entry added or moved here must change there too.
const char* const kLitery[] = {"N", "R", "P", "1", "2"};      // cbIdTyp
const char kOkresy[] = {'M', 'P', 'R', 'K', 'D'};            // cbOkresTyp
constexpr int kFormularzPodatkowy = 1;

// Entry of an identifier letter, e.g. 'P' gives 2; an unknown letter falls back to entry 0, which
// is "N".
int indeksTypuId(char letter) {
    switch (letter) {
        case 'R': return 1;
        case 'P': return 2;
        case '1': return 3;
        case '2': return 4;
        default: return 0;
    }
}

// Entry of a period letter, e.g. 'K' gives 3; an unknown letter falls back to entry 0, which is
// 'M'.
int indeksOkresu(char letter) {
    switch (letter) {
        case 'P': return 1;
        case 'R': return 2;
        case 'K': return 3;
        case 'D': return 4;
        default: return 0;
    }
}

// Characters from..to (1-based, inclusive) of a text, counted as characters.
std::string znaki(const std::string& s, std::size_t from, std::size_t to) {
    // Working on char32_t keeps Polish letters whole. For "24.M.05", 4..4 gives "M" and 6..10
    // gives "05": the end is cut to the text's length, 7, and a start beyond the end gives an
    // empty text.
    std::u32string u = core::toU32(s);
    if (from > u.size()) return {};
    return core::fromU32(u.substr(from - 1, std::min(u.size(), to) - (from - 1)));
}

// Tells whether the logged-in user holds a right of the payment module. A missing data module,
// connection or login counts as no right, and the user is asked for only after the login is
// confirmed.
bool prawo(const char* code) {
    TdmModul* dm = dmModul();
    mng::ConnectionMan* c = dm ? dm->getConnection() : nullptr;
    return c && c->isUserLogged() && c->getUser().hasRight(kSystemPrzelewy, code);
}

}  // namespace

// Drops the existing spaces and groups the account in fours counted from the end, so the short
// group comes first: with 26 characters a space falls before index 2 (24 left), then every four,
// giving 2 + 6 x 4. Text already grouped comes out the same.
std::string grupujRachunek(const std::string& account) {
    std::u32string s;
    for (char32_t c : core::toU32(account))
        if (c != U' ') s.push_back(c);
    std::u32string out;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 4 == 0) out.push_back(U' ');
        out.push_back(s[i]);
    }
    return core::fromU32(out);
}

// Loads the form, then sets the starting values in two steps: defaults first, then the choices
// remembered in the settings file. Controls can be used only after LoadForm.
TfmPrzelew::TfmPrzelew(ui::Component* owner) : ui::Form(owner) {
    RegisterNumEdit();
    ui::FormBinder b;
    b.member(cbWplata, "cbWplata")
        .member(cbFormularz, "cbFormularz")
        .member(sbKonfig, "sbKonfig")
        .member(edWrzNazwa1, "edWrzNazwa1")
        .member(edWrzRachunek, "edWrzRachunek")
        .member(edWrzBank, "edWrzBank")
        .member(edWrzLK, "edWrzLK")
        .member(sbWrzWybierz, "sbWrzWybierz")
        .member(edDlzNazwa1, "edDlzNazwa1")
        .member(edDlzRachunek, "edDlzRachunek")
        .member(edDlzBank, "edDlzBank")
        .member(edDlzLK, "edDlzLK")
        .member(sbDlzWybierz, "sbDlzWybierz")
        .member(nedKwota, "nedKwota")
        .member(dtDataWyst, "dtDataWyst")
        .member(laTytul, "laTytul")
        .member(cbTytulem, "cbTytulem")
        .member(edPodatID, "edPodatID")
        .member(laTypID, "laTypID")
        .member(cbIdTyp, "cbIdTyp")
        .member(laOkres, "laOkres")
        .member(edOkresRok, "edOkresRok")
        .member(cbOkresTyp, "cbOkresTyp")
        .member(edOkresNr, "edOkresNr")
        .member(laSymbol, "laSymbol")
        .member(edSymbol, "edSymbol")
        .member(laZobow, "laZobow")
        .member(edZobow, "edZobow")
        .member(ckDataDruk, "ckDataDruk")
        .member(ckPrzekEl, "ckPrzekEl")
        .member(lbSS, "lbSS")
        .member(lbIS, "lbIS")
        .member(lbSD, "lbSD")
        .member(lbID, "lbID")
        .member(bbInfo, "bbInfo")
        .member(bbWrite, "bbWrite")
        .member(bbDrukuj, "bbDrukuj")
        .member(bbClose, "bbClose")
        .handler("FormShow", this, &TfmPrzelew::FormShow)
        .handler("on_data_changed", this, &TfmPrzelew::on_data_changed)
        .handler("cbFormularzChange", this, &TfmPrzelew::cbFormularzChange)
        .handler("cbWplataChange", this, &TfmPrzelew::cbWplataChange)
        .handler("ckPrzekElClick", this, &TfmPrzelew::ckPrzekElClick)
        .handler("bbDrukujClick", this, &TfmPrzelew::bbDrukujClick)
        .handler("bbWriteClick", this, &TfmPrzelew::bbWriteClick)
        .handler("bbInfoClick", this, &TfmPrzelew::bbInfoClick)
        .handler("sbKonfigClick", this, &TfmPrzelew::sbKonfigClick)
        .handler("sbDlzWybierzClick", this, &TfmPrzelew::sbDlzWybierzClick)
        .handler("sbWrzWybierzClick", this, &TfmPrzelew::sbWrzWybierzClick)
        .handler("okres_key_check", this, &TfmPrzelew::okres_key_check)
        .handler("edOkresNrExit", this, &TfmPrzelew::edOkresNrExit);
    ui::LoadForm(*this, velmora_forms::TfmPrzelew, b);

    dtDataWyst->SetDate(core::Date());
    cbWplata->SetItemIndex(PRZELEW);
    ckDataDruk->SetChecked(ustawienia.dataDruk);
    std::vector<std::string> tytuly;
    ustawienia.wypelnijTytuly(tytuly);
    cbTytulem->SetItems(tytuly);
    cbTytulem->SetItemIndex(-1);
    cbIdTyp->SetItemIndex(0);
    cbOkresTyp->SetItemIndex(0);
    const core::IniFile ini(ustawienia.plik);
    // Any stored value other than the tax form's index opens the ordinary form.
    cbFormularz->SetItemIndex(ini.readInteger(SEKCJA_OGOLNE, "cbFormularz", 0) == kFormularzPodatkowy ? 1 : 0);
    ckPrzekEl->SetChecked(ini.readBool(SEKCJA_OGOLNE, "ckPrzekEl", false));
    const int rodzaj = ini.readInteger(SEKCJA_OGOLNE, "cbWplata", 0);
    // A stored kind outside PRZELEW..PRZELEW_US is replaced by PRZELEW, so a damaged entry cannot
    // leave the list without a valid selection.
    cbWplata->SetItemIndex(rodzaj >= PRZELEW && rodzaj <= PRZELEW_US ? rodzaj : PRZELEW);
    // Called directly so that the visible fields match the form type just restored.
    cbFormularzChange(nullptr);
}

// Remembers the form, kind and export choices. The catch is needed because an exception leaving a
// destructor would end the program.
TfmPrzelew::~TfmPrzelew() {
    try {
        core::IniFile ini(ustawienia.plik);
        ini.writeInteger(SEKCJA_OGOLNE, "cbFormularz", cbFormularz->ItemIndex());
        ini.writeInteger(SEKCJA_OGOLNE, "cbWplata", cbWplata->ItemIndex());
        ini.writeBool(SEKCJA_OGOLNE, "ckPrzekEl", ckPrzekEl->Checked());
    } catch (...) {
        // A settings file that cannot be written keeps the earlier choices.
    }
}

bool TfmPrzelew::podatkowy() const { return cbFormularz->ItemIndex() == kFormularzPodatkowy; }

// Issues an order in a modal run and returns the first id the register stored, or a negative
// number when there was none. The result must be taken from the return value: bbDrukujClick sets
// the id in przelew_ back to -1 after registering, and that copy is what order receives.
int TfmPrzelew::wystaw(TPrzelew& order, const PrzelParams* options) {
    if (options) {
        zachowajWybory_ = options->zachowajWybory;
        prefiksTytulu_ = options->prefiks;
        nedKwota->SetEnabled(!options->stalaKwota);
    } else {
        nedKwota->SetEnabled(true);
    }
    wystawianie_ = true;
    zamknijPoDruku_ = true;
    przelew_ = order;
    const int indeks = ustawienia.getRodzajIndex();
    try {
        // A title that carries tax tags switches to the tax form first, unless the caller asked to
        // keep the operator's choices; the fields are filled afterwards.
        if (!zachowajWybory_ && hasTaxTags(przelew_.tytul)) cbFormularz->SetItemIndex(kFormularzPodatkowy);
        cbFormularzChange(nullptr);
        zPrzelewu(przelew_);
        ShowModal();
        order = przelew_;
    } catch (...) {
        showExc();
    }
    // drukujPrzelew changes the form index in the shared settings; the value from before the
    // window is put back here, also after an exception, since the catch above lets control
    // continue.
    ustawienia.setRodzajIndex(indeks);
    return pierwszyId_;
}

void TfmPrzelew::ustawTypId(char letter) { cbIdTyp->SetItemIndex(indeksTypuId(letter)); }

// Spreads an order over the fields. It is the counterpart of doPrzelewu and tytulZPol.
void TfmPrzelew::zPrzelewu(const TPrzelew& order) {
    // The order shown is the one edited (its id is what "Zapisz zmiany" updates).
    if (&order != &przelew_) przelew_ = order;
    edWrzNazwa1->SetCaption(order.wierzyciel.getNazwa());
    edWrzBank->SetCaption(order.wierzyciel.bank);
    edWrzLK->SetCaption(order.wierzyciel.lk);
    edWrzRachunek->SetCaption(order.wierzyciel.getRachunek(false));
    edDlzNazwa1->SetCaption(order.dluznik.getNazwa());
    edDlzBank->SetCaption(order.dluznik.bank);
    edDlzLK->SetCaption(order.dluznik.lk);
    edDlzRachunek->SetCaption(order.dluznik.getRachunek(false));
    nedKwota->SetCurValue(core::Currency::fromDouble(order.kwota));
    dtDataWyst->SetDate(order.data);
    if (!zachowajWybory_)
        cbWplata->SetItemIndex(order.rodzaj >= PRZELEW && order.rodzaj <= PRZELEW_US ? order.rodzaj : PRZELEW);
    // The decision follows the title itself, not the form list. The period tag has fixed places:
    // year in 1-2, type letter in 4, number from 6, so "24.M.05" gives 24, M and 05.
    if (hasTaxTags(order.tytul)) {
        edPodatID->SetCaption(getTag(order.tytul, TAG_NIP));
        edSymbol->SetCaption(getTag(order.tytul, TAG_SF));
        edZobow->SetCaption(getTag(order.tytul, TAG_TY));
        cbTytulem->SetCaption(getTag(order.tytul, TAG_IN));
        const std::string id = getTag(order.tytul, TAG_ID);
        ustawTypId(id.empty() ? 'N' : id[0]);
        const std::string okres = getTag(order.tytul, TAG_OK);
        const std::string typ = znaki(okres, 4, 4);
        // The size test covers a period too short to have a fourth character, which selects entry
        // 0 instead of reading an empty string.
        cbOkresTyp->SetItemIndex(typ.size() == 1 ? indeksOkresu(typ[0]) : 0);
        edOkresRok->SetCaption(znaki(okres, 1, 2));
        edOkresNr->SetCaption(znaki(okres, 6, 10));
    } else {
        cbTytulem->SetCaption(order.tytul);
    }
}

// Builds the title from the fields: the plain text on the ordinary form, a set of tags on the tax
// form.
std::string TfmPrzelew::tytulZPol() {
    if (!podatkowy()) return cbTytulem->Caption();
    std::string t;
    setTag(t, TAG_NIP, edPodatID->Caption());
    setTag(t, TAG_SF, edSymbol->Caption());
    setTag(t, TAG_TY, edZobow->Caption());
    setTag(t, TAG_IN, cbTytulem->Caption());
    const int id = cbIdTyp->ItemIndex();
    setTag(t, TAG_ID, id >= 0 && id < 5 ? kLitery[id] : "");
    // The year is padded to two characters because zPrzelewu finds the type letter by position:
    // year "4" becomes "4 .M.05", which keeps M in fourth place.
    std::u32string rok = core::toU32(edOkresRok->Caption());
    while (rok.size() < 2) rok.push_back(U' ');
    const int typ = cbOkresTyp->ItemIndex();
    std::string okres = core::fromU32(rok) + ".";
    if (typ >= 0 && typ < 5) okres += kOkresy[typ];
    okres += "." + edOkresNr->Caption();
    setTag(t, TAG_OK, okres);
    return t;
}

// Gathers the fields into the order. The id and status are left as they were, so an edited order
// keeps its identity. The title is built afresh each time.
void TfmPrzelew::doPrzelewu(TPrzelew& order) {
    order.wierzyciel.setNazwa(edWrzNazwa1->Caption(), "", "", "");
    order.wierzyciel.setRachunek(core::Trim(edWrzLK->Caption()), core::Trim(edWrzRachunek->Caption()));
    order.wierzyciel.bank = core::Trim(edWrzBank->Caption());
    order.dluznik.setNazwa(edDlzNazwa1->Caption(), "", "", "");
    order.dluznik.setRachunek(core::Trim(edDlzLK->Caption()), core::Trim(edDlzRachunek->Caption()));
    order.dluznik.bank = core::Trim(edDlzBank->Caption());
    order.kwota = nedKwota->GetCurValue().toDouble();
    order.data = dtDataWyst->Date();
    order.rodzaj = cbWplata->ItemIndex();
    order.tytul = tytulZPol();
}

// Checks the fields in three passes: required values, control characters, account numbers. It
// stops at the first problem, shows one message and moves the focus to the field when it can; true
// means that all passes found nothing.
bool TfmPrzelew::sprawdz() {
    struct Warunek {
        bool blad;
        const char* tekst;
        ui::Control* pole;
    };
    // All conditions are evaluated here, but the array order decides which message appears first.
    // A deposit (WPLATA) may have no payer account, and the amount is tested on its raw value,
    // without a conversion to double.
    const Warunek warunki[] = {
        {edWrzNazwa1->Caption().empty(), "Nazwa wierzyciela nie może być pusta!", edWrzNazwa1},
        {edWrzRachunek->Caption().empty(), "Numer rachunku wierzyciela nie może być pusty", edWrzRachunek},
        {edDlzNazwa1->Caption().empty(), "Nazwa dłużnika nie może być pusta", edDlzNazwa1},
        {edDlzRachunek->Caption().empty() && cbWplata->ItemIndex() != WPLATA,
         "Numer rachunku dłużnika nie może być pusty!", edDlzRachunek},
        {nedKwota->GetCurValue().raw() <= 0, "Kwota przelewu musi być większa od zera!", nedKwota},
    };
    for (const Warunek& w : warunki) {
        if (!w.blad) continue;
        ui::ShowMessage(w.tekst);
        // The amount field can be disabled when the caller fixes the sum, so the focus moves only
        // to an enabled control.
        if (w.pole->Enabled()) w.pole->SetFocus();
        return false;
    }
    // A line break pasted into a field would split an exported record.
    for (ui::Control* pole : std::initializer_list<ui::Control*>{
             edWrzNazwa1, edWrzRachunek, edWrzBank, edWrzLK, edDlzNazwa1, edDlzRachunek, edDlzBank, edDlzLK,
             cbTytulem, edPodatID, edOkresRok, edOkresNr, edSymbol, edZobow}) {
        if (!maZnakiSterujace(pole->Caption())) continue;
        ui::ShowMessage("Pole nie może zawierać znaków sterujących (np. końca wiersza)!");
        // Fields of the form type not in use are hidden but still checked, so visibility is tested
        // before the focus moves.
        if (pole->Enabled() && pole->Visible()) pole->SetFocus();
        return false;
    }
    // Both accounts with their check digits: a valid NRB or (the payer's of a deposit) none.
    struct Konto {
        const char* kogo;
        ui::Edit* lk;
        ui::Edit* rachunek;
    };
    for (const Konto& k : {Konto{"wierzyciela", edWrzLK, edWrzRachunek}, Konto{"dłużnika", edDlzLK, edDlzRachunek}}) {
        TOsoba o;
        // Joined from the two trimmed fields just as doPrzelewu does it, so the number checked is
        // the number that will be stored.
        o.setRachunek(core::Trim(k.lk->Caption()), core::Trim(k.rachunek->Caption()));
        const std::string blad = bladRachunku(o);
        if (blad.empty()) continue;
        ui::ShowMessage(std::string("Numer rachunku ") + k.kogo + ": " + blad + "!");
        if (k.rachunek->Enabled()) k.rachunek->SetFocus();
        return false;
    }
    return true;
}

// Prints przelew_ and returns whether it came out; the reason for a failure is shown to the
// operator. The date option of this window replaces the shared setting only for the time of the
// print.
bool TfmPrzelew::drukujPrzelew() {
    const bool dataDruk = ustawienia.dataDruk;
    ustawienia.dataDruk = ckDataDruk->Checked();
    ustawienia.setRodzajIndex(podatkowy() ? 6 : 0);
    bool wydrukowany = false;
    std::string powod;
    try {
        Formularz formularz(ustawienia.getRodzajIndex());
        wydrukowany = formularz.drukuj(przelew_, nullptr);
        if (!wydrukowany) powod = formularz.blad();
    } catch (...) {
        // Exceptions are turned into an ordinary failure with a text, so the shared date setting
        // below is restored on this path too.
        wydrukowany = false;
        powod = tekstWyjatku();
    }
    ustawienia.dataDruk = dataDruk;
    // A print that did not come out is said so: it is neither registered nor counted.
    if (!wydrukowany)
        ui::MessageBox("Przelew nie został wydrukowany!" + (powod.empty() ? std::string() : "\n" + powod),
                       "Drukowanie", ui::MB_OK | ui::MB_ICONWARNING);
    return wydrukowany;
}

// Exports the current order; a missing data module counts as a failed export.
bool TfmPrzelew::zapiszPrzekaz() {
    TdmModul* dm = dmModul();
    return dm && dm->zapiszPrzekazEl(przelew_);
}

// Prints or exports the order, or only saves it if the operator declines that. Declining both
// questions changes neither the register nor the session totals.
void TfmPrzelew::bbDrukujClick(ui::Component*) {
    if (!sprawdz()) return;
    doPrzelewu(przelew_);
    // The prefix is added to a title doPrzelewu has just rebuilt from the fields, so pressing the
    // button again does not add it twice. On the tax form it goes into the TAG_TY tag, to keep the
    // tag structure intact.
    if (podatkowy()) setTag(przelew_.tytul, TAG_TY, prefiksTytulu_ + getTag(przelew_.tytul, TAG_TY));
    else przelew_.tytul = prefiksTytulu_ + przelew_.tytul;
    bool zrobione = false;
    bool zarezerwowany = false;
    const bool el = ckPrzekEl->Checked();
    if (pytajDruk(el ? "Czy zapisać przelew w postaci elektronicznej ?" : "Czy drukować przelew ?")) {
        // An exported record carries the order's register id: it is reserved before the
        // export and the order registered under it after.
        if (el && wystawianie_ && przelew_.id < 0) {
            TdmModul* dm = dmModul();
            try {
                if (dm) przelew_.id = dm->nowyIdPrzelewu();
                zarezerwowany = dm != nullptr;
            } catch (...) {
                ui::ShowMessage("Błąd przy próbie określenia identyfikatora przelewu!");
                odswiezStatystyki();
                return;
            }
        }
        zrobione = el ? zapiszPrzekaz() : drukujPrzelew();
        // Status "W" marks an order that was printed or exported, "X" one saved without either.
        if (zrobione) przelew_.status = "W";
    } else if (pytajDruk("Czy zapisać przelew do bazy ?")) {
        przelew_.status = "X";
        zrobione = true;
    }
    // After a failed export the reserved id is given up; with -1 in place the next attempt
    // reserves a new one.
    if (zarezerwowany && !zrobione) przelew_.id = -1;
    if (zrobione && wystawianie_) {
        TdmModul* dm = dmModul();
        // The last argument tells the register that the id was reserved beforehand. A printed
        // order was given no id by this method before this call.
        if (dm && dm->zapiszPrzelew(przelew_, nullptr, zarezerwowany)) {
            // Only an id the register stored goes back to the caller.
            if (pierwszyId_ < 0) pierwszyId_ = przelew_.id;
            ui::MessageBox("Przelew został zarejestrowany w bazie", "Przelewy", ui::MB_OK | ui::MB_ICONINFORMATION);
        } else {
            ui::MessageBox("Błąd przy próbie zapisania przelewu w bazie!", "Rejestrowanie przelewu",
                           ui::MB_OK | ui::MB_ICONWARNING);
        }
        // Clears the id so that another order issued from the same window does not carry the
        // number of this one.
        przelew_.id = -1;
    }
    if (zrobione) {
        // Counts printed, exported and merely saved orders alike, for this window only; the sum is
        // kept as Currency and so adds up without binary rounding.
        ++licznikSesji_;
        sumaSesji_ = sumaSesji_ + nedKwota->GetCurValue();
        bbWrite->SetEnabled(false);
        if (zamknijPoDruku_) SetModalResult(ui::mrOk);
    }
    odswiezStatystyki();
}

// Saves an edited order to the register dataset. When issuing it only gathers the fields, since
// registration then belongs to bbDrukujClick. The button stays enabled if the save fails, so it
// can be repeated.
void TfmPrzelew::bbWriteClick(ui::Component*) {
    doPrzelewu(przelew_);
    if (wystawianie_) return;
    TdmModul* dm = dmModul();
    if (dm && dm->zapiszPrzelew(przelew_, &dm->cdsRejPrzel())) bbWrite->SetEnabled(false);
}

// Uses a statistics window that is never shown as a calculator: it is filled with the session
// figures and today's date, and its four captions are copied to this form.
void TfmPrzelew::odswiezStatystyki() {
    TfmStat stat(nullptr);
    try {
        stat.wypelnij(licznikSesji_, sumaSesji_, core::Date());
    } catch (...) {
        showExc();
    }
    lbSS->SetCaption(stat.lbSS->Caption());
    lbIS->SetCaption(stat.lbIS->Caption());
    lbSD->SetCaption(stat.lbSD->Caption());
    lbID->SetCaption(stat.lbID->Caption());
}

void TfmPrzelew::bbInfoClick(ui::Component*) {
    TfmStat stat(nullptr);
    stat.pokaz(licznikSesji_, sumaSesji_, core::Date());
}

// Adapts the window to its mode, which must therefore be set before it is shown, as wystaw does.
void TfmPrzelew::FormShow(ui::Component*) {
    odswiezStatystyki();
    SetCaption(wystawianie_ ? "Wystawianie przelewu/wpłaty" : "Edycja przelewu/wpłaty");
    bbWrite->SetVisible(!wystawianie_);
    // Starts disabled; on_data_changed enables it at the first edit.
    bbWrite->SetEnabled(false);
    // Export is proposed whenever an export format is configured, which overrides the choice
    // remembered in the file unless the caller asked to keep it.
    if (!zachowajWybory_) ckPrzekEl->SetChecked(ustawienia.formatPel != 0);
    edDlzNazwa1->SetFocus();
}

void TfmPrzelew::on_data_changed(ui::Component*) {
    if (!wystawianie_) bbWrite->SetEnabled(true);
}

// Switches between the two sets of fields. The title list and the taxpayer identifier replace each
// other, and one label serves both, so its text changes with them.
void TfmPrzelew::cbFormularzChange(ui::Component*) {
    const bool tax = podatkowy();
    for (ui::Control* c : std::initializer_list<ui::Control*>{edPodatID, cbIdTyp, edOkresRok, cbOkresTyp, edOkresNr,
                                                              edSymbol, edZobow, laTypID, laOkres, laSymbol, laZobow})
        c->SetVisible(tax);
    cbTytulem->SetVisible(!tax);
    laTytul->SetCaption(tax ? "Ident. podatnika" : "Tytułem");
}

// A deposit cannot be exported, so choosing WPLATA clears the export box. Together with
// ckPrzekElClick this keeps the pair consistent whichever is changed last, and neither change sets
// off the other again.
void TfmPrzelew::cbWplataChange(ui::Component* sender) {
    on_data_changed(sender);
    if (cbWplata->ItemIndex() == WPLATA) ckPrzekEl->SetChecked(false);
}

void TfmPrzelew::ckPrzekElClick(ui::Component*) {
    // Ticking export sets the kind to PRZELEW whatever was selected; unticking leaves the kind
    // alone.
    if (ckPrzekEl->Checked()) cbWplata->SetItemIndex(PRZELEW);
}

// Opens the settings only for a user with the "PRZAD" right; without a login prawo returns false
// and the window stays closed.
void TfmPrzelew::sbKonfigClick(ui::Component*) {
    if (!prawo("PRZAD")) {
        ui::MessageBox("Brak dostępu do opcji programu!", "Przelewy", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    TfmParametry parametry(this);
    parametry.ShowModal();
}

// Picks the payer from the party list, proposing the name already typed as the search text. No
// choice (-1) or a failed read leaves all fields as they were. Unlike the creditor's button it
// also fills the tax identifier and its type, which describe the payer.
void TfmPrzelew::sbDlzWybierzClick(ui::Component*) {
    TdmModul* dm = dmModul();
    if (!dm) return;
    const int numer = dm->wybierzOsobe(OSOBA_DLUZNIK, core::Trim(edDlzNazwa1->Caption()));
    if (numer == -1) return;
    TOsoba o;
    if (!dm->wczytajOsobe(numer, OSOBA_DLUZNIK, o)) return;
    edDlzNazwa1->SetCaption(o.getNazwa());
    edDlzBank->SetCaption(o.bank);
    edDlzLK->SetCaption(o.lk);
    edDlzRachunek->SetCaption(grupujRachunek(o.getRachunek(false)));
    edPodatID->SetCaption(o.identyfikator);
    ustawTypId(o.typId);
    edDlzNazwa1->SetFocus();
}

void TfmPrzelew::sbWrzWybierzClick(ui::Component*) {
    TdmModul* dm = dmModul();
    if (!dm) return;
    const int numer = dm->wybierzOsobe(OSOBA_WIERZYCIEL, core::Trim(edWrzNazwa1->Caption()));
    if (numer == -1) return;
    TOsoba o;
    if (!dm->wczytajOsobe(numer, OSOBA_WIERZYCIEL, o)) return;
    edWrzNazwa1->SetCaption(o.getNazwa());
    edWrzBank->SetCaption(o.bank);
    edWrzLK->SetCaption(o.lk);
    edWrzRachunek->SetCaption(grupujRachunek(o.getRachunek(false)));
    // With a fixed amount the field is disabled and the focus stays where it was.
    if (nedKwota->Enabled()) nedKwota->SetFocus();
}

// Filters keys in the period fields: the year takes digits only, the number also a dot, and the
// number is steered towards the shape "NN.NN".
void TfmPrzelew::okres_key_check(ui::Component* sender, char32_t& key) {
    const bool nr = sender == edOkresNr;
    const bool cyfra = key >= U'0' && key <= U'9';
    if (key < 32) return;  // control characters pass
    if (!cyfra && !(nr && key == U'.')) {
        key = 7;  // the bell: refused
        return;
    }
    if (!nr) return;
    const std::u32string tekst = core::toU32(edOkresNr->Caption());
    const int kursor = edOkresNr->SelStart();
    if (key == U'.') {
        if (kursor == 2) return;
        // A dot typed away from position 2 is refused while the text is shorter than 4 characters.
        // In a longer text it only moves the caret to position 2 and is swallowed by the zero key.
        if (tekst.size() < 4) key = 7;
        else {
            edOkresNr->SetSelStart(2);
            key = 0;
        }
        return;
    }
    // A digit typed at position 2 belongs after the dot. With "05" the dot is added and the caret
    // set to 3, so typing 0 gives "05.0"; in "05.01" the caret just steps over the existing dot.
    if (kursor == 2) {
        if (tekst.size() == 2) {
            edOkresNr->SetCaption(edOkresNr->Caption() + ".");
            edOkresNr->SetSelStart(3);
        } else if (tekst.size() > 3) {
            edOkresNr->SetSelStart(3);
        }
    }
}

// Adds the dot to text that got in without one: "0501" becomes "05.01" and "051" becomes "05.1".
// One or two characters, or text that already has a dot, stay unchanged.
void TfmPrzelew::edOkresNrExit(ui::Component*) {
    const std::string t = edOkresNr->Caption();
    if (core::charLength(t) >= 3 && t.find('.') == std::string::npos)
        edOkresNr->SetCaption(znaki(t, 1, 2) + "." + znaki(t, 3, 4));
}

}  // namespace przelewy
