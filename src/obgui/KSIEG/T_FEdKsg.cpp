/*
 * Edits one posting through the data-bound controls of a form that derived windows build on.
 * Showing the form decides how much may be edited, opens the dictionaries and looks up the
 * counter-posting. Leaving a field then refreshes what depends on it. Closing with the write
 * button checks the posting, prepares its change-log entry and sets the modal result, but stores
 * nothing. The caller stores it through zastosujZmiany, which commits the edit and the log entry
 * together. The form and its caller share the data module's posting dataset and the pending log
 * entry, so the check and the log must come before the apply.
 */
#include "obgui/KSIEG/T_FEdKsg.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Obligon/DATA4KSG/StawkaVAT.h"
#include "baseforms/CustomPars.h"
#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KK2KWDAO.h"
#include "konta/KORSALDAOBDC/KorsaldaOBDC.h"
#include "obgui/KSIEG/ObLog.h"
#include "obgui/KSIEG/OkresMng.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/STATUSOBDC/StatusOBDC.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "manager/Manager.h"
#include "manager/db/StreamDB.h"
#include "manager/logExt/LogWriter.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_FEdKsg);

namespace obgui {

namespace {

constexpr const char* kNiedozwolona = "NIEDOZWOLONA OPERACJA";
constexpr const char* kBladEdycji = "BŁĄD EDYCJI";
// Reads a single posting joined with its liability. FormActivate fills the three parameters from
// the edited posting, with :ID_KSG taken from its KONTRKSG, so the row found is the
// counter-posting and not the posting itself.
const char* const kKontrKsgSQL =
    "SELECT * FROM OB_KSIEG K INNER JOIN VK_ZOBOW Z ON (K.ID_ZOBOW = Z.ID_ZOBOW) WHERE K.ID_SYSTEMU = :ID_SYSTEMU "
    "AND K.ROK = :ROK AND K.ID_KSG = :ID_KSG";

bool mozeFocus(const ui::Control* c) { return c && c->Visible() && c->Enabled(); }

}  // namespace

struct T_FEdKsg::Vat {
    explicit Vat(ui::ComboBox* c) : combo(c) {}
    Data4Ksg::StawkaVAT::ComboMan combo;
};

// Uses the shared data module; the other constructor takes one from the caller. That one must not
// be null, because zbuduj asks it for datasets at once, and it is used until the form is gone.
T_FEdKsg::T_FEdKsg(ui::Component* owner) : T_FWbKonta(owner) { zbuduj(&dataModule()); }

T_FEdKsg::T_FEdKsg(TDM_INTF* dm, ui::Component* owner) : T_FWbKonta(dm, owner) { zbuduj(dm); }

T_FEdKsg::~T_FEdKsg()
{
    // The dictionaries and the data module keep their datasets after the form is gone, while the
    // counter-posting and KK2KW datasets go with the form. Every source is detached first so that
    // none still points at a dataset during destruction.
    for (data::DataSource* s : {&dsKsieg, &dsTypy, &dsFormy, &dsKorSalda, &dsPrzOdp, &dsKontaW, &dsKontrKsg, &dsStatus,
                                &dsBiezace, &dsKK2KW, &m_KontrKsgDS})
        s->SetDataSet(nullptr);
}

// Registers the controls, sources and handlers by the names the form resource uses, loads the
// resource, and only then touches the controls. A control added to the form needs its name
// registered here, spelled as in the resource.
void T_FEdKsg::zbuduj(TDM_INTF* dm)
{
    dm_ = dm;
    ui::FormBinder b;
    b.member(paDane, "paDane").member(paVAT, "paVAT").member(paForma, "paForma").member(paWymiar, "paWymiar");
    b.member(paKontrKsg, "paKontrKsg").member(paStatus, "paStatus");
    b.member(lbForma, "lbForma").member(lbRata, "lbRata").member(lbDataWyk, "lbDataWyk").member(lbDataRlz, "lbDataRlz");
    b.member(lbWymiar, "lbWymiar");
    b.member(edDataKsieg, "edDataKsieg").member(edTyp, "edTyp").member(edKwota, "edKwota");
    b.member(edKwotaVat, "edKwotaVat").member(edForma, "edForma").member(edRata, "edRata");
    b.member(edDataWyk, "edDataWyk").member(edDataRlz, "edDataRlz").member(edWymiar, "edWymiar");
    b.member(edKontrKsg, "edKontrKsg").member(edStat, "edStat").member(edNotes, "edNotes");
    b.member(edProcVat, "edProcVat").member(cbForma, "cbForma").member(cbPrzOdp, "cbPrzOdp");
    b.member(cbWymiar, "cbWymiar").member(cbKontrKsg, "cbKontrKsg").member(cbStatus, "cbStatus");
    b.member(cbBiezace, "cbBiezace").member(DBCheckBox1, "DBCheckBox1").member(btKsieguj, "btKsieguj");
    b.member(gbKontrKsg, "gbKontrKsg");
    // dsTypy, dsKorSalda and dsKK2KW feed no control here: the posting window binds them.
    for (data::DataSource* s :
         {&dsKsieg, &dsFormy, &dsPrzOdp, &dsKontaW, &dsKontrKsg, &dsStatus, &dsBiezace, &m_KontrKsgDS})
        b.source(s->Name(), s);
    b.handler("FormActivate", this, &T_FEdKsg::FormActivate)
        .handler("FormDeactivate", this, &T_FEdKsg::FormDeactivate)
        .handler("FormClose", this, &T_FEdKsg::FormClose)
        .handler("edDataKsiegExit", this, &T_FEdKsg::edDataKsiegExit)
        .handler("edRataExit", this, &T_FEdKsg::edRataExit)
        .handler("cbWymiarExit", this, &T_FEdKsg::cbWymiarExit)
        .handler("cbPrzOdpExit", this, &T_FEdKsg::cbPrzOdpExit)
        .handler("cbKontrKsgEnter", this, &T_FEdKsg::cbKontrKsgEnter)
        .handler("edNotesExit", this, &T_FEdKsg::edNotesExit)
        .handler("edNotesKeyDown", this, &T_FEdKsg::edNotesKeyDown)
        .handler("edProcVatCloseUp", this, &T_FEdKsg::edProcVatCloseUp)
        .handler("edProcVatKeyUp", this, &T_FEdKsg::edProcVatKeyUp)
        .handler("ComboDown", this, &T_FEdKsg::ComboDown);
    // The control pointers are usable only from here on; everything above just registers names and
    // addresses.
    ui::LoadForm(*this, velmora_forms::T_FEdKsg, b);

    DBCheckBox1->ValueChecked = "L";
    DBCheckBox1->ValueUnchecked = " ";
    vat_ = std::make_unique<Vat>(edProcVat);
    stawka_ = std::make_unique<Data4Ksg::StawkaVAT>();
    ini_ = std::make_unique<kyutils::TMyIni>();
    kontrStream_ = std::make_unique<mng::StreamDB>();
    kontrStream_->setSQL(kKontrKsgSQL, false);
    kk2kw_ = std::make_unique<konta::KK2KWDAO>();
    m_KontrKsgDS.SetDataSet(&kontrStream_->dataSet());
    dsKsieg.SetDataSet(dm_->getQuCaleKsieg());
    dsFormy.SetDataSet(&fkdict::FormyOBDC::instance().dataSet());
    dsKorSalda.SetDataSet(&fkdict::KorsaldaOBDC::instance().dataSet());
    dsTypy.SetDataSet(&fkdict::TypyOBDC::instance().dataSet());
    dsPrzOdp.SetDataSet(&fkdict::SlowPO::instance().dataSet());
    dsKontaW.SetDataSet(dm_->getQuKontaW());
    dsKontrKsg.SetDataSet(dm_->getQuKontrKsg());
    dsStatus.SetDataSet(&fkdict::StatusOBDC::instance().dataSet());
    dsBiezace.SetDataSet(&fkdict::BiezaceOBDC::instance().dataSet());
    dsKK2KW.SetDataSet(&kk2kw_->DataSet());
    // Edit levels: a control is editable when its level is at least the form's.
    const std::pair<ui::Control*, int> poziomy[] = {
        {edDataKsieg, 1}, {edTyp, 0},      {edKwota, 1},   {paVAT, 1},      {edProcVat, 1}, {edKwotaVat, 1},
        {cbForma, 2},     {edForma, 2},    {cbPrzOdp, 2},  {edRata, 2},     {edDataWyk, 2}, {edDataRlz, 2},
        {cbWymiar, 3},    {edWymiar, 3},   {cbKontrKsg, 3}, {edKontrKsg, 0}, {cbStatus, 3},  {edStat, 0},
        {cbBiezace, 3},   {edNotes, 4},    {DBCheckBox1, 1}, {btKsieguj, 4}, {gbKontrKsg, -1}};
    for (auto [c, t] : poziomy) c->Tag = t;
    kontrolkaFocus_ = edDataKsieg;
}

// Dereferenced without a test: dsKsieg must have a dataset, which zbuduj gives it and the
// destructor takes away.
data::DataSet& T_FEdKsg::ksieg() { return *dsKsieg.GetDataSet(); }

void T_FEdKsg::FormActivate(ui::Component*)
{
    // Once per showing: the boxes shown here activate the form again when they close.
    if (aktywny_) return;
    // Set before UstawEdycje, whose warning box would otherwise activate the form again on closing
    // and start this whole method a second time.
    aktywny_ = true;
    KeyPreview = true;
    UstawEdycje();
    fkdict::TypyOBDC::instance().open();
    fkdict::FormyOBDC::instance().open();
    fkdict::KorsaldaOBDC::instance().open();
    // The charge kinds are opened filtered by the form's system, unlike the other dictionaries
    // here, which are opened whole.
    fkdict::SlowPO::instance().openFiltered(true, sysId_);
    if (data::DataSet* kw = dsKontaW.GetDataSet(); kw && !kw->Active()) kw->Open();
    fkdict::StatusOBDC::instance().open();
    fkdict::BiezaceOBDC::instance().open();
    data::DataSet& d = ksieg();
    data::DataSet* kandydaci = dsKontrKsg.GetDataSet();
    // The candidates are needed from the start when a posting is being edited, because SprawdzKsg
    // looks the counter-posting up among them. Otherwise they are opened when the operator enters
    // the combo.
    if (kandydaci && !kandydaci->Active() && d.State() == data::DataSetState::dsEdit) cbKontrKsgEnter(this);
    // Remembered for the posting window's suggestions (a refund of this instalment's
    // payments, a payment of this amount); the preset amount stays as it was.
    CustomPars::instance().setRataEd(d.FieldByName("RATA").AsInteger());
    CustomPars::instance().setOstatniaKwota(d.FieldByName("KWOTA").AsCurrency());
    setMode(1);
    bbEdit->SetVisible(false);
    bbWrite->SetCaption("Zamknij");
    // kontrolkaFocus_ was chosen by UstawEdycje above. If it cannot take the focus now, the next
    // control in tab order gets it.
    if (mozeFocus(kontrolkaFocus_) && kontrolkaFocus_->CanFocus())
        kontrolkaFocus_->SetFocus();
    else if (kontrolkaFocus_)
        SelectNext(kontrolkaFocus_);
    pokazStawke();
    paVAT->SetVisible(fkdict::SlZob::instance().czyVat(d.FieldByName("ID_ZOBOW").AsInteger()));
    // Closed first so that the query runs again with this posting's keys and does not keep the row
    // of the previous showing.
    kontrStream_->close();
    kontrStream_->paramByName("ID_SYSTEMU").SetAsInteger(d.FieldByName("ID_SYSTEMU").AsInteger());
    kontrStream_->paramByName("ROK").SetAsInteger(d.FieldByName("ROK").AsInteger());
    kontrStream_->paramByName("ID_KSG").SetAsInteger(d.FieldByName("KONTRKSG").AsInteger());
    kontrStream_->open(-1);
    kk2kw_->Otworz(konta::TIdKW(d.FieldByName("ID_SYSTEMU").AsInteger(), d.FieldByName("ID_KONTA_W").AsInteger()),
                   zPustym_);
}

void T_FEdKsg::FormDeactivate(ui::Component*) {}

// Carries the rate from the posting to the combo; ustawVat goes the other way, from the combo to
// the posting.
void T_FEdKsg::pokazStawke()
{
    *stawka_ = Data4Ksg::StawkaVAT(ksieg().FieldByName("STAWKA_VAT").AsString());
    vat_->combo.setStawka(static_cast<char>(stawka_->getStawka()));
}

void T_FEdKsg::FormClose(ui::Component*, ui::CloseAction&)
{
    // Lets the next showing run FormActivate in full. The lists closed below matter for the same
    // reason: FormActivate skips those already open, so candidates left open would still be the
    // former posting's.
    aktywny_ = false;
    if (data::DataSet* kw = dsKontaW.GetDataSet(); kw && kw->Active()) kw->Close();
    if (data::DataSet* k = dsKontrKsg.GetDataSet(); k && k->Active()) k->Close();
    kontrStream_->close();
    kk2kw_->Zamknij();
}

// Sets the form's level, then enables, shows and focuses the controls to match. The level is
// worked out afresh at each showing, so what edNotesKeyDown unlocked does not carry over to the
// next one.
void T_FEdKsg::UstawEdycje()
{
    data::DataSet& d = ksieg();
    poziom_ = 1;
    const std::string typ = d.FieldByName("TYP").AsString();
    // The test for an empty type is needed: strchr also finds the terminating zero, so an empty
    // type would otherwise count as a charge.
    const bool naleznosc = !typ.empty() && std::strchr("MOPY", typ[0]);
    mng::Manager& m = mng::Manager::getInstance();
    const char* ostrzezenie = nullptr;
    // The first reason that applies wins and the operator sees one warning. A posting generated by
    // the system in a closed period, for example, reports only that it was generated.
    if (d.FieldByName("OB_WYM").AsString() == "A")
        ostrzezenie = "Próba modyfikacji księgowania generowanego automatycznie przez system!\nW takim przypadku możliwa "
                      "jest tylko edycja notesu.";
    else if (!obmng::OkresMng::instance().czyOtwarty(mng::SysID(d.FieldByName("ID_SYSTEMU").AsInteger()),
                                                     d.FieldByName("DATA_KSG").AsDateTime()))
        ostrzezenie = "Próba modyfikacji księgowania z zamkniętego okresu sprawozdawczego!\nW takim przypadku możliwa "
                      "jest tylko edycja notesu.";
    else if (naleznosc && m.hasRight("OBNED"))
        ostrzezenie = "Brak uprawnień do edycji należności!\nW takim przypadku możliwa jest tylko edycja notesu.";
    else if (!naleznosc && m.hasRight("OBNET"))
        ostrzezenie = "Brak uprawnień do edycji obrotów!\nW takim przypadku możliwa jest tylko edycja notesu.";
    if (ostrzezenie) {
        mng::showWarning(ostrzezenie, kNiedozwolona);
        poziom_ = 4;
    }
    for (ui::Control* c : {static_cast<ui::Control*>(edDataKsieg), static_cast<ui::Control*>(edTyp),
                           static_cast<ui::Control*>(edKwota), static_cast<ui::Control*>(paVAT),
                           static_cast<ui::Control*>(cbForma), static_cast<ui::Control*>(edForma),
                           static_cast<ui::Control*>(cbPrzOdp), static_cast<ui::Control*>(edRata),
                           static_cast<ui::Control*>(edDataWyk), static_cast<ui::Control*>(edDataRlz),
                           static_cast<ui::Control*>(cbWymiar), static_cast<ui::Control*>(edWymiar),
                           static_cast<ui::Control*>(cbKontrKsg), static_cast<ui::Control*>(edKontrKsg),
                           static_cast<ui::Control*>(cbStatus), static_cast<ui::Control*>(edStat),
                           static_cast<ui::Control*>(cbBiezace), static_cast<ui::Control*>(edNotes),
                           static_cast<ui::Control*>(DBCheckBox1), static_cast<ui::Control*>(btKsieguj)})
        c->SetEnabled(c->Tag >= poziom_);
    // With full editing the combos are shown; otherwise read-only edits take their place, so one
    // control of each pair is visible.
    const bool pelna = poziom_ == 1;
    cbWymiar->SetVisible(pelna);
    cbKontrKsg->SetVisible(pelna);
    cbStatus->SetVisible(pelna);
    edWymiar->SetVisible(!pelna);
    edKontrKsg->SetVisible(!pelna);
    edStat->SetVisible(!pelna);
    UstawForme(naleznosc, pelna);
    // The last control that can take the focus wins, so the list runs from the least to the most
    // wanted. At level 1 this is the booking date; at level 4 only the notes qualify. It has to
    // follow the visibility changes above, because mozeFocus asks for both visible and enabled.
    for (ui::Control* c : {static_cast<ui::Control*>(edNotes), static_cast<ui::Control*>(cbWymiar),
                           static_cast<ui::Control*>(cbForma), static_cast<ui::Control*>(cbPrzOdp),
                           static_cast<ui::Control*>(edDataKsieg)})
        if (mozeFocus(c)) kontrolkaFocus_ = c;
}

// A charge (type M, O, P or Y) is described by its charge kind, any other posting by its payment
// form. Two combos serve the two cases, while the single read-only edForma is switched between the
// fields NAZPO and NAZFORMY and widened for the charge kind.
void T_FEdKsg::UstawForme(bool naleznosc, bool edycja)
{
    lbForma->SetCaption(naleznosc ? "Rodzaj przypisu" : "Forma");
    edForma->SetDataField(naleznosc ? "NAZPO" : "NAZFORMY");
    edForma->SetVisible(!edycja);
    edForma->SetWidth(!edycja && naleznosc ? 234 : 109);
    cbPrzOdp->SetVisible(edycja && naleznosc);
    cbForma->SetVisible(edycja && !naleznosc);
}

// Returns false after showing the first error found. Two rules are kept: a negative amount is
// limited to certain types, and for a payment also by its counter-posting; and the posting must
// have the same liability as its counter-posting. The amount is passed on to ksiegowanie_ only
// when both hold.
bool T_FEdKsg::SprawdzKsg()
{
    data::DataSet& d = ksieg();
    bool dobra = true;
    const core::Currency kwota = d.FieldByName("KWOTA").AsCurrency();
    const std::string typ = d.FieldByName("TYP").AsString();
    // Locate leaves the candidate list on the counter-posting's row, and the checks below read
    // that row. A closed list counts as having no counter-posting.
    data::DataSet* kandydaci = dsKontrKsg.GetDataSet();
    // The chosen counter-posting is the candidate row of the posting's KONTRKSG.
    const bool jestKontr = kandydaci && kandydaci->Active() && !d.FieldByName("KONTRKSG").IsNull() &&
                           kandydaci->Locate("ID_KSG", d.FieldByName("KONTRKSG").Value());
    // An empty type is refused here along with the types outside the list, since strchr would
    // accept its terminating zero.
    if (kwota < core::Currency()) {
        if (typ.empty() || !std::strchr("WDKERS", typ[0])) {
            mng::showError("Ujemna kwota dopuszcalna jest tylko we wpłacie, odsetkach, kosztach i opłatach!", kBladEdycji);
            dobra = false;
        } else if (typ[0] == 'W') {
            // The negative payment is compared by its absolute value. A payment of -50.00 gives
            // 50.00: a counter-posting of type W, O or S with 80.00 covers it, one with 30.00 does
            // not, and neither does one of another type.
            const core::Currency modul = core::Currency() - kwota;
            bool pokrywa = false;
            if (jestKontr) {
                const std::string t = kandydaci->FieldByName("TYP").AsString();
                const core::Currency k = kandydaci->FieldByName("KWOTA").AsCurrency();
                pokrywa = ((t == "W" || t == "O") && k >= modul) || (t == "S" && k > core::Currency() && k >= modul);
            }
            if (!pokrywa) {
                mng::showError("Ujemna wpłata musi wskazywać poprzez kontrksięgownie wpłatę, odpis lub saldo dodatnie.\n "
                               "Nie może jej też przekraczać.",
                               kBladEdycji);
                dobra = false;
            }
        }
        // Only the amount errors have been checked so far, so the focus goes to the amount; a
        // liability mismatch below leaves it where it was.
        if (!dobra && edKwota->CanFocus()) edKwota->SetFocus();
    }
    if (dobra && d.FieldByName("KONTRKSG").AsInteger() > 0 && jestKontr &&
        d.FieldByName("ID_ZOBOW").AsInteger() != kandydaci->FieldByName("ID_ZOBOW").AsInteger()) {
        mng::showError("Zobowiązanie księgowania jest niezgodne z zobowiązaniem kontrksięgowania", kBladEdycji);
        dobra = false;
    }
    if (dobra) ksiegowanie_.SetKwota(kwota);
    return dobra;
}

// Prepares the change-log entry from the posting and keeps it in log_ until zastosujZmiany writes
// it. It must run while the changes are still pending, as an edit in progress or as unapplied
// changes of a client dataset. With nothing changed, log_ stays empty and no entry is written.
void T_FEdKsg::LogKsg()
{
    log_.reset();
    data::DataSet& d = ksieg();
    const bool edytowany = (d.State() == data::DataSetState::dsEdit && d.Modified()) ||
                           (dynamic_cast<data::ClientDataSet*>(&d) &&
                            static_cast<data::ClientDataSet&>(d).ChangeCount() > 0);
    if (edytowany) log_ = ObLogEdKsg(&d).create();
}

// Returns true when the changes are stored. On a refusal all pending changes of the dataset are
// dropped, not just the last edit, so the operator's entries have to be made again.
bool T_FEdKsg::zastosujZmiany()
{
    data::ClientDataSet* cale = dm_->getQuCaleKsieg();
    // An edit still in progress is not yet among the pending changes; posting it puts it there to
    // be applied.
    if (cale->State() == data::DataSetState::dsEdit || cale->State() == data::DataSetState::dsInsert) cale->Post();
    // The edit and its change-log row are committed together; a refusal is shown by the
    // data module's update-error handler.
    const std::optional<mng::LogItem> log = std::exchange(log_, std::nullopt);
    if (!zastosujRazem(*dm_, *cale, [&](mng::TransactionDB& t) {
            if (log) mng::LogWriter(t).write(*log);
        })) {
        cale->CancelUpdates();
        return false;
    }
    return true;
}

// A failed check keeps the form open. Otherwise the entry is prepared before mrOk closes the form,
// because the caller's zastosujZmiany needs it.
void T_FEdKsg::bbWriteClick(ui::Component*)
{
    if (!SprawdzKsg()) return;
    LogKsg();
    SetModalResult(ui::mrOk);
}

void T_FEdKsg::bbCancelClick(ui::Component*)
{
    // An entry left here would be written with the next changes applied.
    log_.reset();
    SetModalResult(ui::mrCancel);
}

void T_FEdKsg::OpenKontrKsg(char typ, bool biezace)
{
    // Goes through unsigned char because a plain char may be signed, and a character above 127
    // would then widen to a wrong code.
    char32_t t = static_cast<unsigned char>(typ);
    dm_->openKontrKsg(t, true, biezace, &ksieg());
}

// Opens the candidates anew at each entry, as the type or the BIEZACE flag may have changed since
// the last one. A posting without a type asks with '+'.
void T_FEdKsg::cbKontrKsgEnter(ui::Component*)
{
    data::DataSet& d = ksieg();
    const std::string typ = d.FieldByName("TYP").AsString();
    OpenKontrKsg(typ.empty() ? '+' : typ[0], d.FieldByName("BIEZACE").AsString() == "T");
}

void T_FEdKsg::edDataKsiegExit(ui::Component*)
{
    // Lets the operator cancel with a wrong date in the field; without this the focus would be
    // pulled back from the cancel button.
    if (ActiveControl() == bbCancel) return;
    if (obmng::OkresMng::instance().czyOtwarty(sysId_, ksieg().FieldByName("DATA_KSG").AsDateTime())) return;
    mng::showError("Data księgowania spoza aktywnego okresu sprawozdawczego", kBladEdycji);
    if (edDataKsieg->CanFocus()) {
        edDataKsieg->SetFocus();
        edDataKsieg->SelectAll();
    }
}

void T_FEdKsg::edRataExit(ui::Component*)
{
    int rata = 0;
    // Text that is not a whole number, including an empty field, leaves the instalment set before.
    if (core::TryStrToInt(core::Trim(edRata->Text()), rata)) ksiegowanie_.SetRata(rata);
}

// Enables the posting button once the amount is not zero. A negative amount passes here and is
// judged by SprawdzKsg. This reads the data module's getQuKsieg dataset, not the one ksieg()
// returns.
void T_FEdKsg::SprawdzPoprawnosc()
{
    try {
        data::DataSet* k = dm_->getQuKsieg();
        btKsieguj->SetEnabled(k && k->Active() && k->FieldByName("KWOTA").AsCurrency() != core::Currency());
    } catch (const EZlaKorSalda&) {
        mng::Manager::getInstance().handleException(false);
        if (edKwota->CanFocus()) edKwota->SetFocus();
    }
}

// Writes the typed text to its field when Enter is pressed and returns whether the key may go on.
// A control that is not a bound edit, or one whose text equals the field's, needs no write and
// returns true. After a refusal the warning has been shown and the caller swallows the key, so the
// focus stays on the field.
bool sprawdzPoleEnter(ui::Control* aktywna)
{
    auto* e = dynamic_cast<ui::DBEdit*>(aktywna);
    data::Field* f = e ? e->Field() : nullptr;
    if (!f || e->Text() == f->AsString()) return true;
    const std::string tekst = e->Text();
    auto niepoprawna = [&] {
        mng::showWarning(tekst + " nie jest poprawną wartością dla pola: " + f->DisplayLabel(), kBladEdycji);
        return false;
    };
    try {
        f->SetAsString(tekst);
    } catch (const core::EConvertError&) {
        return niepoprawna();
    } catch (const core::ERangeError&) {
        return niepoprawna();  // a number too large for the field is no value of it either
    } catch (const core::EDatabaseError&) {
        mng::showWarning("Błąd przy edycji pola: " + f->DisplayLabel(), kBladEdycji);
        return false;
    }
    return true;
}

void T_FEdKsg::FormKeyPress(ui::Component* sender, char32_t& key)
{
    ui::Control* a = ActiveControl();
    // The account number entry and the account chooser handle Enter themselves, so their text is
    // not checked here.
    if (key == U'\r' && a && a->Name() != "edIdent" && !m_WyborKontaFR->ContainsFocus() && !sprawdzPoleEnter(a)) {
        key = 0;
        return;
    }
    // A form with a cancel button ("Anuluj" of the edit form) is cancelled by Esc from any field.
    if (key == U'\x1b' && !CancelButton()) {
        // Back one field; from the booking date (or with nothing active) the form is left.
        if (a && a != edDataKsieg && a->Name() != "cbSystem") {
            SelectNext(a, false, true);
            key = 0;  // used: the window's close button does not take it as well
            return;
        }
        key = 0;
        // Leaves by the write button, not around it, so Esc on the booking date has the same
        // effect as clicking that button.
        bbWrite->Click();
        return;
    }
    T_FWbKonta::FormKeyPress(sender, key);
}

void T_FEdKsg::cbPrzOdpExit(ui::Component*) { SprawdzPoprawnosc(); }

// Copies to the posting the other columns that belong to the chosen row. Which ones depends on the
// field the combo is bound to: ID_KONTA_W brings the system, ID_ZOBOW the sub-account and its
// liability. With no choice, or a key missing from the list, the posting stays as it is.
void T_FEdKsg::cbWymiarExit(ui::Component*)
{
    SprawdzPoprawnosc();
    if (cbWymiar->KeyValue().isNull()) return;
    data::DataSet* lista = cbWymiar->ListSource() ? cbWymiar->ListSource()->GetDataSet() : nullptr;
    if (!lista || !lista->Active() || !lista->Locate(cbWymiar->KeyField(), cbWymiar->KeyValue())) return;
    data::DataSet& d = ksieg();
    if (cbWymiar->DataField() == "ID_KONTA_W")
        d.FieldByName("ID_SYSTEMU").SetAsInteger(lista->FieldByName("ID_SYSTEMU").AsInteger());
    else if (cbWymiar->DataField() == "ID_ZOBOW") {
        // The posting is the chosen sub-account's: its number and its liability.
        d.FieldByName("ID_KONTA_K").SetAsInteger(lista->FieldByName("ID_KONTA_K").AsInteger());
        d.FieldByName("ID_ZOBOW_W").SetAsInteger(lista->FieldByName("ID_ZOBOW").AsInteger());
    }
}

void T_FEdKsg::edNotesExit(ui::Component*)
{
    if (bbWrite->CanFocus()) bbWrite->SetFocus();
}

// F12 in the notes, for a holder of the OBADM right, lifts the limit set by UstawEdycje for this
// showing. The notes are the place for it because they stay enabled at level 4.
void T_FEdKsg::edNotesKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    if (key != ui::VK_F12 || !mng::Manager::getInstance().hasRight("OBADM")) return;
    poziom_ = 1;
    for (ui::Control* c : {static_cast<ui::Control*>(edDataKsieg), static_cast<ui::Control*>(edKwota),
                           static_cast<ui::Control*>(edKwotaVat), static_cast<ui::Control*>(edProcVat),
                           static_cast<ui::Control*>(paVAT), static_cast<ui::Control*>(edRata),
                           static_cast<ui::Control*>(edDataWyk), static_cast<ui::Control*>(edDataRlz),
                           static_cast<ui::Control*>(cbForma), static_cast<ui::Control*>(cbPrzOdp),
                           static_cast<ui::Control*>(edNotes), static_cast<ui::Control*>(DBCheckBox1)})
        c->SetEnabled(true);
    // These four were hidden at level 4 behind read-only edits, so they must be shown as well as
    // enabled, and the edits hidden.
    for (ui::Control* c : {static_cast<ui::Control*>(cbStatus), static_cast<ui::Control*>(cbWymiar),
                           static_cast<ui::Control*>(cbBiezace), static_cast<ui::Control*>(cbKontrKsg)}) {
        c->SetVisible(true);
        c->SetEnabled(true);
    }
    edStat->SetVisible(false);
    edWymiar->SetVisible(false);
    edKontrKsg->SetVisible(false);
}

// Writes the rate chosen in the combo, its percentage and the tax amount to the posting. The tax
// is computed from the given amount, or from the posting's KWOTA when none is given, with the
// number of digits set in the ini file (2 by default).
void T_FEdKsg::ustawVat(std::optional<core::Currency> kwota)
{
    data::DataSet& d = ksieg();
    const int cyfry = ini_->readInteger("ZAOKRĄGLENIA", "VAT", 2);
    *stawka_ = Data4Ksg::StawkaVAT(Data4Ksg::tekstStawki(vat_->combo.getStawka()));
    // Fields can be written only in an edit state, so a posting that is just being browsed is
    // switched to editing first.
    if (d.State() == data::DataSetState::dsBrowse) d.Edit();
    d.FieldByName("STAWKA_VAT").SetAsString(stawka_->getTekst());
    // The field holds whole percents; the tax below is computed by stawka_ itself and not from
    // this rounded number.
    d.FieldByName("PROC_VAT").SetAsInteger(static_cast<int>(std::lround(stawka_->getProcent())));
    d.FieldByName("KWOTA_VAT")
        .SetAsCurrency(stawka_->getKwotaVat(kwota.value_or(d.FieldByName("KWOTA").AsCurrency()), false, cyfry));
}

void T_FEdKsg::edProcVatCloseUp(ui::Component*) { ustawVat(); }

void T_FEdKsg::edProcVatKeyUp(ui::Component*, int& key, ui::ShiftState)
{
    // The arrows change the rate without opening the list, so no close-up event would report it.
    if (key == ui::VK_UP || key == ui::VK_DOWN) ustawVat();
}

void T_FEdKsg::ComboDown(ui::Component* sender, int& key, ui::ShiftState)
{
    auto* cb = dynamic_cast<ui::DBLookupComboBox*>(sender);
    if (!cb) return;
    if (key == ui::VK_DOWN) {
        // In the open list Down moves to the next row.
        if (cb->ListVisible()) return;
        cb->DropDown();
        // Marks the key as used, so the combo does not also move to another row while it opens.
        key = 0;
    } else if (key == ui::VK_DELETE) {
        // The combo is emptied with a blank key of the type it holds: an empty string for text, 0
        // otherwise. The bound field is cleared afterwards, so the posting ends with null and not
        // with that blank key.
        const bool tekst = cb->KeyValue().type() == core::VarType::String;
        cb->SetKeyValue(tekst ? core::Variant(std::string()) : core::Variant(0));
        if (data::DataSet* d = dsKsieg.GetDataSet(); d && !cb->DataField().empty()) d->FieldByName(cb->DataField()).Clear();
    }
}

}  // namespace obgui
