/*
 * Moves the module settings between the shared ustawienia object and the controls of a modal
 * window. Showing the window fills the controls, and edits then stay in them until Apply or OK
 * copies them back; Apply also writes the file, while Cancel rereads it. Choosing another sheet
 * type is the exception: it changes ustawienia at once, because the margins shown belong to the
 * sheet. The enabled state of the Apply button doubles as the "something changed" flag, and
 * pokazuje_ keeps the filling of controls from raising it.
 */
#include "payments/TfmParametry.h"

#include <string>
#include <vector>

#include "components/NumEdit.h"
#include "core/Convert.h"
#include "core/PlConv.h"
#include "core/Text.h"
#include "manager/formatki/TMessageDlg.h"
#include "payments/Formularz.h"
#include "payments/Params.h"
#include "payments/PrzekazEl.h"
#include "payments/PrzelewyMng.h"
#include "baseforms/TDirectorySel.h"
#include "payments/TfmKonfigLPT.h"
#include "payments/TfmSlwTytulem.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FontDialog.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"

VELMORA_FORM(TfmParametry);

namespace przelewy {

namespace {

// Code pages of the entries of both code-page lists.
constexpr int parametryStrony[] = {core::PlConv::PL_MAZ, core::PlConv::PL_LAT, core::PlConv::PL_WIN,
                                   core::PlConv::PL_ISO, core::PlConv::PL_DHN, core::PlConv::PL_ISO2};
// Entry i here names the code page at index i of parametryStrony, so the two lists must keep the
// same order and length.
const std::vector<std::string> parametryNazwyStron = {"Mazovia", "Latin II", "Windows", "ISO", "DHN", "ISO-8859-2"};

// Form type codes of the sheet entries ("Cztery przelewy (2X2)" ... "Jeden przelew").
constexpr int parametryArkusze[] = {4, 2, 3, 22, 21, 1};

// Gives the form code of a list entry, e.g. entry 3 gives 22. Entry 0 and any index outside the
// list, including -1 for no selection, give 4, the code of the first entry.
int parametryKodArkusza(int entry) { return entry >= 1 && entry <= 5 ? parametryArkusze[entry] : 4; }

// The reverse lookup: code 21 is found at entry 4. An unknown code gives -1, which
// parametryKodArkusza would turn back into 4.
int parametryPozycjaArkusza(int code)
{
    for (int i = 0; i < 6; ++i)
        if (parametryArkusze[i] == code)
            return i;
    return -1;
}

// Raises a flag for the length of a scope and puts the earlier value back on exit, also when an
// exception leaves the scope. Restoring the saved value instead of writing false lets guards nest:
// an inner one does not end the outer one's protection.
class ParametryPokaz {
public:
    // saved_ takes the old value in the initializer list, before the body sets the flag to true.
    explicit ParametryPokaz(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~ParametryPokaz() { flag_ = saved_; }
    ParametryPokaz(const ParametryPokaz&) = delete;
    ParametryPokaz& operator=(const ParametryPokaz&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

// Ties the names used in the form resource to the member pointers and handlers, then loads the
// form. The pointers have no initial value, so no control may be touched before LoadForm has run;
// the lists are filled after it for that reason.
TfmParametry::TfmParametry(ui::Component* owner) : ui::Form(owner)
{
    // Comes before the load because the form contains TNumEdit controls.
    RegisterNumEdit();
    ui::FormBinder b;
    b.member(pcParametry, "pcParametry")
        .member(cbLbPrzel, "cbLbPrzel")
        .member(laSciezkaDB, "laSciezkaDB")
        .member(edSciezkaDB, "edSciezkaDB")
        .member(sbKatalog, "sbKatalog")
        .member(edFontName, "edFontName")
        .member(sbSelectFont, "sbSelectFont")
        .member(cbKodPL, "cbKodPL")
        .member(ckDuzeLitery, "ckDuzeLitery")
        .member(ckDataDruk, "ckDataDruk")
        .member(ckPortLPT, "ckPortLPT")
        .member(btPortLPT, "btPortLPT")
        .member(ckZlecRach, "ckZlecRach")
        .member(ckOdbRach, "ckOdbRach")
        .member(ckDrukForm, "ckDrukForm")
        .member(neMargLewy1, "neMargLewy1")
        .member(neMargLewy2, "neMargLewy2")
        .member(neMargGorny1, "neMargGorny1")
        .member(neMargGorny2, "neMargGorny2")
        .member(cbFormatPEl, "cbFormatPEl")
        .member(edFilePEl, "edFilePEl")
        .member(sbFilePEl, "sbFilePEl")
        .member(cbKodPEL, "cbKodPEL")
        .member(nePWierszWys, "nePWierszWys")
        .member(nePNapisDY, "nePNapisDY")
        .member(nePLewyMarg, "nePLewyMarg")
        .member(nePBank, "nePBank")
        .member(nePRachunek, "nePRachunek")
        .member(nePSymbolWpl, "nePSymbolWpl")
        .member(nePWaluta, "nePWaluta")
        .member(nePKwota, "nePKwota")
        .member(nePSzerokosc, "nePSzerokosc")
        .member(nePWysokosc, "nePWysokosc")
        .member(neQWierszWys, "neQWierszWys")
        .member(neQNapisDX, "neQNapisDX")
        .member(neQLewyMarg, "neQLewyMarg")
        .member(neQSzerokosc, "neQSzerokosc")
        .member(neQWysokosc, "neQWysokosc")
        .member(bbSlwTytulem, "bbSlwTytulem")
        .member(btFormularz, "btFormularz")
        .member(btOK, "btOK")
        .member(btAnuluj, "btAnuluj")
        .member(btZastosuj, "btZastosuj")
        .handler("FormShow", this, &TfmParametry::FormShow)
        .handler("_data_change", this, &TfmParametry::_data_change)
        .handler("_zmiana_formularza", this, &TfmParametry::_zmiana_formularza)
        .handler("btZastosujClick", this, &TfmParametry::btZastosujClick)
        .handler("btOKClick", this, &TfmParametry::btOKClick)
        .handler("btAnulujClick", this, &TfmParametry::btAnulujClick)
        .handler("btFormularzClick", this, &TfmParametry::btFormularzClick)
        .handler("bbSlwTytulemClick", this, &TfmParametry::bbSlwTytulemClick)
        .handler("sbSelectFontClick", this, &TfmParametry::sbSelectFontClick)
        .handler("sbFilePElClick", this, &TfmParametry::sbFilePElClick)
        .handler("sbKatalogClick", this, &TfmParametry::sbKatalogClick)
        .handler("ckPortLPTClick", this, &TfmParametry::ckPortLPTClick)
        .handler("btPortLPTClick", this, &TfmParametry::btPortLPTClick);
    ui::LoadForm(*this, velmora_forms::TfmParametry, b);

    // Owned by this form and kept for its whole life: its radio groups hold the printer port
    // choices between pokazUstawienia and zapamietajUstawienia.
    konfigLpt_ = new TfmKonfigLPT(this);
    cbKodPL->SetItems(parametryNazwyStron);
    cbKodPEL->SetItems(parametryNazwyStron);
    cbFormatPEl->ClearItems();
    const FormatyPrzekEl& formaty = formatyPrzekEl();
    // Each format is added with its key as item data, so saving can store the key and does not
    // depend on the position in the list.
    for (int i = 0; i < formaty.count(); ++i)
        cbFormatPEl->AddItem(formaty[i].text, formaty[i].key);
}

// Code page of a list entry; an index outside 0 to 5, such as -1 for no selection, gives PL_NRM.
int TfmParametry::kodStrony(int entry)
{
    return entry >= 0 && entry < 6 ? parametryStrony[entry] : core::PlConv::PL_NRM;
}

// List entry of a code page; one that is not in the table selects entry 0.
int TfmParametry::pozycjaStrony(int codePage)
{
    for (int i = 0; i < 6; ++i)
        if (parametryStrony[i] == codePage)
            return i;
    return 0;
}

// Shows the working font as name and size, e.g. "Arial [10]". The text is display only: saving
// reads fontNazwa and fontRozmiar, never the caption.
void TfmParametry::pokazFont()
{
    edFontName->SetCaption(core::Trim(fontNazwa) + " [" + core::IntToStr(fontRozmiar) + "]");
}

// Fills every settings control from ustawienia, including those of the port window. The guard
// covers the whole method, so change events raised by the filling do not enable Apply.
void TfmParametry::pokazUstawienia()
{
    ParametryPokaz guard(pokazuje_);
    const params& p = ustawienia;
    ckDuzeLitery->SetChecked(p.duzeLitery);
    ckDataDruk->SetChecked(p.dataDruk);
    // The two account check boxes mean the opposite of the stored flags: ticked is "not divided".
    // zapamietajUstawienia negates them again, so both places must change together.
    ckZlecRach->SetChecked(!p.zlcRachDzielony);
    ckOdbRach->SetChecked(!p.odbRachDzielony);
    ckDrukForm->SetChecked(p.drukForm);
    cbFormatPEl->SetItemIndex(formatyPrzekEl().indexOf(p.formatPel));
    edFilePEl->SetCaption(p.plikPel);
    cbKodPEL->SetItemIndex(pozycjaStrony(p.stronaKodowaPel));
    edSciezkaDB->SetCaption(p.dbSciezka);
    // The font is copied into working fields, so a choice made in the font dialog reaches
    // ustawienia only when the settings are taken over.
    fontNazwa = p.fNazwa;
    fontRozmiar = p.fRozmiar;
    fontCharset = p.fCharset;
    pokazFont();
    cbKodPL->SetItemIndex(pozycjaStrony(p.getKodBazy()));
    cbLbPrzel->SetItemIndex(parametryPozycjaArkusza(p.rodzaj));
    pokazMarginesy();
    konfigLpt_->rgPort->SetItemIndex(p.getLptNo());
    konfigLpt_->rgStrKodowa->SetItemIndex(p.getLptPln());
    konfigLpt_->rgEmulacja->SetItemIndex(p.getLptTryb());
    // Port number -1 stands for "no port", which the window shows as an unticked box.
    ckPortLPT->SetChecked(p.getLptNo() != -1);
}

// Copies the controls into ustawienia in memory only; writing the file is left to btZastosujClick.
// It mirrors pokazUstawienia, so a new setting needs a line in both.
void TfmParametry::zapamietajUstawienia()
{
    params& p = ustawienia;
    p.duzeLitery = ckDuzeLitery->Checked();
    p.dataDruk = ckDataDruk->Checked();
    p.zlcRachDzielony = !ckZlecRach->Checked();
    p.odbRachDzielony = !ckOdbRach->Checked();
    p.drukForm = ckDrukForm->Checked();
    // A name typed into the list counts as its entry; other text keeps the format.
    int format = cbFormatPEl->ItemIndex();
    if (format < 0)
        format = cbFormatPEl->IndexOf(cbFormatPEl->Caption());
    if (format >= 0)
        p.formatPel = int(cbFormatPEl->ItemData(format));
    // The ends of the path are trimmed, so blanks typed around it do not become part of the file
    // name.
    p.plikPel = core::Trim(edFilePEl->Caption());
    p.stronaKodowaPel = kodStrony(cbKodPEL->ItemIndex());
    p.dbSciezka = core::Trim(edSciezkaDB->Caption());
    p.fNazwa = fontNazwa;
    p.fRozmiar = fontRozmiar;
    p.fCharset = fontCharset;
    p.setKodBazy(kodStrony(cbKodPL->ItemIndex()));
    p.rodzaj = parametryKodArkusza(cbLbPrzel->ItemIndex());
    zapamietajMarginesy();
    // Unticking the box stores -1 whatever port is selected in the port window.
    p.setLptNo(ckPortLPT->Checked() ? konfigLpt_->rgPort->ItemIndex() : -1);
    p.setLptPln(konfigLpt_->rgStrKodowa->ItemIndex());
    p.setLptTryb(konfigLpt_->rgEmulacja->ItemIndex());
}

// Fills only the layout numbers. It is separate from pokazUstawienia because a change of sheet
// must refresh these and leave the other controls, with their unsaved edits, alone.
void TfmParametry::pokazMarginesy()
{
    const params& p = ustawienia;
    neMargLewy1->SetIntValue(p.mrgLewy1);
    neMargLewy2->SetIntValue(p.mrgLewy2);
    neMargGorny1->SetIntValue(p.mrgGorny1);
    neMargGorny2->SetIntValue(p.mrgGorny2);
    nePWierszWys->SetIntValue(p.wierszWys);
    nePNapisDY->SetIntValue(p.wierszNapis);
    nePLewyMarg->SetIntValue(p.dxNazwa);
    nePBank->SetIntValue(p.dxRach1);
    nePRachunek->SetIntValue(p.dxRach2);
    nePSymbolWpl->SetIntValue(p.dxZnak);
    nePWaluta->SetIntValue(p.dxPln);
    nePKwota->SetIntValue(p.dxKwota);
    nePSzerokosc->SetIntValue(p.szerokosc);
    nePWysokosc->SetIntValue(p.wysokosc);
    neQWierszWys->SetIntValue(p.qWierszWys);
    neQNapisDX->SetIntValue(p.qWierszNapis);
    neQLewyMarg->SetIntValue(p.qLmarg);
    neQSzerokosc->SetIntValue(p.qSzerokosc);
    neQWysokosc->SetIntValue(p.qWysokosc);
}

// The exact reverse of pokazMarginesy; a field paired differently in the two would move one
// measurement into another on each save.
void TfmParametry::zapamietajMarginesy()
{
    params& p = ustawienia;
    p.mrgLewy1 = neMargLewy1->GetIntValue();
    p.mrgLewy2 = neMargLewy2->GetIntValue();
    p.mrgGorny1 = neMargGorny1->GetIntValue();
    p.mrgGorny2 = neMargGorny2->GetIntValue();
    p.wierszWys = nePWierszWys->GetIntValue();
    p.wierszNapis = nePNapisDY->GetIntValue();
    p.dxNazwa = nePLewyMarg->GetIntValue();
    p.dxRach1 = nePBank->GetIntValue();
    p.dxRach2 = nePRachunek->GetIntValue();
    p.dxZnak = nePSymbolWpl->GetIntValue();
    p.dxPln = nePWaluta->GetIntValue();
    p.dxKwota = nePKwota->GetIntValue();
    p.szerokosc = nePSzerokosc->GetIntValue();
    p.wysokosc = nePWysokosc->GetIntValue();
    p.qWierszWys = neQWierszWys->GetIntValue();
    p.qWierszNapis = neQNapisDX->GetIntValue();
    p.qLmarg = neQLewyMarg->GetIntValue();
    p.qSzerokosc = neQSzerokosc->GetIntValue();
    p.qWysokosc = neQWysokosc->GetIntValue();
}

// Sets the enabled state by list position, not by form code. Entry 5 (code 1) allows the port and
// blocks both second margins; entry 1 (code 2) blocks only the second top margin, entry 2 (code 3)
// only the second left one; the rest allow both.
void TfmParametry::ustawDostepnosc()
{
    const int e = cbLbPrzel->ItemIndex();
    ckPortLPT->SetEnabled(e == 5);
    // The port button needs the box to be both available and ticked, so this line must follow the
    // one that enables the box.
    btPortLPT->SetEnabled(ckPortLPT->Enabled() && ckPortLPT->Checked());
    neMargLewy2->SetEnabled(e != 5 && e != 2);
    neMargGorny2->SetEnabled(e != 5 && e != 1);
}

// The order matters: the enabled states depend on the sheet and port box just filled in, and Apply
// is switched off last, so the window opens with nothing to save.
void TfmParametry::FormShow(ui::Component*)
{
    pokazUstawienia();
    ustawDostepnosc();
    btZastosuj->SetEnabled(false);
}

void TfmParametry::_data_change(ui::Component*)
{
    if (!pokazuje_)
        btZastosuj->SetEnabled(true);
}

// Takes the new sheet type into ustawienia at once and reads that sheet's layout, so the margin
// fields change to its numbers.
void TfmParametry::_zmiana_formularza(ui::Component*)
{
    ustawienia.rodzaj = parametryKodArkusza(cbLbPrzel->ItemIndex());
    ustawienia.czytajUkladBiezacy();
    {
        // The guard ends with this block; Apply is then enabled explicitly below, since choosing a
        // sheet is a real edit although the margin refresh is not.
        ParametryPokaz guard(pokazuje_);
        pokazMarginesy();
    }
    ustawDostepnosc();
    btZastosuj->SetEnabled(true);
}

void TfmParametry::btZastosujClick(ui::Component*)
{
    zapamietajUstawienia();
    if (!ustawienia.zapisz()) {
        // The applied values act in memory; the operator learns the file kept the old ones.
        mng::messageBox("Nie udało się zapisać ustawień w pliku '" + ustawienia.plik + "'", "Przelewy",
                        ui::MB_OK | ui::MB_ICONWARNING);
        // Apply stays enabled, so the operator can try again, and OK still copies the controls.
        return;
    }
    btZastosuj->SetEnabled(false);
}

// Copies the controls only if something is pending, which the state of the Apply button tells.
// Nothing is written to the file here.
void TfmParametry::btOKClick(ui::Component*)
{
    if (btZastosuj->Enabled())
        zapamietajUstawienia();
    SetModalResult(ui::mrOk);
}

void TfmParametry::btAnulujClick(ui::Component*)
{
    // Rereading the file also undoes the sheet type that _zmiana_formularza put straight into
    // ustawienia. Values already saved by Apply are in the file and so remain.
    ustawienia.czytaj();
    SetModalResult(ui::mrCancel);
}

// Prints blank forms of the type now in ustawienia, after a confirmation. Edits still held only in
// the controls do not affect the sheet until they are applied.
void TfmParametry::btFormularzClick(ui::Component*)
{
    if (mng::messageBox("Na pewno wydrukować formularz?", "Pytanie", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    Formularz f(ustawienia.getRodzajIndex());
    if (!f.drukujFormularze())
        mng::messageBox("Formularz nie został wydrukowany.\n" + f.blad(), "Przelewy", ui::MB_OK | ui::MB_ICONWARNING);
}

void TfmParametry::bbSlwTytulemClick(ui::Component*)
{
    try {
        TfmSlwTytulem slownik(this);
        if (slownik.edytuj())
            btZastosuj->SetEnabled(true);
    } catch (...) {
        showExc();
    }
}

// Starts the dialog from the working font, not the stored one, so a second visit shows the choice
// just made. Cancelling leaves the working fields untouched.
void TfmParametry::sbSelectFontClick(ui::Component*)
{
    ui::FontDialog dialog(this);
    dialog.Font.Name = fontNazwa;
    dialog.Font.Size = fontRozmiar;
    if (!dialog.Execute())
        return;
    fontNazwa = dialog.Font.Name;
    fontRozmiar = dialog.Font.Size;
    pokazFont();
    btZastosuj->SetEnabled(true);
}

void TfmParametry::sbFilePElClick(ui::Component*)
{
    ui::FileDialog dialog(this, ui::FileDialog::Kind::Open);
    dialog.Options = ui::ofHideReadOnly | ui::ofNoChangeDir | ui::ofEnableSizing;
    dialog.FileName = edFilePEl->Caption();
    if (dialog.Execute())
        edFilePEl->SetCaption(dialog.FileName);
}

void TfmParametry::sbKatalogClick(ui::Component*)
{
    TDirectorySel picker(this, true, "*.dbf");
    if (!picker.wybierz(edSciezkaDB->Caption(), "Określenie ścieżki dostępu do bazy z przelewami", true, ""))
        return;
    edSciezkaDB->SetCaption(picker.katalog());
    btZastosuj->SetEnabled(true);
}

// Needs no check of the sheet type: the box can be clicked only while ustawDostepnosc leaves it
// enabled.
void TfmParametry::ckPortLPTClick(ui::Component*) { btPortLPT->SetEnabled(ckPortLPT->Checked()); }

// Confirming only marks the settings as changed; the port values stay in that window's controls
// until zapamietajUstawienia reads them.
void TfmParametry::btPortLPTClick(ui::Component*)
{
    if (konfigLpt_->ShowModal() == ui::mrOk)
        btZastosuj->SetEnabled(true);
}

}  // namespace przelewy
