/*
 * Runs the posting window of one assessment account: choosing it, viewing its instalments,
 * postings, arrears and reminders, and booking, cancelling or re-booking amounts. A chosen account
 * goes through onSelect and accountLoaded to UstalStanKonta, which reads the rows, builds m_Konto
 * from them and refreshes the balances. A new posting is edited as an inserted row; btKsiegujClick
 * checks it and passes it to Ksieguj, where distribution steps may take it over before
 * ZapiszKsiegowanie stores it. The views share the data module's datasets, m_Konto and the
 * CustomPars presets, so commands that change postings read the account again afterwards.
 */
#include "obgui/KSIEG/TFKsieguj.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "core/Convert.h"
#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/DATA4KSG/SumatorKosztow.h"
#include "Obligon/DATA4KSG/WersjeKsiegowan.h"
#include "baseforms/CustomPars.h"
#include "obgui/EDYCJA/CTRL/SzukajKWCtrl.h"
#include "obgui/EDYCJA/VIEW/T_ListHip4KWFRM.h"
#include "obgui/EDYCJA/VIEW/T_NotesForm.h"
#include "obgui/GUI/WydrSerCtrl.h"
#include "obgui/GUI/WydrSerHD.h"
#include "konta/KK2KWDAO.h"
#include "obgui/KSIEG/T_FEdKsg.h"
#include "konta/OSOBY/OsobyDS.h"
#include "swm/Wymiar.h"
#include "utils/kyutils/TMyIni.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Text.h"
#include "utils/Varia.h"
#include "ui/Canvas.h"
#include "core/NumberFormat.h"
#include "data/ClientDataSet.h"
#include "data/RowStore.h"
#include "konta/DBCounter.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "obgui/GUI/KsgFrm.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "obgui/KSIEG/ObLog.h"
#include "obgui/KSIEG/OkresMng.h"
#include "konta/KalkOdsetekKsg.h"
#include "Obligon/KALK/KalkKK.h"
#include "konta/ObKernel.h"
#include "konta/Obmm.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KORSALDAOBDC/KorsaldaOBDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/STATUSOBDC/StatusOBDC.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "konta/TKonto.h"
#include "konta/TKsiegowanie.h"
#include "konta/TObConfig.h"
#include "obgui/UPOM/ListaTyt.h"
#include "Obligon/TYTULY/TytulMan.h"
#include "manager/Manager.h"
#include "manager/logExt/LogItem.h"
#include "manager/logExt/LogWriter.h"
#include "manager/config/VKException.h"
#include "manager/db/DbErrors.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/StringGrid.h"
#include "ui/UserInput.h"

VELMORA_FORM(TFKsieguj);

namespace obgui {

namespace {

// Rights and configuration are looked up under this number, while the account's rows are read
// under currentSystem().
constexpr int kKsiegSystem = 8;
constexpr int kBoxStop = 16;
// The question icon 32 and the yes/no buttons 4 combine to 36; a yes is recognised by comparing
// the answer with kIdYes.
constexpr int kBoxQuestionYesNo = 32 | 4;
constexpr int kBoxWarning = 48;
constexpr int kIdYes = 6;
constexpr const char* kFormatKwoty = "###,###,##0.00";
constexpr const char* kZrodlo = "konta\\KSIEG\\Ksieguj";
// The data module's reminders query, quoted by the diagnostic of a failed opening.
constexpr const char* kUpomSQL =
    "select * from ob_rejup where KCZYW ='W' AND ID=:ID AND ID_KONTA =:ID_KONTA ORDER BY DATA_WYST, NUMER DESC";

// The first matching type decides the text: details, then description, then message, and what()
// for an exception of another kind.
std::string ksiegujSzczegoly(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const mng::VKEDefault*>(&e))
        return d->getDetails();
    if (const auto* v = dynamic_cast<const mng::VKException*>(&e))
        return v->getDescription();
    if (const auto* c = dynamic_cast<const core::Exception*>(&e))
        return c->message();
    return e.what();
}

// A column the dataset does not have reads as empty text, so callers can ask for it without
// checking first.
std::string ksiegujTekst(data::DataSet& ds, const char* pole)
{
    data::Field* f = ds.FindField(pole);
    return f ? f->AsString() : std::string();
}

// Missing or empty text becomes the zero character, which callers test as "no letter".
char ksiegujLitera(data::DataSet& ds, const char* pole)
{
    const std::string s = ksiegujTekst(ds, pole);
    return s.empty() ? '\0' : s[0];
}

// A missing column, a null and a stored zero all come back as 0; callers take 0 to mean that
// nothing is chosen.
int ksiegujInt(data::DataSet& ds, const char* pole)
{
    data::Field* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Field writes in the entry handlers are guarded by this, since a dataset that is merely browsed
// takes none.
bool ksiegujEdytowany(data::DataSet& ds)
{
    return ds.State() == data::DataSetState::dsEdit || ds.State() == data::DataSetState::dsInsert;
}

// What the account still holds of the posting `id` of type `litera`, as the counter-posting
// list shows it; empty when the account's groups do not hold it.
std::optional<core::Currency> ksiegujBilansGrupy(konta::TKonto& konto, int id, char litera)
{
    // Letters W and O are looked up among the overpayments, other letters among the arrears, so a
    // wrong letter finds nothing even when the id exists.
    konta::TGrupyKsg& grupa = (litera == 'W' || litera == 'O') ? konto.m_Nadplata : konto.m_Zaleglosc;
    auto it = std::find_if(grupa.begin(), grupa.end(), [id](const auto& kv) { return kv.second.getIdKsg() == id; });
    if (it == grupa.end())
        return std::nullopt;
    return it->second.GetKwota();
}

// The payment form's row of the dictionary, or null for a form it does not list.
data::DataSet* ksiegujForma(const std::string& forma)
{
    // The result is the shared dictionary standing on the found row; another Locate on it moves
    // the row under the caller, so read the fields at once.
    data::DataSet& formy = fkdict::FormyOBDC::instance().dataSet();
    if (forma.empty() || !formy.Active() || !formy.Locate("FORMA", core::Variant(forma)))
        return nullptr;
    return &formy;
}

// The letter of the correction chosen in the combo, 0 when none is.
char ksiegujKorekta(const ui::DBLookupComboBox& cb)
{
    // An untouched combo has a null key, which must not be turned into text.
    const core::Variant k = cb.KeyValue();
    const std::string t = k.isNull() ? std::string() : k.toString();
    return t.empty() ? '\0' : t[0];
}

// Opens a client dataset of the data module through its query, as the module's own
// openers do.
void ksiegujOtworz(mng::QueryDB& q, data::ClientDataSet& ds)
{
    // The client dataset takes its rows while the query is open and keeps them after the query is
    // closed.
    ds.Close();
    q.open();
    ds.Open();
    q.close();
}

}  // namespace

TFKsieguj::TFKsieguj(ui::Component* owner) : T_FEdKsg(owner)
{
    // The form resource refers to controls, sources and handlers by these names, so each must be
    // bound before LoadForm runs.
    ui::FormBinder b;
    b.member(m_KontoHeaderPA, "m_KontoHeaderPA")
        .member(paEdycja, "paEdycja")
        .member(paRaty, "paRaty")
        .member(paKsg, "paKsg")
        .member(paZal, "paZal")
        .member(paUpom, "paUpom")
        .member(paRatyNagl, "paRatyNagl")
        .member(edOpisKonta, "edOpisKonta")
        .member(edNazStatus, "edNazStatus")
        .member(ed3Tyt, "ed3Tyt")
        .member(mListaKK, "mListaKK")
        .member(dtpBiezData, "dtpBiezData")
        .member(btRaty, "btRaty")
        .member(btKsg, "btKsg")
        .member(btZal, "btZal")
        .member(btUpom, "btUpom")
        .member(bbNotes, "bbNotes")
        .member(bbKalk, "bbKalk")
        .member(bbRefresh, "bbRefresh")
        .member(m_WymiarSB, "m_WymiarSB")
        .member(m_EdKWSB, "m_EdKWSB")
        .member(bbKsgOds, "bbKsgOds")
        .member(cbTyp, "cbTyp")
        .member(lbKorSalda, "lbKorSalda")
        .member(cbKorSalda, "cbKorSalda")
        .member(tNagl, "tNagl")
        .member(tRaty, "tRaty")
        .member(gOsoby, "gOsoby")
        .member(gKsg, "gKsg")
        .member(gZal, "gZal")
        .member(gUpom, "gUpom")
        .member(gTyt, "gTyt")
        .member(m_OpRatyBT, "m_OpRatyBT")
        .member(m_OpKsgBT, "m_OpKsgBT")
        .member(m_OpZalBT, "m_OpZalBT")
        .member(m_OpUpBT, "m_OpUpBT")
        .member(m_OpRatyPM, "m_OpRatyPM")
        .member(m_OpKsgPM, "m_OpKsgPM")
        .member(m_OpZalPM, "m_OpZalPM")
        .member(m_OpUpPM, "m_OpUpPM")
        .member(m_PrintOldUpomTMI, "m_PrintOldUpomTMI")
        .member(m_EdUpomTMI, "m_EdUpomTMI")
        .member(m_EdTytTMI, "m_EdTytTMI")
        .member(m_PrintNewTytTMI, "m_PrintNewTytTMI")
        .member(rgWybZal, "rgWybZal")
        .member(rgUpTyt, "rgUpTyt")
        .member(m_EdKsgTMI, "m_EdKsgTMI")
        .member(m_StornoKsgTMI, "m_StornoKsgTMI")
        .member(lbSaldoP, "lbSaldoP")
        .member(lbPrzypSalda, "lbPrzypSalda")
        .member(lbOdpSalda, "lbOdpSalda")
        .member(lbUmZal, "lbUmZal")
        .member(lbWplZal, "lbWplZal")
        .member(lbZwrZal, "lbZwrZal")
        .member(lbBilSalda, "lbBilSalda")
        .member(lbPrzypisy, "lbPrzypisy")
        .member(lbPrzOcz, "lbPrzOcz")
        .member(lbOdpisy, "lbOdpisy")
        .member(lbOdpOcz, "lbOdpOcz")
        .member(lbUmBiez, "lbUmBiez")
        .member(lbWplatyB, "lbWplatyB")
        .member(lbZwroty, "lbZwroty")
        .member(lbOdsetki, "lbOdsetki")
        .member(lbKoszty, "lbKoszty")
        .member(lbOplProl, "lbOplProl")
        .member(lbSaldoDnia, "lbSaldoDnia")
        .member(lbSaldoKon, "lbSaldoKon")
        .source("dsKsieg", &dsKsieg)
        .source("dsTypy", &dsTypy)
        .source("dsKorSalda", &dsKorSalda)
        .source("dsListaOsob", &dsListaOsob)
        .source("dsCaleKsieg", &dsCaleKsieg)
        .source("dsZal", &dsZal)
        .source("dsUpom", &dsUpom)
        .source("dsTyt", &dsTyt)
        .handler("FormShow", this, &TFKsieguj::FormShow)
        .handler("FormActivate", this, &TFKsieguj::FormActivate)
        .handler("FormDeactivate", this, &TFKsieguj::FormDeactivate)
        .handler("FormClose", this, &TFKsieguj::FormClose)
        .handler("SetLastControl", this, &TFKsieguj::SetLastControl)
        .handler("SetLastParams", this, &TFKsieguj::SetLastParams)
        .handler("SprPoprSetCtrl", this, &TFKsieguj::SprPoprSetCtrl)
        .handler("ComboDown", this, &TFKsieguj::ComboDown)
        .handler("edDataKsiegExit", this, &TFKsieguj::edDataKsiegExit)
        .handler("edKwotaChange", this, &TFKsieguj::edKwotaChange)
        .handler("edKwotaVatExit", this, &TFKsieguj::edKwotaVatExit)
        .handler("edRataKeyUp", this, &TFKsieguj::edRataKeyUp)
        .handler("cbWymiarExit", this, &TFKsieguj::cbWymiarExit)
        .handler("cbTypExit", this, &TFKsieguj::cbTypExit)
        .handler("cbTypKeyUp", this, &TFKsieguj::cbTypKeyUp)
        .handler("cbKorSaldaCloseUp", this, &TFKsieguj::cbKorSaldaCloseUp)
        .handler("cbKorSaldaKeyUp", this, &TFKsieguj::cbKorSaldaKeyUp)
        .handler("cbKorSaldaExit", this, &TFKsieguj::cbKorSaldaExit)
        .handler("m_ChangeKontoClick", this, &TFKsieguj::m_ChangeKontoClick)
        .handler("btRatyClick", this, &TFKsieguj::btRatyClick)
        .handler("btKsgClick", this, &TFKsieguj::btKsgClick)
        .handler("btZalClick", this, &TFKsieguj::btZalClick)
        .handler("btUpomClick", this, &TFKsieguj::btUpomClick)
        .handler("bbRefreshClick", this, &TFKsieguj::bbRefreshClick)
        .handler("btKsiegujClick", this, &TFKsieguj::btKsiegujClick)
        .handler("bbKsgOdsClick", this, &TFKsieguj::bbKsgOdsClick)
        .handler("rgWybZalClick", this, &TFKsieguj::rgWybZalClick)
        .handler("m_StornoKsgTMIClick", this, &TFKsieguj::m_StornoKsgTMIClick)
        .handler("cbTypCloseUp", this, &TFKsieguj::cbTypCloseUp)
        .handler("cbKontrKsgEnter", this, &TFKsieguj::cbKontrKsgEnter)
        .handler("cbKontrKsgExit", this, &TFKsieguj::cbKontrKsgExit)
        .handler("dtpBiezDataChange", this, &TFKsieguj::dtpBiezDataChange)
        .handler("tmiTypClick", this, &TFKsieguj::tmiTypClick)
        .handler("RataClick", this, &TFKsieguj::RataClick)
        .handler("tmiDataKsgClick", this, &TFKsieguj::tmiDataKsgClick)
        .handler("tmiDataWykClick", this, &TFKsieguj::tmiDataWykClick)
        .handler("FormKeyDown", this, &TFKsieguj::FormKeyDown)
        .handler("bbNotesClick", this, &TFKsieguj::bbNotesClick)
        .handler("bbKalkClick", this, &TFKsieguj::bbKalkClick)
        .handler("m_WymiarSBClick", this, &TFKsieguj::m_WymiarSBClick)
        .handler("m_EdKWSBClick", this, &TFKsieguj::m_EdKWSBClick)
        .handler("m_EdKsgTMIClick", this, &TFKsieguj::m_EdKsgTMIClick)
        .handler("gKsgKeyPress", this, &TFKsieguj::gKsgKeyPress)
        .handler("m_RozKsgZobTMIClick", this, &TFKsieguj::m_RozKsgZobTMIClick)
        .handler("m_OpRatyBTClick", this, &TFKsieguj::m_OpRatyBTClick)
        .handler("m_OpKsgBTClick", this, &TFKsieguj::m_OpKsgBTClick)
        .handler("m_OpZalBTClick", this, &TFKsieguj::m_OpZalBTClick)
        .handler("m_OpUpBTClick", this, &TFKsieguj::m_OpUpBTClick)
        .handler("m_PrintLastKwitTMIClick", this, &TFKsieguj::m_PrintLastKwitTMIClick)
        .handler("m_PrintRatyTMIClick", this, &TFKsieguj::m_PrintRatyTMIClick)
        .handler("m_PrintKsgTMIClick", this, &TFKsieguj::m_PrintKsgTMIClick)
        .handler("m_PrintZalTMIClick", this, &TFKsieguj::m_PrintZalTMIClick)
        .handler("m_WizardSplNalBiezTMIClick", this, &TFKsieguj::m_WizardSplNalBiezTMIClick)
        .handler("m_WizardSplNalZalTMIClick", this, &TFKsieguj::m_WizardSplNalZalTMIClick)
        .handler("m_RozNalTMIClick", this, &TFKsieguj::m_RozNalTMIClick)
        .handler("m_RozZalTMIClick", this, &TFKsieguj::m_RozZalTMIClick)
        .handler("m_OdpUmNalTMIClick", this, &TFKsieguj::m_OdpUmNalTMIClick)
        .handler("m_OdpUmZalTMIClick", this, &TFKsieguj::m_OdpUmZalTMIClick)
        .handler("m_UOdrNalTMIClick", this, &TFKsieguj::m_UOdrNalTMIClick)
        .handler("m_OdrZalTMIClick", this, &TFKsieguj::m_OdrZalTMIClick)
        .handler("m_PrzelPrintTMIClick", this, &TFKsieguj::m_PrzelPrintTMIClick)
        .handler("m_PrintPrzelTMIClick", this, &TFKsieguj::m_PrintPrzelTMIClick)
        .handler("m_RozKsgZalBiezClick", this, &TFKsieguj::m_RozKsgZalBiezClick)
        .handler("m_DziennikTMIClick", this, &TFKsieguj::m_DziennikTMIClick)
        .handler("m_EdUpomTMIClick", this, &TFKsieguj::m_EdUpomTMIClick)
        .handler("m_EdTytTMIClick", this, &TFKsieguj::m_EdTytTMIClick)
        .handler("m_PrintNewTytTMIClick", this, &TFKsieguj::m_PrintNewTytTMIClick)
        .handler("rgUpTytClick", this, &TFKsieguj::rgUpTytClick);
    // The control pointers are filled by this call; the set-up below already dereferences them.
    ui::LoadForm(*this, velmora_forms::TFKsieguj, b);

    // The edit form's panel enters the new posting: its sub-account list starts with "Brak"
    // and the kind shift of its fields is 0.
    zPustym_ = true;
    przesuniecie_ = 0;
    m_Konto = std::make_unique<konta::TKonto>();
    // In the module's transaction, as the whole read.
    odczytKsieg_ = std::make_unique<Data4Ksg::OdczytKsiegowan>("K.*", [this] {
        // Evaluated at each read, so the query comes from the transaction the module holds at that
        // moment.
        return dataModule().getTransaction()->newQuery();
    });
    kalkOds_ = std::make_unique<kalk::KalkOdsetekKsg>();
    naleznosci_ = std::make_unique<kalk::KalkKK>();
    osoby_ = std::make_unique<konta::OsobyDS>();
    cntIdKsg_ = std::make_unique<hvtools::DBCounter>();
    cntNrWpl_ = std::make_unique<hvtools::DBCounter>();
    cntNrZw_ = std::make_unique<hvtools::DBCounter>();
    // A counter passes its errors on: the road reports each once.
    for (hvtools::DBCounter* licznik : {cntIdKsg_.get(), cntNrWpl_.get(), cntNrZw_.get()})
        licznik->setRethrow(1);
    listaTyt_ = std::make_unique<konta::ListaTyt>();
    hipoteki_ = std::make_unique<T_ListHip4KWFRM>();
    dsTyt.SetDataSet(&listaTyt_->dataSet());
    dsListaOsob.SetDataSet(osoby_->getDataSet());

    TDM_INTF& dm = dataModule();
    dsKsieg.SetDataSet(dm.getQuKsieg());
    dsCaleKsieg.SetDataSet(dm.getQuCaleKsieg());
    dsZal.SetDataSet(dm.getCZal());
    dsUpom.SetDataSet(dm.getCdUpom());
    // A write to the entry row's liability, by a control or by code, runs kontoKsgZobowiazania.
    // The lambda holds this window while the field belongs to the module's dataset, hence the
    // detaching in the destructor.
    dm.getQuKsieg()->FieldByName("ID_ZOBOW").OnChange = [this](data::Field&) { kontoKsgZobowiazania(); };

    cbKorSalda->SetDropDownWidth(120);
    // The index below counts from zero: 2 picks RATA as the column shown in the closed combo.
    cbKontrKsg->SetListField("NAZWA;TYP;RATA;BILANS;DATA_WYK;NOTES;ID_KSG");
    cbKontrKsg->SetListFieldIndex(2);
    cbKontrKsg->SetDropDownRows(12);
    cbKontrKsg->SetDropDownWidth(600);
    // The entry panel picks sub-accounts; the chooser is set up again for each loaded account by
    // UstawWyborKK.
    UstawListeKont(*this, true);

    // With default drawing off, gKsgDraw sets the colours and then asks the grid to draw the cell
    // itself.
    gKsg->DefaultDrawing = false;
    gKsg->OnDrawColumnCell = [this](ui::Component* s, const ui::Rect& r, int c, ui::Column& col,
                                    ui::GridDrawState st) { gKsgDraw(s, r, c, col, st); };
    gUpom->DefaultDrawing = false;
    gUpom->OnDrawColumnCell = [this](ui::Component* s, const ui::Rect& r, int c, ui::Column& col,
                                     ui::GridDrawState st) { gUpomDraw(s, r, c, col, st); };
    // Closes the window by default; accountLoaded may replace it with a return to number entry,
    // and NoweKonto puts it back.
    bbWrite->OnClick = [this](ui::Component* s) { bbWriteClick(s); };

    tNagl->SetRowCount(1);
    // Both grids share one layout: columns 0 to 4 for what was paid, 5 as the dividing bar, 6 to
    // 10 for what is due.
    tNagl->SetColCount(11);
    for (int c = 0; c < 11; ++c)
        tNagl->SetCells(c, 0, c < 5 ? "Wpłacono" : c > 5 ? "Do zapłacenia" : "");
    tNagl->SetCellColors(5, 0, ui::clDefault, ui::clBtnShadow);
    tRaty->SetColCount(11);
    // A header and seven instalment rows; MalujGrid never goes below this height.
    tRaty->SetRowCount(8);
    const char* naglowki[] = {"Rata", "Typ ", "Data", "Kwota", "Nadpłaty", "", "Typ", "Data", "Kwota", "Pozostało", ""};
    for (int c = 0; c < 11; ++c)
        tRaty->SetCells(c, 0, naglowki[c]);
    setFocusControl(cbTyp);
}

TFKsieguj::~TFKsieguj()
{
    // The base unbinds the entry row: no VAT is recomputed by a window going away.
    edKwota->OnChange = nullptr;
    // The module's datasets can outlive the window, so no callback that captures it may stay on
    // them.
    if (data::ClientDataSet* k = dataModule().getQuKsieg())
        k->FieldByName("ID_ZOBOW").OnChange = nullptr;
    if (data::ClientDataSet* k = dataModule().getQuKontrKsg())
        k->OnCalcFields = nullptr;
    // The sources let go while both sides still exist: two of these datasets live in osoby_ and
    // listaTyt_, which are destroyed after this body.
    for (data::DataSource* ds : {&dsCaleKsieg, &dsZal, &dsUpom, &dsTyt, &dsListaOsob})
        ds->SetDataSet(nullptr);
}

void TFKsieguj::zainstaluj()
{
    // The callbacks keep a plain pointer to the window that w.window owns, so they are usable only
    // as long as that window lives.
    ksg::KsgFrm::setCreator([] {
        ksg::KsgFrm::Window w;
        auto okno = std::make_unique<TFKsieguj>(nullptr);
        TFKsieguj* p = okno.get();
        w.setAccountChange = [p](bool on) { p->przelaczInneKonto_ = on; };
        w.written = [p] { return p->zapisaneKsiegowania(); };
        w.window = std::move(okno);
        return w;
    });
}

data::ClientDataSet& TFKsieguj::ksieg() { return *dataModule().getQuKsieg(); }
data::ClientDataSet& TFKsieguj::caleKsieg() { return *dataModule().getQuCaleKsieg(); }
data::ClientDataSet& TFKsieguj::zal() { return *dataModule().getCZal(); }

// The time of day is cut off, so comparisons with due dates work on whole days.
core::TDateTime TFKsieguj::biezacaData() const { return core::DateOf(dtpBiezData->Date()); }
void TFKsieguj::setBiezacaData(core::TDateTime d)
{
    dtpBiezData->SetDate(d);
}

// --- set-up --------------------------------------------------------------------------------

int TFKsieguj::zapisaneKsiegowania() const { return noweKsiegowania_; }

// Postings new since the account was loaded, without those another operator wrote (their
// OPERATOR is neither this operator's code nor this user's id): those came from another
// workstation while the window was open.
void TFKsieguj::policzNoweKsiegowania()
{
    data::ClientDataSet& ks = ksieg();
    data::Field& id = ks.FieldByName("ID_KSG");
    data::Field* oper = ks.FindField("OPERATOR");
    // The first count after an account is loaded only records the ids it finds; later calls count
    // ids outside that set. With 5 and 6 recorded and 5, 6 and 9 found, the result is at most 1.
    const bool poczatek = !stanPoczatkowy_;
    const int kod = konta::TObConfig::instance(mng::SysID(kKsiegSystem)).getOperatorCode();
    const int uzytkownik = mng::Manager::getInstance().getUserID();
    if (poczatek)
        ksiegowaniaNaPoczatku_.clear();
    int nowe = 0;
    // The walk leaves the entry fields bound to the rows and the current row as they were.
    const data::Bookmark miejsce = ks.GetBookmark();
    // Controls are enabled again on both ways out, as the grids and edits would otherwise stay
    // frozen.
    ks.DisableControls();
    try {
        for (ks.First(); !ks.Eof(); ks.Next()) {
            if (poczatek) {
                ksiegowaniaNaPoczatku_.insert(id.AsInteger());
                continue;
            }
            if (ksiegowaniaNaPoczatku_.count(id.AsInteger()))
                continue;
            const int o = oper && !oper->IsNull() ? oper->AsInteger() : 0;
            // A posting without an operator counts as one made here, as does one carrying the
            // operator code or the user id.
            if (o <= 0 || o == kod || o == uzytkownik)
                ++nowe;
        }
        // The remembered row may be gone, so the bookmark is checked before the jump.
        if (ks.BookmarkValid(miejsce))
            ks.GotoBookmark(miejsce);
    } catch (...) {
        ks.EnableControls();
        throw;
    }
    ks.EnableControls();
    // From now on the set is the baseline; it is replaced only after ShowModal or accountLoaded
    // has cleared this flag.
    stanPoczatkowy_ = true;
    noweKsiegowania_ = nowe;
}

int TFKsieguj::ShowModal()
{
    stanPoczatkowy_ = false;
    noweKsiegowania_ = 0;
    dtpBiezData->SetDate(dataModule().readDefaultDate());
    mng::QueryDB q;
    // Sub-accounts are counted without a filter on system or account: one anywhere is enough to
    // open the window.
    q.openSQL("SELECT COUNT(ID_KONTA_K) LKONT FROM OB_KONTA_K");
    const int lkont = q.fieldByName("LKONT").AsInteger();
    q.close();
    if (lkont != 0)
        return T_FWbKonta::ShowModal();
    mng::messageBox("W systemie brak kont księgowych!\nAby rejestrować księgowania musi być założone chociaż jedno "
                    "konto.",
                    "BŁĄD", kBoxStop);
    // The window was not shown; the caller gets 2 as the result of the dialog.
    return 2;
}

void TFKsieguj::FormShow(ui::Component*)
{
    UstalRok();
    wejscieNumeru();
    rgUpTyt->SetItemIndex(0);
}

void TFKsieguj::wejscieNumeru()
{
    m_KontoHeaderPA->SetVisible(false);
    edOpisKonta->SetVisible(false);
    wlaczPolecenia(false);
    // No button is passed, so the view remembered for bbRefreshClick stays as it was.
    pokazWidok(paRaty, nullptr, 175);
    paTop->SetVisible(true);
    showNumberEntry();
    // BILANS and ODSETKI of the counter-posting list are calculated here in the window; FormClose
    // removes the callback, so each entry installs it again.
    if (data::ClientDataSet* k = dataModule().getQuKontrKsg())
        k->OnCalcFields = [this](data::DataSet& ds) { kontrKsgCalcFields(ds); };
}

void TFKsieguj::FormActivate(ui::Component* sender)
{
    // A box or dialog of the window activates it again when it closes: an account loaded (or
    // being loaded) keeps its view and entry row instead of going back to number entry.
    if (kontoZaladowane_)
        return;
    wejscieNumeru();
    T_FWbKonta::FormActivate(sender);
}

// Both bases have their own deactivation, so both are called.
void TFKsieguj::FormDeactivate(ui::Component* sender)
{
    T_FWbKonta::FormDeactivate(sender);
    T_FEdKsg::FormDeactivate(sender);
}

void TFKsieguj::FormClose(ui::Component* sender, ui::CloseAction& action)
{
    paMain->SetVisible(false);
    m_KontoHeaderPA->SetVisible(false);
    paEdycja->SetVisible(false);
    mListaKK->SetVisible(false);
    edOpisKonta->SetVisible(false);
    if (data::DataSet* konto = dataModule().getQuKonta(); konto && konto->Active())
        konto->Close();
    osoby_->close();
    if (data::DataSet* upom = dataModule().getCdUpom(); upom && upom->Active())
        upom->Close();
    if (data::ClientDataSet* k = dataModule().getQuKontrKsg())
        k->OnCalcFields = nullptr;
    // No counter-posting may carry over to the next showing.
    cbKontrKsg->SetKeyValue(core::Variant(0));
    FormDeactivate(sender);
    T_FEdKsg::FormClose(sender, action);
    // Cleared last: until here an activation caused by the closing does not start number entry,
    // and from here on the next one does.
    kontoZaladowane_ = false;
}

void TFKsieguj::wlaczPolecenia(bool konto)
{
    mng::Manager& m = mng::Manager::getInstance();
    btRaty->SetEnabled(konto);
    btZal->SetEnabled(konto);
    bbKalk->SetEnabled(konto);
    bbRefresh->SetEnabled(konto);
    m_WymiarSB->SetEnabled(konto);
    m_EdKWSB->SetEnabled(konto);
    bbNotes->SetEnabled(konto);
    bbEdit->SetEnabled(konto);
    // Postings and reminders need a system right besides a loaded account; the other commands need
    // the account alone.
    btKsg->SetEnabled(konto && m.hasSystemRight(mng::SysID(kKsiegSystem), "OBKSG"));
    btUpom->SetEnabled(konto && m.hasSystemRight(mng::SysID(kKsiegSystem), "OBUPT"));
}

// The register's year limits the posting queries and is the year given to new entries.
void TFKsieguj::UstalRok() { PROK = konta::TObConfig::instance(mng::SysID(kKsiegSystem)).Rejestr.ROK; }

void TFKsieguj::NoweKonto()
{
    m_KontoHeaderPA->SetVisible(false);
    // With the flag down, the next activation of the window goes to number entry instead of
    // keeping the account view.
    kontoZaladowane_ = false;
    wlaczPolecenia(false);
    paTop->SetVisible(true);
    showNumberEntry();
    // Undoes the handler accountLoaded may have set; in number entry the button closes the window.
    bbWrite->OnClick = [this](ui::Component* s) { bbWriteClick(s); };
}

void TFKsieguj::zarejestrujLiczniki(int rokWplat, int start)
{
    const mng::SysID sys(currentSystem());
    // Posting ids use the fixed key 1, whereas payment and refund numbers are registered under a
    // year. A booking date in another year therefore needs this method again before numbers are
    // taken.
    cntIdKsg_->addCode(1, sys, "OBIDKS", "Licznik księgowań", start);
    cntNrWpl_->addCode(rokWplat, sys, "OBNRWP", "Licznik wpłat", 0);
    cntNrZw_->addCode(rokWplat, sys, "OBNRZW", "Licznik zwrotów", 0);
}

void TFKsieguj::OpenDataSets()
{
    // Names the step in progress for the error text; set it before each new step, or a failure is
    // reported under the previous one.
    std::string etap;
    try {
        TDM_INTF& dm = dataModule();
        // The dictionaries of the entry panel, built anew.
        fkdict::FormyOBDC::instance().close();
        fkdict::FormyOBDC::instance().open();
        fkdict::TypyOBDC::instance().close();
        fkdict::TypyOBDC::instance().open();
        fkdict::StatusOBDC::instance().close();
        fkdict::StatusOBDC::instance().open();
        fkdict::BiezaceOBDC::instance().close();
        fkdict::BiezaceOBDC::instance().open();
        const konta::TIdKW konto(currentSystem(), currentAccount());
        etap = "konta";
        {
            mng::QueryDB& q = *dm.getQuKontaQuery();
            q.setSQL(dm.kontoSQL(true));
            q.paramByName("ID").SetAsInteger(currentSystem());
            q.paramByName("ID_KONTA").SetAsInteger(currentAccount());
            ksiegujOtworz(q, *dm.getQuKonta());
        }
        etap = "wlasciciele konta";
        osoby_->close();
        osoby_->open(konto, "GIP");
        etap = "księgowania";
        {
            data::ClientDataSet& ks = ksieg();
            // An unsaved entry row is dropped, as the rows below it are about to be replaced.
            if (ks.Active())
                ks.CancelUpdates();
            mng::QueryDB& q = *dm.getQuKsiegQuery();
            q.setSQL(dm.ksiegSQL(true));
            q.paramByName("ID_SYSTEMU").SetAsInteger(currentSystem());
            q.paramByName("ID_KONTA_W").SetAsInteger(currentAccount());
            q.paramByName("PROK").SetAsInteger(PROK);
            // The scope of ksiegSQL(true): the account's postings of the year, active ones.
            const Data4Ksg::ZakresKsiegowan zakres{1, currentSystem(), currentAccount(), PROK,
                                                   "(K.STATUS = 'N' OR K.STATUS = 'O')"};
            // The first callback reads through the query and hands back a copy of the rows; the
            // second opens the dataset from rows already held. Any answer other than kopia means
            // the account may have to be built anew. The scope given must describe the same rows
            // as the SQL, or held rows would be taken for the wrong account or year.
            const Data4Ksg::OdczytKsiegowan::Skad skad = odczytKsieg_->czytaj(
                zakres,
                [&] {
                    ksiegujOtworz(q, ks);
                    return ks.store()->copyRows();
                },
                [&](std::shared_ptr<data::RowStore> w) { ks.OpenRows(std::move(w)); });
            // Other rows than those the account was built from.
            if (skad != Data4Ksg::OdczytKsiegowan::Skad::kopia)
                kontoZmienione();
        }
        etap = "Konta księgowe przy wyborze wielu";
        // Closed first, because the list is opened for one particular account.
        kontaKK().Zamknij();
        kontaKK().Otworz(konto, zPustym_);
        etap = "Korekty salda";
        fkdict::KorsaldaOBDC::instance().open();
        etap = "Słownik przypisów odpisów";
        fkdict::SlowPO::instance().openFiltered(true, mng::SysID(currentSystem()));
        etap = "Ustawienie kodów liczników";
        const core::TDateTime dataKsg = CustomPars::instance().getDataKsg();
        // The numbers follow the year of the preset booking date, or today's year when none is
        // preset.
        zarejestrujLiczniki(dataKsg > 0 ? core::YearOf(dataKsg) : core::YearOf(core::Date()), 1);
        etap = "Koszty upomnień";
        // The total stays in the shared summing object, from which kosztyUpomnien reads it;
        // without this step it would still belong to the previous account.
        Data4Ksg::SumatorKosztow::instance().oblicz(PROK, konto);
        etap = "Upomnienia parametry: KCZYW: W";
        ZnacznikTytulu();
        etap = "STATUS KONTA";
        data::DataSet& dane = *dm.getQuKonta();
        const std::string status = ksiegujTekst(dane, "STATUS");
        edOpisKonta->SetText(ksiegujTekst(dane, "OPIS"));
        // A status without a name is shown by its raw code.
        edNazStatus->SetText(ksiegujTekst(dane, "NAZ_STATUS").empty() ? status : ksiegujTekst(dane, "NAZ_STATUS"));
        ui::Font f = edNazStatus->GetFont();
        f.Color = status == "A" ? ui::clBlack : ui::clRed;
        edNazStatus->SetFont(f);
        // Ends the transaction of the whole read, so that no open one is left while the operator
        // thinks.
        if (mng::TransactionDB* t = dm.getTransaction(); t && t->isActive())
            t->commit();
    } catch (const std::exception& e) {
        // Wraps the original text together with the system, the account and the step reached.
        throw mng::VKEDefault("Błąd podczas wczytywania danych w kartotece konta wymiarowego!",
                              ksiegujSzczegoly(e) + "\r\n\tTFKsieguj::OpenDataSets(" + core::IntToStr(currentSystem()) +
                                  "," + core::IntToStr(currentAccount()) + ") );" + etap,
                              kZrodlo, "TFKsieguj::OpenDataSets", __LINE__);
    }
}

// --- account hooks -------------------------------------------------------------------------

void TFKsieguj::onSelect(const mng::EntityID& id)
{
    // Fills the list of sub-accounts before anything else; when it stays empty the base is not
    // called and the account is not loaded.
    konta::KK4KW(konta::TIdKW(id.getSysID().getID(), id.getElementID()), subAccounts());
    if (subAccounts().empty()) {
        mng::messageBox("Do konta wymiarowego o numerze: " + core::IntToStr(id.getElementID()) +
                            "\nnie dołączono żadnego konta księgowego",
                        "OSTRZEŻENIE", kBoxWarning);
        return;
    }
    T_FWbKonta::onSelect(id);
    paDaneKonta->SetVisible(przelaczKsiegowania_);
    // Shown only now: the entry begins at the type.
    if (kontoZaladowane_ && cbTyp->CanFocus())
        cbTyp->SetFocus();
}

bool TFKsieguj::isSameAccount()
{
    if (!paMain->Visible())
        return true;
    // With no focus, or with focus on one of these buttons, the number field is not being edited,
    // so its content is not taken for a change of account.
    ui::Control* a = ActiveControl();
    if (!a || a == bbWrite || a == bbEdit || a == bbRefresh)
        return true;
    const konta::TIdKW kw = m_WyborKontaFR->getIdKW();
    return kw.getId1() == currentSystem() && kw.getId2() == currentAccount();
}

void TFKsieguj::m_ChangeKontoClick(ui::Component*)
{
    NoweKonto();
}

void TFKsieguj::bbWriteClick(ui::Component*)
{
    // Postings are stored when they are booked, so the button saves nothing: a half-filled entry
    // row is discarded and the window closes.
    if (ksieg().Active())
        ksieg().CancelUpdates();
    SetModalResult(ui::mrOk);
    Close();
}

// --- account state -------------------------------------------------------------------------

void TFKsieguj::accountLoaded()
{
    try {
        // Raised before the loading starts, because message boxes shown meanwhile activate the
        // window again. The handler below lowers it when loading fails.
        kontoZaladowane_ = true;
        UstalRok();
        // The next count records this account's postings as the new baseline.
        stanPoczatkowy_ = false;
        UstalStanKonta();
        // The number entry gives way to the account's header above the entry panel.
        paTop->SetVisible(false);
        m_KontoHeaderPA->SetVisible(true);
        UstawWyborKK();
        edOpisKonta->SetVisible(true);
        mListaKK->SetVisible(true);
        btKsieguj->SetEnabled(false);
        wlaczPolecenia(true);
        // Shows the instalments and appends the entry row; it needs the account state and the
        // sub-account list set up above.
        btRatyClick(btRaty);
        // Payments of this year next to charges or write-offs still pending are merely pointed
        // out; the loading goes on.
        if (m_Konto->WplatyBiezace() > core::Currency() &&
            (m_Konto->m_PrzypisyOcz.Suma() > core::Currency() || m_Konto->m_OdpisyOcz.Suma() > core::Currency()))
            mng::messageBox("Na koncie zarejstrowane są zarówno wpłaty jak i przypisy lub odpisy oczekujące!\nProszę "
                            "sprawdzić potwierdzenie odbioru w wymiarze.",
                            "OSTRZEZENIE", kBoxWarning);
        // Shown only when the account has linked mortgage accounts.
        hipoteki_->setIdKW(konta::TIdKW(currentSystem(), currentAccount()));
        hipoteki_->ShowModal();
        kyutils::TMyIni().writeInteger("ksg", "numer", currentAccount());
        if (cbTyp->CanFocus())
            cbTyp->SetFocus();
        // When the host allows changing accounts, the button leads back to number entry instead of
        // closing the window.
        if (przelaczInneKonto_)
            bbWrite->OnClick = [this](ui::Component* s) { m_ChangeKontoClick(s); };
    } catch (const std::exception& e) {
        kontoZaladowane_ = false;
        throw mng::VKEDefault("Błąd podczas otwierania konta wymiarowego!",
                              ksiegujSzczegoly(e) + "\r\n\tTFKsieguj::ChNrKontaEx(" + core::IntToStr(currentSystem()) +
                                  "," + core::IntToStr(currentAccount()) + ") );",
                              kZrodlo, "TFKsieguj::ChNrKontaEx", __LINE__);
    }
}

void TFKsieguj::UstalStanKonta(bool pokazane)
{
    // Type S, the opening balance, belongs to earlier years; the other types work on this year's
    // rows.
    const bool biezace = CustomPars::instance().getTyp() != 'S';
    try {
        // Everything the built account depends on besides the rows: account, year, date and view.
        // Add a field here when a new input affects the result.
        const StanKonta stan{currentSystem(), currentAccount(), PROK, biezacaData(), biezace};
        // Must come before the comparison, since it calls kontoZmienione when the rows are not the
        // ones already held.
        OpenDataSets();
        // The same rows read on the same terms: the account, its sums and its grid as built.
        const bool zachowane = zbudowane_ && *zbudowane_ == stan;
        // Cleared until the end, so that an exception halfway does not leave a partly built
        // account marked as reusable.
        zbudowane_.reset();
        if (!zachowane) {
            // The instalment list and the grid are derived from the account and have to be made
            // again with it.
            wykazAktualny_ = siatkaAktualna_ = false;
            m_Konto->Wyczysc();
            // Kept for sprawdzKontrKsg, which balances a fresh copy as of the same day even if the
            // operator has changed the date since.
            stanNaDzien_ = biezacaData();
            // The date is set before and after the rows are loaded. sprawdzKontrKsg repeats this
            // sequence, and the two must stay alike for their balances to be comparable.
            m_Konto->UstawDate(biezacaData());
            m_Konto->WczytajKonto(&ksieg(), "_");
            m_Konto->UstawDate(biezacaData());
        }
        if (!ksieg().Active())
            ksieg().Open();
        // Runs after each read, as the count compares the rows just loaded with the baseline.
        policzNoweKsiegowania();
        if (!zachowane) {
            // The labels take the sums as loaded; only then does Bilansuj work on the account.
            Bilans();
            m_Konto->Bilansuj(false, false);
        }
        WalidujKonto(biezace);
        // The grid as kept shows the view the entry's type chose last.
        if (pokazane && (!siatkaAktualna_ || siatkaBiezace_ != biezace)) {
            MalujGrid(biezace);
        } else {
            // MalujGrid resets these two presets; without a repaint they have to be reset here to
            // give the same state.
            CustomPars::instance().setRataEd(1);
            CustomPars::instance().setOstatniaKwota(core::Currency());
        }
        // Recorded only now, with the account and its sums complete.
        zbudowane_ = stan;
    } catch (const std::exception& e) {
        throw mng::VKEDefault("Błąd podczas ustalania stanu konta!",
                              ksiegujSzczegoly(e) + "\r\n\tTFKsieguj::UstalStanKonta(" +
                                  core::IntToStr(currentSystem()) + "," + core::IntToStr(currentAccount()) + ") );",
                              kZrodlo, "TFKsieguj::UstalStanKonta", __LINE__);
    }
}

void TFKsieguj::KolorSalda(ui::Label* a, ui::Label* b, core::Currency kwota)
{
    // Below zero is red, above zero green, zero keeps the normal text colour. Callers may pass the
    // same label twice.
    const ui::Color c = kwota < core::Currency() ? ui::clRed : kwota > core::Currency() ? ui::clGreen : ui::clWindowText;
    for (ui::Label* l : {a, b}) {
        ui::Font f = l->GetFont();
        f.Color = c;
        l->SetFont(f);
    }
}

void TFKsieguj::Bilans()
{
    konta::TKonto& k = *m_Konto;
    auto pokaz = [](ui::Label* l, core::Currency v) { l->SetCaption(core::FormatCurr(kFormatKwoty, v)); };
    const core::Currency saldoP = k.m_SaldoZal.SumaTyp('S');
    pokaz(lbSaldoP, saldoP);
    KolorSalda(lbSaldoP, lbSaldoP, saldoP);
    // Charges, like the refunds further down, are shown without their sign; the balances keep
    // theirs because KolorSalda depends on it.
    pokaz(lbPrzypSalda, k.m_SaldoZal.SumaTyp('P').abs());
    pokaz(lbOdpSalda, k.m_SaldoZal.SumaTyp('O'));
    pokaz(lbUmZal, k.m_UmorzeniaZal.Suma());
    pokaz(lbWplZal, k.m_SaldoZal.SumaTyp('W'));
    pokaz(lbZwrZal, k.m_SaldoZal.SumaTyp('Z').abs());
    const core::Currency bil = k.m_SaldoZal.Suma();
    pokaz(lbBilSalda, bil);
    KolorSalda(lbBilSalda, lbBilSalda, bil);
    // Taken once, so that the current year's figures below come from one calculation.
    const konta::TKonto::TSumy sumy = k.Sumy();
    pokaz(lbPrzypisy, sumy.przypisy);
    pokaz(lbPrzOcz, k.m_PrzypisyOcz.Suma());
    pokaz(lbOdpisy, sumy.odpisy);
    pokaz(lbOdpOcz, k.m_OdpisyOcz.Suma());
    pokaz(lbUmBiez, sumy.umorzenia);
    pokaz(lbWplatyB, sumy.wplatyBiezace);
    pokaz(lbZwroty, sumy.zwroty);
    pokaz(lbOdsetki, k.m_Odsetki.Suma());
    pokaz(lbKoszty, k.m_Koszty.Suma());
    pokaz(lbOplProl, k.m_OplatyProl.Suma() + k.m_OplatyRestr.Suma());
    const core::Currency dnia = sumy.saldoDnia;
    pokaz(lbSaldoDnia, dnia);
    KolorSalda(lbSaldoDnia, lbSaldoDnia, dnia);
    const core::Currency kon = sumy.saldoKoncowe;
    pokaz(lbSaldoKon, kon);
    KolorSalda(lbSaldoKon, lbSaldoKon, kon);
}

void TFKsieguj::WalidujKonto(bool biezace)
{
    // The zeros leave instalment, liability and date unrestricted, so the warning concerns the
    // whole group of the chosen years. It changes nothing.
    if (m_Konto->m_Nadplata.Sumuj(biezace, 0, '+', 0, 0) > core::Currency() &&
        m_Konto->m_Zaleglosc.Sumuj(biezace, 0, '+', 0, 0) > core::Currency())
        mng::messageBox("Na koncie stwiedzono równocześnie zaległość i nadpłatę!", "OSTRZEŻENIE", kBoxWarning);
}

void TFKsieguj::MalujGrid(bool biezace)
{
    // The list covers both groups of years, so switching the view reuses it; UstalStanKonta drops
    // the flag when the account is rebuilt.
    if (!wykazAktualny_) {
        m_Konto->WykazWgRat();
        wykazAktualny_ = true;
    }
    siatkaAktualna_ = true;
    siatkaBiezace_ = biezace;
    paRatyNagl->SetCaption(biezace ? "KSIĘGOWANIA TEGOROCZNE" : "KSIĘGOWANIA Z LAT UBIEGŁYCH");
    const konta::TStringRows& wiersze = biezace ? m_Konto->m_WierszeBiez : m_Konto->m_WierszeZal;
    const int n = static_cast<int>(wiersze.size());
    // Three instalments still give 8 rows, twelve give 13, header included.
    tRaty->SetRowCount(std::max(n + 1, 8));
    // The instalment and amount remembered for the entry belonged to the previous picture of the
    // account.
    CustomPars::instance().setRataEd(1);
    CustomPars::instance().setOstatniaKwota(core::Currency());
    // The day before the window's date is the limit handed to the arrears sum that decides on red.
    const core::TDateTime przedDniem = biezacaData() - 1;
    // A row as tall as its lines of text need.
    const int h = tRaty->LineHeight();
    // With a line height of 16 one line takes 16 + 10 = 26, the fraction being cut; a count of 2
    // gives (2 + 1) * 26 = 78.
    for (int r = 1; r <= n; ++r)
        tRaty->SetRowHeight(r, (h + static_cast<int>(0.63 * h)) * (static_cast<int>(wiersze[r - 1].LiczbaLinii) + 1));
    for (int r = 1; r < tRaty->RowCount(); ++r) {
        for (int c = 0; c < 11; ++c) {
            std::string t;
            if (r <= n && c < 10 && c != 5) {
                const konta::TStringRow& w = wiersze[r - 1];
                // Column 5 is the bar and has no source value, so the columns to its right are
                // shifted by one: grid column 6 shows value 5.
                const std::size_t i = static_cast<std::size_t>(c > 5 ? c - 1 : c);
                if (i < w.size())
                    t = w[i];
                // Only the final line break is removed; inner ones separate the lines of the cell.
                if (!t.empty() && t.back() == '\n')
                    t.pop_back();
            }
            tRaty->SetCells(c, r, t);
        }
        ui::Color wplacono = ui::clBtnText;
        ui::Color doZaplaty = ui::clBtnText;
        if (r <= n) {
            // The row number serves as the instalment number, so row 3 is coloured by the sums of
            // instalment 3. Filler rows keep the default colours.
            const int rata = r;
            if (m_Konto->m_Nadplata.Sumuj(biezace, rata, '+', 0, 0) != core::Currency())
                wplacono = ui::clGreen;
            if (m_Konto->m_Zaleglosc.Sumuj(biezace, rata, '+', 0, przedDniem) != core::Currency())
                doZaplaty = ui::clRed;
        }
        // Green marks the paid side when an overpayment exists, red the due side when arrears
        // exist; the bar in between has its own background.
        for (int c = 0; c < 11; ++c)
            tRaty->SetCellColors(c, r, c < 5 ? wplacono : c > 5 ? doZaplaty : ui::clBtnText,
                                 c == 5 ? ui::clBtnShadow : ui::clDefault);
    }
}

void TFKsieguj::PokazListeKK()
{
    std::string s = core::Format("%-16s", konta::TObConfig::instance(mng::SysID(kKsiegSystem)).getNazwa() + ": ") +
                    core::IntToStr(currentAccount());
    s += "\nKsięgowość:     ";
    bool pierwszy = true;
    for (const konta::TIdKK& kk : subAccounts()) {
        // Lines after the first are indented by 25 spaces to stand under the first sub-account.
        if (!pierwszy)
            s += std::string(25, ' ');
        pierwszy = false;
        // Liability 5 with sub-account 120 is written as 05-120.
        std::string nr = core::Format("%.2d", kk.getId1());
        nr += "-";
        nr += core::IntToStr(kk.getId2());
        s += nr + "  -  " + fkdict::SlZob::instance().getShortName(kk.getId1(), " ") + "\n";
    }
    if (czyLaczne(biezacaData()))
        s += "ŁĄCZNE ZOBOWIĄZANIE PIENIĘŻNE";
    mListaKK->SetText(s);
}

void TFKsieguj::UstawWyborKK()
{
    // Detached while the list changes; UstawListeKont attaches the source again at the end.
    cbWymiar->SetListSource(nullptr);
    PokazListeKK();
    // With a single sub-account there is nothing to choose, and NoweKsieg fills it in by itself.
    cbWymiar->SetEnabled(subAccounts().size() > 1);
    UstawListeKont(*this, true);
}

void TFKsieguj::UstawListeKont(T_FEdKsg& forma, bool kontaK)
{
    ui::DBLookupComboBox& cb = *forma.cbWymiar;
    // Source and field names are cleared first, so that the combo is never bound to a new source
    // through the names of the old one.
    cb.SetListSource(nullptr);
    cb.SetDataField("");
    cb.SetKeyField("");
    cb.SetListField("");
    if (kontaK) {
        // The key is the liability, not the sub-account: in this window a change of ID_ZOBOW makes
        // kontoKsgZobowiazania supply the matching sub-account.
        cb.SetListSource(&dsKK2KW);
        cb.SetDataField("ID_ZOBOW");
        cb.SetKeyField("ID_ZOBOW");
        cb.SetListField("CALEKONTO;NAZWA");
        cb.SetDropDownWidth(200);
        forma.lbWymiar->SetCaption("Konto księgowe");
    } else {
        cb.SetListSource(&forma.dsKontaW);
        cb.SetDataField("ID_KONTA_W");
        cb.SetKeyField("ID_KONTA_W");
        cb.SetListField("ID_KONTA_W;NAZWA;OPIS");
        cb.SetDropDownWidth(500);
        forma.lbWymiar->SetCaption("Konto wymiarowe");
    }
}

// A failed check counts as "not joint", so the callers carry on with an ordinary account.
bool TFKsieguj::czyLaczne(core::TDateTime data) const
{
    try {
        return konta::TIdKW(currentSystem(), currentAccount()).czyLaczne(data);
    } catch (const std::exception&) {
        return false;
    }
}

// Returns what the last oblicz produced; OpenDataSets runs it for each account read, and the
// reminder editor repeats it.
core::Currency TFKsieguj::kosztyUpomnien() const
{
    return Data4Ksg::SumatorKosztow::instance().getKoszty();
}

void TFKsieguj::NoweKsieg()
{
    data::ClientDataSet& ks = ksieg();
    // A row already being inserted is kept, so repeated calls do not pile up empty entries.
    if (ks.State() == data::DataSetState::dsInsert)
        return;
    if (!ks.Active())
        ks.Open();
    CustomPars& p = CustomPars::instance();
    ks.Append();
    auto ustaw = [&](const char* pole, const core::Variant& v) { ks.FieldByName(pole).SetValue(v); };
    // The booking date falls back to today; the two dates after it stay empty unless a preset
    // exists.
    ks.FieldByName("DATA_KSG").SetAsDateTime(p.getDataKsg() > 0 ? p.getDataKsg() : core::Date());
    if (p.getDataWyk() > 0)
        ks.FieldByName("DATA_WYK").SetAsDateTime(p.getDataWyk());
    if (p.getDataRlz() > 0)
        ks.FieldByName("DATA_RLZ").SetAsDateTime(p.getDataRlz());
    ustaw("TYP", core::Variant(std::string(1, p.getTyp() ? p.getTyp() : 'W')));
    const std::string forma = p.getForma() ? std::string(1, p.getForma()) : std::string();
    // A remembered form that the dictionary does not list is left out instead of being written to
    // the row.
    if (ksiegujForma(forma))
        ustaw("FORMA", core::Variant(forma));
    ustaw("RATA", core::Variant(0));
    // A preset amount wins; otherwise the last amount is proposed, which is zero after a repaint
    // of the grid.
    ks.FieldByName("KWOTA").SetAsCurrency(p.getKwota() > core::Currency() ? p.getKwota() : p.getOstatniaKwota());
    ustaw("ROK", core::Variant(PROK));
    // Stands for "no number yet"; ZapiszKsiegowanie takes the real one from the counter and puts
    // -1 back if the write fails.
    ustaw("ID_KSG", core::Variant(-1));
    // One sub-account is filled in at once. With several the operator chooses, and 0 stands for
    // "not chosen".
    const bool jedno = subAccounts().size() == 1;
    const konta::TIdKK pierwsze = subAccounts().empty() ? konta::TIdKK(0, 0) : subAccounts().front();
    ustaw("ID_KONTA_K", core::Variant(jedno ? pierwsze.getId2() : 0));
    ustaw("ID_KONTA_W", core::Variant(currentAccount()));
    ustaw("ID_ZOBOW_W", core::Variant(jedno ? pierwsze.getId1() : 0));
    // When nothing is owed or pending, the first sub-account's liability is proposed even if there
    // are several; with open dues and several sub-accounts it stays 0.
    const bool bezNaleznosci =
        m_Konto->m_Zaleglosc.Suma() + m_Konto->m_PrzypisyOcz.Suma() == core::Currency();
    // The liability brings its sub-account along (kontoKsgZobowiazania).
    ustaw("ID_ZOBOW", core::Variant(jedno || bezNaleznosci ? pierwsze.getId1() : 0));
    ustaw("BIEZACE", core::Variant(std::string("T")));
    ustaw("STATUS", core::Variant(std::string("N")));
    ustaw("KASA", core::Variant(std::string("N")));
    ustaw("BUDZET", core::Variant(std::string("N")));
    ustaw("OPERATOR", core::Variant(konta::TObConfig::instance(mng::SysID(kKsiegSystem)).getOperatorCode()));
    ustaw("ID_SYSTEMU", core::Variant(currentSystem()));
    ustaw("OB_WYM", core::Variant(std::string("R")));
    // L marks an account that is joint on the window's date; a single space stands for any other.
    ustaw("RAZEM", core::Variant(std::string(czyLaczne(biezacaData()) ? "L" : " ")));
    ustaw("NOTES", core::Variant(p.getNotes()));
    ustaw("STAWKA_VAT", core::Variant(std::string("N")));
    paVAT->SetVisible(fkdict::SlZob::instance().czyVat(ksiegujInt(ks, "ID_ZOBOW")));
    // Comes after the fields are filled, since it may replace the amount and the date of the row.
    UstawTyp(p.getTyp() ? p.getTyp() : 'W', true);
    pokazStawke();
}

// The entry row's sub-account and liability entry follow its liability, however it was
// chosen (the sub-account chooser, a counter-posting, the preset); the VAT panel with them.
void TFKsieguj::kontoKsgZobowiazania()
{
    data::ClientDataSet& ks = ksieg();
    // The field's change event also comes from rows that are not being edited; those must not be
    // written to.
    if (!ksiegujEdytowany(ks))
        return;
    const int zob = ksiegujInt(ks, "ID_ZOBOW");
    if (zob > 0) {
        const auto kk = std::find_if(subAccounts().begin(), subAccounts().end(),
                                     [zob](const konta::TIdKK& k) { return k.getId1() == zob; });
        // A liability this account has no sub-account for leaves the other fields as they were.
        if (kk == subAccounts().end())
            return;
        ks.FieldByName("ID_KONTA_K").SetAsInteger(kk->getId2());
        ks.FieldByName("ID_ZOBOW_W").SetAsInteger(zob);
    } else {
        ks.FieldByName("ID_KONTA_K").SetAsInteger(0);
        ks.FieldByName("ID_ZOBOW_W").SetAsInteger(0);
    }
    // Liability 0 hides the panel without asking the dictionary.
    paVAT->SetVisible(zob > 0 && fkdict::SlZob::instance().czyVat(zob));
}

void TFKsieguj::UstawTyp(char typ, bool reset)
{
    try {
        // Returns the panel to its neutral layout, from which each type below shows just what it
        // needs.
        if (reset) {
            cbForma->SetVisible(false);
            cbPrzOdp->SetVisible(false);
            cbKorSalda->SetVisible(false);
            lbKorSalda->SetVisible(false);
            cbTyp->SetWidth(85);
            cbTyp->SetListFieldIndex(1);
        }
        data::ClientDataSet& ks = ksieg();
        const CustomPars& p = CustomPars::instance();
        // The due date remembered from a charge is not the day a payment (or any turnover)
        // was made: such a row, its date untouched, is dated on its booking day.
        auto naleznosc = [](char t) { return t && std::string("FGMOPR").find(t) != std::string::npos; };
        // After a charge due on 15 March, a new payment row still dated 15 March gets its booking
        // date instead; a date the operator changed no longer equals the preset and stays.
        if (reset && ksiegujEdytowany(ks) && typ != 'S' && !naleznosc(typ) && naleznosc(p.getTyp()) &&
            p.getDataWyk() > 0 && ks.FieldByName("DATA_WYK").AsDateTime() == p.getDataWyk())
            ks.FieldByName("DATA_WYK").SetAsDateTime(ks.FieldByName("DATA_KSG").AsDateTime());
        switch (typ) {
        case 'F': case 'G': case 'M': case 'O': case 'P': case 'R':
            UstawForme(true, true);
            lbForma->SetCaption(typ == 'O' || typ == 'G' ? "Typ odpisu" : "Typ przypisu");
            break;
        case 'S': {
            // Through "~" so that the combo shows the remembered correction again.
            cbKorSalda->SetKeyValue(core::Variant(std::string("~")));
            const char k = p.getKorekta();
            cbKorSalda->SetKeyValue(k ? core::Variant(std::string(1, k)) : core::Variant());
            cbKorSalda->SetVisible(true);
            lbKorSalda->SetVisible(true);
            // The type combo shrinks to its short column to make room for the correction combo
            // beside it.
            cbTyp->SetWidth(37);
            cbTyp->SetListFieldIndex(0);
            // Only the corrections P and O use the charge and write-off kinds.
            UstawForme(k == 'P' || k == 'O', true);
            break;
        }
        case 'W':
            // Only a fresh choice of type replaces the amount; without reset the amount in the row
            // stands.
            if (reset && ksiegujEdytowany(ks))
                ks.FieldByName("KWOTA").SetAsCurrency(p.getKwota() > core::Currency() ? p.getKwota()
                                                                                        : p.getOstatniaKwota());
            UstawForme(false, true);
            break;
        case 'Z':
            UstawForme(false, true);
            if (!ksiegujEdytowany(ks))
                break;
            // A refund proposes the preset amount, or else what was paid this year for the
            // instalment being edited. Without either, the amount is left alone.
            if (p.getKwota() > core::Currency())
                ks.FieldByName("KWOTA").SetAsCurrency(p.getKwota());
            else if (m_Konto->WplatyBiezace() > core::Currency())
                ks.FieldByName("KWOTA").SetAsCurrency(m_Konto->m_WplatyBiez.SumaRaty(p.getRataEd()));
            break;
        default:
            UstawForme(false, true);
            break;
        }
    } catch (const EZlaKorSalda&) {
        // A wrong correction is reported and the focus goes back to the control, so the entry
        // continues instead of breaking off.
        mng::Manager::getInstance().handleException(false);
        if (kontrolkaFocus_ && kontrolkaFocus_->CanFocus())
            kontrolkaFocus_->SetFocus();
    }
}

void TFKsieguj::TypWybrany(ui::Component* combo, bool reset)
{
    // An empty combo counts as an ordinary payment.
    char typ = 'W';
    if (auto* cb = dynamic_cast<ui::DBLookupComboBox*>(combo)) {
        const core::Variant k = cb->KeyValue();
        const std::string t = k.isNull() ? std::string() : k.toString();
        if (!t.empty())
            typ = t[0];
    }
    UstawTyp(typ, reset);
    // The window's own posting object follows the type too, not just the controls.
    ksiegowanie_.setTyp(typ);
}

void TFKsieguj::TypKlawisz(int& key)
{
    // Enter is swallowed here and does not count as a type letter.
    if (key == ui::VK_RETURN) {
        key = 0;
        return;
    }
    // The pressed key itself is tried as the type: a small p sets up the panel for P, while a
    // letter without a case of its own falls to the default layout.
    UstawTyp(static_cast<char>(std::toupper(static_cast<unsigned char>(key))), true);
}

void TFKsieguj::cbTypCloseUp(ui::Component*)
{
    const std::string t = ksiegujTekst(ksieg(), "TYP");
    // Type S switches the grid to earlier years; any other type, or none, shows the current year.
    const bool zwykle = t.empty() || t[0] != 'S';
    TypWybrany(cbTyp, true);
    MalujGrid(zwykle);
}

void TFKsieguj::cbTypKeyUp(ui::Component*, int&, ui::ShiftState)
{
    // With the list closed, keys change the type without a close-up event, so the same work is
    // done here.
    if (!cbTyp->ListVisible())
        cbTypCloseUp(cbTyp);
}

void TFKsieguj::cbTypExit(ui::Component* sender)
{
    SetLastParams(sender);
    data::ClientDataSet& ks = ksieg();
    data::DataSet& typy = fkdict::TypyOBDC::instance().dataSet();
    if (!typy.Active() || !ks.Active() || !ksiegujEdytowany(ks))
        return;
    const std::string typ = ksiegujTekst(ks, "TYP");
    if (typ.empty() || !typy.Locate("TYP", core::Variant(typ)))
        return;
    // The side of the type decides which kind is kept: W drops the payment form, M drops the
    // charge or write-off kind, so a leftover from a previous type is not stored.
    const std::string strona = ksiegujTekst(typy, "WINIEN_MA");
    if (strona == "W")
        ks.FieldByName("FORMA").Clear();
    else if (strona == "M")
        ks.FieldByName("RODZAJ_PO").Clear();
}

void TFKsieguj::cbKorSaldaCloseUp(ui::Component*)
{
    const char k = ksiegujKorekta(*cbKorSalda);
    // No choice is treated as W. The substitution also matters to strchr, which would find a zero
    // character at the end of the string.
    const char litera = k ? k : 'W';
    if (std::strchr("FGMOP", litera)) {
        UstawForme(true, true);
        lbForma->SetCaption(litera == 'P' ? "Rodzaj przypisu" : "Rodzaj odpisu");
    } else {
        UstawForme(false, true);
    }
}

void TFKsieguj::cbKorSaldaKeyUp(ui::Component*, int&, ui::ShiftState) { cbKorSaldaCloseUp(cbKorSalda); }

void TFKsieguj::cbKorSaldaExit(ui::Component* sender)
{
    SetLastParams(sender);
    const char k = ksiegujKorekta(*cbKorSalda);
    data::ClientDataSet& ks = ksieg();
    if (!k || !ksiegujEdytowany(ks))
        return;
    // These corrections are not payments, so a payment form left in the row is removed.
    if (std::strchr("POMTY", k)) {
        ks.FieldByName("FORMA").Clear();
    } else if (k == 'W') {
        // Repayment of arrears: what is left of the earlier years' balance and charges.
        const core::Currency preset = CustomPars::instance().getKwota();
        const konta::TGrupyKsg& zal = m_Konto->m_Zaleglosc;
        // Opening balances and charges of earlier years are added, over all instalments and
        // liabilities.
        const core::Currency reszta = zal.Sumuj(false, 0, 'S', 0, 0) + zal.Sumuj(false, 0, 'P', 0, 0);
        ks.FieldByName("KWOTA").SetAsCurrency(preset > core::Currency() ? preset : reszta);
    }
}

// The remembered control gets the focus back when the instalment view returns or the calculator
// closes.
void TFKsieguj::SetLastControl(ui::Component* sender)
{
    if (auto* c = dynamic_cast<ui::Control*>(sender); c && c->CanFocus())
        ostatnia_ = c;
}

void TFKsieguj::SetLastParams(ui::Component* sender)
{
    data::ClientDataSet& ks = ksieg();
    if (!dynamic_cast<ui::Control*>(sender) || !ks.Active())
        return;
    CustomPars& p = CustomPars::instance();
    const core::TDateTime dataKsg = ks.FieldByName("DATA_KSG").AsDateTime();
    // A booking date outside the open period is not remembered for later entries; the operator is
    // sent back to the date, while the other values are still stored below.
    if (obmng::OkresMng::instance().czyOtwarty(mng::SysID(currentSystem()), dataKsg)) {
        p.setDataKsg(dataKsg);
    } else if (edDataKsieg->CanFocus()) {
        mng::showError("Data księgowania spoza aktywnego okresu sprawozdawczego", "BŁĄD");
        edDataKsieg->SetFocus();
        edDataKsieg->SelectAll();
    }
    // Empty values are skipped from here to the instalment, so a blank field does not wipe what
    // was remembered.
    if (const char t = ksiegujLitera(ks, "TYP"))
        p.setTyp(t);
    if (cbKorSalda->Visible() && fkdict::KorsaldaOBDC::instance().dataSet().Active())
        if (const char k = ksiegujKorekta(*cbKorSalda))
            p.setKorekta(k);
    if (cbForma->Visible())
        if (const char f = ksiegujLitera(ks, "FORMA"))
            p.setForma(f);
    if (cbPrzOdp->Visible() && !ks.FieldByName("RODZAJ_PO").IsNull() && ksiegujInt(ks, "RODZAJ_PO") != 0)
        p.setPrzOdp(ksiegujInt(ks, "RODZAJ_PO"));
    if (const int rata = ksiegujInt(ks, "RATA"))
        p.setRata(rata);
    // Unlike the values above, the due date is copied even when it is empty, which clears the
    // earlier one.
    p.setDataWyk(ks.FieldByName("DATA_WYK").AsDateTime());
}

void TFKsieguj::SprPoprSetCtrl(ui::Component* sender)
{
    // The check comes first, so values it corrects are remembered in their final form.
    SprawdzPoprawnosc();
    SetLastParams(sender);
}

void TFKsieguj::edKwotaVatExit(ui::Component*) { SprawdzPoprawnosc(); }

void TFKsieguj::edKwotaChange(ui::Component*)
{
    data::ClientDataSet& ks = ksieg();
    // A browsed row is not being typed into. Below, text that is not a number yet falls back to
    // the amount already in the field.
    if (!ks.Active() || ks.State() == data::DataSetState::dsBrowse)
        return;
    // The amount as typed: the field takes it only when the edit is left.
    ustawVat(core::StrToCurrDef(core::Trim(edKwota->Text()), ks.FieldByName("KWOTA").AsCurrency()));
}

void TFKsieguj::edRataKeyUp(ui::Component*, int&, ui::ShiftState) { PodpowiedzKwote(); }

void TFKsieguj::edDataKsiegExit(ui::Component* sender)
{
    const core::TDateTime dataKsg = ksieg().FieldByName("DATA_KSG").AsDateTime();
    // The new date may lie in another year, for which payment and refund numbers have to be
    // registered before booking.
    zarejestrujLiczniki(dataKsg > 0 ? core::YearOf(dataKsg) : core::YearOf(core::Date()), 0);
    SetLastParams(sender);
}

void TFKsieguj::cbWymiarExit(ui::Component* sender)
{
    T_FEdKsg::cbWymiarExit(sender);
    SetLastControl(sender);
}

// --- entry: counter-posting ----------------------------------------------------------------

void TFKsieguj::cbKontrKsgEnter(ui::Component*)
{
    data::ClientDataSet& ks = ksieg();
    const std::string typ = ksiegujTekst(ks, "TYP");
    // An ordinary type looks for candidates in its own group of years, with '+' standing in for a
    // missing type. A balance entry searches by its correction letter and always in earlier years.
    if (typ != "S") {
        OpenKontrKsg(typ.empty() ? '+' : typ[0], ksiegujTekst(ks, "BIEZACE") == "T");
    } else {
        const char k = ksiegujKorekta(*cbKorSalda);
        if (!k) {
            mng::messageBox("Należy ustawić korektę salda", "BŁĄD", kBoxStop);
            if (cbKorSalda->CanFocus())
                cbKorSalda->SetFocus();
            return;
        }
        OpenKontrKsg(k, false);
    }
    data::ClientDataSet& kontr = *dataModule().getQuKontrKsg();
    // A single candidate is chosen for the operator. The amount proposal below then does nothing,
    // as it skips rows that have a counter-posting.
    if (kontr.RecordCount() == 1 && ksiegujEdytowany(ks))
        ks.FieldByName("KONTRKSG").SetAsInteger(ksiegujInt(kontr, "ID_KSG"));
    PodpowiedzKwote();
}

void TFKsieguj::PodpowiedzKwote()
{
    data::ClientDataSet& ks = ksieg();
    const char t = ksiegujLitera(ks, "TYP");
    // Charges, write-offs and rows with a counter-posting have their amounts set elsewhere, so no
    // sum of dues is proposed.
    if (t == 'P' || t == 'O' || ksiegujInt(ks, "KONTRKSG") != 0 || !ksiegujEdytowany(ks))
        return;
    // An empty or unfinished instalment number counts as 0, which matches every instalment.
    int r = 0;
    if (!core::TryStrToInt(core::Trim(edRata->Text()), r))
        r = 0;
    const int z = ksiegujInt(ks, "ID_ZOBOW");
    // cbKontrKsgEnter ends by calling this method again; by then the list is open, so the nesting
    // stops after one level.
    data::ClientDataSet& kontr = *dataModule().getQuKontrKsg();
    if (!kontr.Active())
        cbKontrKsgEnter(cbKontrKsg);
    // Adds the open balance of charges and of negative opening balances. For instalment 2 with
    // charges of 100 and 40 still open the sum is 140, and a charge of instalment 3 is passed
    // over.
    core::Currency suma;
    data::Bookmark bm = kontr.GetBookmark();
    for (kontr.First(); !kontr.Eof(); kontr.Next()) {
        const char kt = ksiegujLitera(kontr, "TYP");
        if ((r == 0 || ksiegujInt(kontr, "RATA") == r) && (z == 0 || ksiegujInt(kontr, "ID_ZOBOW") == z) &&
            (kt == 'P' || (kt == 'S' && kontr.FieldByName("KWOTA").AsCurrency() < core::Currency())))
            suma += kontr.FieldByName("BILANS").AsCurrency();
    }
    // The walk moved the list, so the row chosen before is restored if it still exists.
    if (kontr.BookmarkValid(bm))
        kontr.GotoBookmark(bm);
    // A preset amount overrides the calculated one even when the two differ.
    const core::Currency preset = CustomPars::instance().getKwota();
    ks.FieldByName("KWOTA").SetAsCurrency(preset > core::Currency() ? preset : suma);
}

void TFKsieguj::kontrKsgCalcFields(data::DataSet& ds)
{
    const char litera = ksiegujLitera(ds, "TYP");
    // For a posting the account's groups hold, their balance is shown and the method ends, without
    // filling in interest.
    if (const auto bilans = ksiegujBilansGrupy(*m_Konto, ksiegujInt(ds, "ID_KSG"), litera)) {
        ds.FieldByName("BILANS").SetAsCurrency(*bilans);
        return;
    }
    // Outside the groups a pending posting counts in full and any other as settled, hence zero.
    const core::Currency bilans =
        ksiegujTekst(ds, "STATUS") == "O" ? ds.FieldByName("KWOTA").AsCurrency() : core::Currency();
    ds.FieldByName("BILANS").SetAsCurrency(bilans);
    // Interest starts on the day after the due date.
    const core::TDateTime start = ds.FieldByName("DATA_WYK").AsDateTime() + 1;
    if ((litera == 'P' || litera == 'W') && start < biezacaData())
        ds.FieldByName("ODSETKI").SetAsCurrency(
            kalkOds_->getOdsetki(bilans, start, biezacaData(), ksiegujInt(ds, "ID_ZOBOW"), 0, false).getKwota());
}

void TFKsieguj::cbKontrKsgExit(ui::Component* sender)
{
    data::ClientDataSet& ks = ksieg();
    // Without a chosen counter-posting, or with a row that is not edited, nothing is taken over.
    const int kontr = ksiegujInt(ks, "KONTRKSG");
    if (kontr == 0 || !ksiegujEdytowany(ks))
        return;
    data::ClientDataSet& kand = *dataModule().getQuKontrKsg();
    if (!kand.Active() || !kand.Locate("ID_KSG", core::Variant(kontr)))
        return;
    const char t = ksiegujLitera(ks, "TYP");
    const char k = ksiegujLitera(kand, "TYP");
    const char c = ksiegujKorekta(*cbKorSalda);
    // Written first, because its change event sets the sub-account and the liability entry; the
    // candidate's own values follow and have the last word.
    ks.FieldByName("ID_ZOBOW").SetAsInteger(ksiegujInt(kand, "ID_ZOBOW"));
    ks.FieldByName("ID_ZOBOW_W").SetAsInteger(ksiegujInt(kand, "ID_ZOBOW"));
    ks.FieldByName("ID_KONTA_K").SetAsInteger(ksiegujInt(kand, "ID_KONTA_K"));
    ks.FieldByName("RATA").SetAsInteger(ksiegujInt(kand, "RATA"));
    const core::Currency bilans = kand.FieldByName("BILANS").AsCurrency();
    const bool kWO = k == 'W' || k == 'O';
    // A payment against an overpayment or a write-off takes it back, so an open balance of 30
    // becomes -30. Against a charge or balance the same 30 is proposed as it is.
    if ((t == 'W' && kWO) || (t == 'S' && c == 'W' && kWO))
        ks.FieldByName("KWOTA").SetAsCurrency(-bilans);
    else if ((t == 'W' && (k == 'P' || k == 'S')) || (t == 'S' && c == 'W') || t == 'O' || t == 'M')
        ks.FieldByName("KWOTA").SetAsCurrency(bilans);
    // Charges and write-offs take over the candidate's due date; a payment keeps the day it was
    // made.
    if (t == 'P' || t == 'O' || t == 'M' || (t == 'S' && (c == 'P' || c == 'O' || c == 'M')))
        ks.FieldByName("DATA_WYK").SetAsDateTime(kand.FieldByName("DATA_WYK").AsDateTime());
    // The counter-posting's rate; its VAT amount belongs to its own amount, so the posting's is
    // computed anew from what it pays.
    ks.FieldByName("STAWKA_VAT").SetValue(kand.FieldByName("STAWKA_VAT").Value());
    ks.FieldByName("PROC_VAT").SetValue(kand.FieldByName("PROC_VAT").Value());
    pokazStawke();
    edProcVatCloseUp(sender);
    paVAT->SetVisible(fkdict::SlZob::instance().czyVat(ksiegujInt(ks, "ID_ZOBOW")));
    SetLastControl(sender);
}

// --- the posting road ----------------------------------------------------------------------

void TFKsieguj::btKsiegujClick(ui::Component*)
{
    if (!SprawdzKsg())
        return;
    // Both flags are raised deep inside the steps of Ksieguj, so they must be down before it
    // starts.
    odrzucony_ = false;
    zmienionaKontrKsg_ = false;
    const int r = Ksieguj();
    if (zmienionaKontrKsg_) {
        // Nothing was written: the account and its dues are read again for a new entry.
        UstalStanKonta();
        NoweKsieg();
        cbKontrKsg->SetKeyValue(core::Variant(0));
        return;
    }
    // A refused entry stays on the screen with its values, ready for correction.
    if (odrzucony_)
        return;
    // The posting has been dealt with by now; the leftover edit row must not be applied a second
    // time.
    if (ksieg().Active())
        ksieg().CancelUpdates();
    // The result 3 closes the window instead of moving on to the next account.
    if (r == 3) {
        SetModalResult(ui::mrOk);
        Close();
        return;
    }
    // The grid is not repainted, because the window goes back to number entry right after.
    UstalStanKonta(false);
    NoweKsieg();
    btKsieguj->SetEnabled(false);
    cbKontrKsg->SetKeyValue(core::Variant(0));
    NoweKonto();
}

bool TFKsieguj::SprawdzKsg()
{
    // Nothing is posted into a closed reporting period, whichever road the posting takes.
    if (!obmng::OkresMng::instance().czyOtwarty(mng::SysID(currentSystem()),
                                                ksieg().FieldByName("DATA_KSG").AsDateTime())) {
        mng::showError("Data księgowania spoza aktywnego okresu sprawozdawczego", "BŁĄD");
        if (edDataKsieg->CanFocus())
            edDataKsieg->SetFocus();
        return false;
    }
    // Without a liability the row may pass only as a payment that will be distributed, which
    // SprawdzKontoKsg decides.
    if (ksiegujInt(ksieg(), "ID_ZOBOW") <= 0 && !SprawdzKontoKsg())
        return false;
    return SprawdzZnak();
}

bool TFKsieguj::SprawdzKontoKsg()
{
    data::ClientDataSet& ks = ksieg();
    // Judged on the booking date and not on the window's date, so the answer fits the posting.
    const bool laczne = czyLaczne(ks.FieldByName("DATA_KSG").AsDateTime());
    data::DataSet* forma = ksiegujForma(ksiegujTekst(ks, "FORMA"));
    const std::string wizard = forma ? ksiegujTekst(*forma, "WIZARD") : std::string();
    const char typ = ksiegujLitera(ks, "TYP");
    // A payment without a counter-posting may lack a sub-account if the account is joint or the
    // form's WIZARD value is not O. So a non-joint account with a form marked O is refused, while
    // the same form on a joint one passes.
    if ((typ == 'W' || (typ == 'S' && ksiegujKorekta(*cbKorSalda) == 'W')) && ksiegujInt(ks, "KONTRKSG") <= 0 &&
        (laczne || wizard != "O"))
        return true;
    mng::messageBox("Należy podać konto księgowe", "BŁĄD", kBoxStop);
    if (cbWymiar->CanFocus())
        cbWymiar->SetFocus();
    return false;
}

bool TFKsieguj::SprawdzZnak()
{
    data::ClientDataSet& ks = ksieg();
    // A counter-posting missing from the list leaves its letter empty, and then neither of the
    // first two rules applies.
    const int k = ksiegujInt(ks, "KONTRKSG");
    const core::Currency kwota = ks.FieldByName("KWOTA").AsCurrency();
    const bool wplata = ksiegujTekst(ks, "TYP") == "W";
    char kt = '\0';
    if (k > 0) {
        data::ClientDataSet& kand = *dataModule().getQuKontrKsg();
        if (kand.Active() && kand.Locate("ID_KSG", core::Variant(k)))
            kt = ksiegujLitera(kand, "TYP");
    }
    // For payments: -20 against a charge is refused, 20 or 0 against a write-off is refused, and
    // -20 with no counter-posting at all is refused. Other types are not limited here.
    const char* blad = nullptr;
    if (kwota < core::Currency() && wplata && k > 0 && kt == 'P')
        blad = "Nie można księgować ujewnej wpłaty do przypisu";
    else if (kwota >= core::Currency() && wplata && k > 0 && kt == 'O')
        blad = "Odpis można korygować tylko ujemna wpłatą";
    else if (kwota < core::Currency() && wplata && k == 0)
        blad = "Ujemna wpłata musi mieć kontrksięgowanie";
    if (!blad)
        return true;
    mng::messageBox(blad, "BŁĄD", kBoxStop);
    return false;
}

int TFKsieguj::Ksieguj()
{
    // Comes first, as it turns a balance correction into its final letter, by which the following
    // steps recognise payments. A step returning 0 leaves the row to the next one; another result
    // ends the road and goes back to btKsiegujClick.
    Uzupelnij_Dane();
    if (int r = RozksiegujNaKK())
        return r;
    if (int r = RozksiegujNaKontrKsg())
        return r;
    if (int r = RozksiegujNaRate())
        return r;
    return ZapiszKsiegowanie();
}

void TFKsieguj::Uzupelnij_Dane()
{
    data::ClientDataSet& ks = ksieg();
    if (ksiegujTekst(ks, "TYP") != "S")
        return;
    if (!ksiegujEdytowany(ks))
        ks.Edit();
    // A balance entry is booked among the earlier years under the letter of its correction, so S
    // itself is not stored as the type. A correction W therefore takes the same distribution steps
    // as a payment.
    ks.FieldByName("BIEZACE").SetAsString("N");
    const char k = ksiegujKorekta(*cbKorSalda);
    ks.FieldByName("TYP").SetAsString(k ? std::string(1, k) : std::string());
}

int TFKsieguj::RozksiegujNaKK()
{
    data::ClientDataSet& ks = ksieg();
    // Only a payment with neither liability nor sub-account is distributed over the sub-accounts.
    if (ksiegujTekst(ks, "TYP") != "W" || ksiegujInt(ks, "ID_ZOBOW") > 0 || ksiegujInt(ks, "ID_KONTA_K") > 0)
        return 0;
    if (data::ClientDataSet* kand = dataModule().getQuKontrKsg(); kand && !kand->Active()) {
        // The candidates as the counter-posting combo opens them; the amount stays the typed one.
        const core::Currency kwota = ks.FieldByName("KWOTA").AsCurrency();
        cbKontrKsgEnter(cbKontrKsg);
        // Opening the list may have replaced the amount with a proposal, so the typed amount is
        // put back unless a preset exists.
        const core::Currency preset = CustomPars::instance().getKwota();
        ks.FieldByName("KWOTA").SetAsCurrency(preset > core::Currency() ? preset : kwota);
    }
    // Without a payment form the row is not distributed: 2 stops the road and the refusal flag
    // keeps the entry.
    if (!MaFormeWplaty())
        return 2;
    konta::TKsiegowanie k(ks);
    k.setRazem(czyLaczne(ks.FieldByName("DATA_KSG").AsDateTime()) ? "L" : " ");
    // Called ahead of the distribution, which is handed the account itself and not a copy.
    kontoZmienione();
    return ksiegujUslugi().rozksieguj(k, ' ', *m_Konto, *kalkOds_);
}

int TFKsieguj::RozksiegujNaKontrKsg()
{
    data::ClientDataSet& ks = ksieg();
    const int k = ksiegujInt(ks, "KONTRKSG");
    // Negative payments go past this step; SprawdzZnak has already checked their sign.
    if (k <= 0 || ksiegujTekst(ks, "TYP") != "W" || ks.FieldByName("KWOTA").AsCurrency() < core::Currency())
        return 0;
    data::ClientDataSet& kand = *dataModule().getQuKontrKsg();
    if (!kand.Active() || !kand.Locate("ID_KSG", core::Variant(k)))
        return 0;
    // Only active and pending dues can be settled together with interest and costs; others go on
    // to the later steps.
    const std::string status = ksiegujTekst(kand, "STATUS");
    if (status != "N" && status != "O")
        return 0;
    // The day after the due date, from which interest is counted up to the day of payment.
    const core::TDateTime start = kand.FieldByName("DATA_WYK").AsDateTime() + 1;
    const core::TDateTime wyk = ks.FieldByName("DATA_WYK").AsDateTime();
    const core::Currency bilans = kand.FieldByName("BILANS").AsCurrency();
    const core::Currency f = kalkOds_->getOdsetki(bilans, start, wyk, ksiegujInt(kand, "ID_ZOBOW"), 0, false).getKwota();
    const core::Currency koszty = kosztyUpomnien();
    // With no interest and no costs, a due date of 10 March gives 11 March as start; a payment of
    // 11 March goes on to direct booking, one of 12 March is handled here.
    if (!(wyk > start || f > core::Currency() || koszty > core::Currency()))
        return 0;
    KsgOdsDane d;
    d.dataKsg = ks.FieldByName("DATA_KSG").AsDateTime();
    d.dataWyk = wyk;
    d.odsetkiOd = start;
    d.konto = konta::TIdKW(currentSystem(), currentAccount());
    d.naleznosc = bilans;
    d.nalKoszty = koszty;
    // A pending due reports no interest as owed, while the calculated amount is still passed on
    // separately.
    d.nalOdsetki = status == "N" ? f : core::Currency();
    d.status = status;
    d.kwotaOdsetek = f;
    d.kontrKsg = k;
    d.forma = ksiegujTekst(ks, "FORMA");
    d.pozostalo = m_Konto->m_Zaleglosc.Suma();
    // Handed over so that the check can run in the transaction that writes the postings, as close
    // to the write as possible.
    d.sprawdz = [this, k](mng::TransactionDB& t) { sprawdzKontrKsg(t, k); };
    // Results 1 and 3 are followed by the write-back to the assessment; others skip it.
    const int e = ksiegujUslugi().ksiegujOdsetki(d, ks);
    if (e == 1 || e == 3)
        AktualizujWymiar();
    return e;
}

int TFKsieguj::RozksiegujNaRate()
{
    data::ClientDataSet& ks = ksieg();
    // Only a payment without counter-posting is decided here: for any other row the result is
    // 0 whatever its instalment's dues, so they are neither read nor balanced.
    if (ksiegujInt(ks, "KONTRKSG") != 0 || ksiegujTekst(ks, "TYP") != "W")
        return 0;
    const bool biezace = ksiegujTekst(ks, "BIEZACE") == "T";
    const int rata = ksiegujInt(ks, "RATA");
    const int zob = ksiegujInt(ks, "ID_ZOBOW");
    const core::TDateTime wyk = ks.FieldByName("DATA_WYK").AsDateTime();
    // Interest on the charges of the instalment and liability due before the payment's date.
    core::Currency kapital, odsetki;
    m_Konto->m_Zaleglosc.SumujOds(kapital, odsetki, *kalkOds_, wyk, biezace, rata, 'P', zob);
    // For earlier years the opening balances bear interest as well as the charges.
    if (!biezace)
        m_Konto->m_Zaleglosc.SumujOds(kapital, odsetki, *kalkOds_, wyk, biezace, rata, 'S', zob);
    // Clears the shared balancing object on each way out, including the early returns and
    // exceptions.
    struct Czysc {
        kalk::KalkKK& k;
        ~Czysc() { k.clear(); }
    } czysc{*naleznosci_};
    naleznosci_->clear();
    const konta::TIdKK kk(zob, ksiegujInt(ks, "ID_KONTA_K"));
    // A payment of an instalment with no interest and no costs is written directly when
    // nothing of the instalment is due before it.
    const bool bezOdsetek = rata != 0 && odsetki <= core::Currency() && kosztyUpomnien() <= core::Currency();
    // When none of its postings is due earlier, whatever is still open of them, the dues are
    // not balanced.
    if (bezOdsetek) {
        // The cheap test first: with the earliest due date on 15 May, a payment of 15 May is left
        // for direct booking without balancing, while one of 16 May goes on.
        const auto termin = Data4Ksg::najwczesniejszyTerminRaty(konta::TKsiegowanie(ks), kk, rata);
        if (termin && *termin >= wyk)
            return 0;
    }
    {
        // The guard makes the opening and loading below work on one read of the account's
        // postings.
        const Data4Ksg::DKAllKsg::JedenOdczyt jedenOdczyt;
        naleznosci_->open(konta::TKsiegowanie(ks));
        naleznosci_->load(kk, rata, rata);
    }
    // The same question asked after balancing, when settled dues no longer count; a yes still
    // means direct booking.
    if (bezOdsetek && naleznosci_->getMinDataWyk(kk) >= wyk)
        return 0;
    if (!MaFormeWplaty())
        return 2;
    // m_Konto is handed to the distribution, so it is announced as changed beforehand.
    kontoZmienione();
    return ksiegujUslugi().rozksieguj(konta::TKsiegowanie(ks), ' ', *m_Konto, *kalkOds_);
}

bool TFKsieguj::MaFormeWplaty()
{
    if (!core::Trim(ksiegujTekst(ksieg(), "FORMA")).empty())
        return true;
    // The distribution's method comes from the payment form: the entry stays for one.
    mng::messageBox("Należy podać formę wpłaty", "BŁĄD", kBoxStop);
    // Tells btKsiegujClick to keep the entry on screen; the callers return 2 for the same case.
    odrzucony_ = true;
    if (cbForma->CanFocus())
        cbForma->SetFocus();
    return false;
}

int TFKsieguj::NajnizszaRata()
{
    data::ClientDataSet& kand = *dataModule().getQuKontrKsg();
    if (!kand.Active())
        return 1;
    // Instalments 3, 1 and 2 give 1. Zero marks "none found yet", so an empty list, like a closed
    // one, gives 1. The walk leaves the list at its end, so look up a candidate again afterwards.
    int najn = 0;
    for (kand.First(); !kand.Eof(); kand.Next()) {
        const int r = ksiegujInt(kand, "RATA");
        if (najn == 0 || r < najn)
            najn = r;
    }
    return najn == 0 ? 1 : najn;
}

int TFKsieguj::ZapiszKsiegowanie()
{
    data::ClientDataSet& ks = ksieg();
    int wynik = 1;
    // These values are read before the row is changed, because the instalment as entered is needed
    // again later.
    const char typ = ksiegujLitera(ks, "TYP");
    const int rok = ksiegujInt(ks, "ROK");
    const int zob = ksiegujInt(ks, "ID_ZOBOW");
    const int rata = ksiegujInt(ks, "RATA");
    // By now no step has distributed the payment, so it must name its liability; nothing has been
    // reserved yet.
    if (zob <= 0) {
        mng::messageBox("Przy księgowaniu zaliczki konieczny jest wybór konta księgowego!", "OSTRZEŻENIE", kBoxWarning);
        return 0;
    }
    // Payments and refunds get a number of their own only for liabilities above 9; other postings
    // get just an id.
    const bool wplata = std::string("WCDKE").find(typ) != std::string::npos && typ != '\0' && zob > 9;
    const bool zwrot = typ == 'Z' && zob > 9;
    // Numbers reserved here are given back unless the row was stored.
    int nrWpl = 0;
    int nrZw = 0;
    int idKsg = 0;
    try {
        const core::TDateTime dataKsg = ks.FieldByName("DATA_KSG").AsDateTime();
        // Registers the counters for the year of the booking date before the first number is drawn
        // from them.
        zarejestrujLiczniki(core::YearOf(dataKsg), 0);
        if (wplata)
            nrWpl = cntNrWpl_->getValue();
        if (zwrot)
            nrZw = cntNrZw_->getValue();
        idKsg = cntIdKsg_->getValue();
        if (!ksiegujEdytowany(ks))
            ks.Edit();
        ks.FieldByName("ID_KSG").SetAsInteger(idKsg);
        // One column holds either number; a row is a payment or a refund and not both, so at most
        // one of them differs from zero.
        ks.FieldByName("NUMER_WPL").SetAsInteger(nrWpl != 0 ? nrWpl : nrZw);
        // A posting without an instalment is stored under the lowest one among the candidates.
        if (rata < 1)
            ks.FieldByName("RATA").SetAsInteger(NajnizszaRata());
        ks.Post();
        // The counter-posting checked and the row written in one transaction: the check's
        // lock holds off another workstation settling the same charge until the commit.
        const int kontrKsg = ksiegujInt(ks, "KONTRKSG");
        if (!zastosujRazem(dataModule(), ks, {}, [&](mng::TransactionDB& t) { sprawdzKontrKsg(t, kontrKsg); })) {
            const auto& bledy = ks.LastApplyErrors();
            throw core::Exception(bledy.empty() ? std::string("Błąd podczas utrwalania zmian w bazie danych")
                                                : bledy.front());
        }
    } catch (const std::exception& blad) {
        // The row stays for correction, without the numbers it was given.
        try {
            // Failures of this restoring are swallowed on purpose, so that the original error is
            // the one reported.
            if (!ksiegujEdytowany(ks))
                ks.Edit();
            ks.FieldByName("ID_KSG").SetAsInteger(-1);
            ks.FieldByName("NUMER_WPL").Clear();
            ks.FieldByName("RATA").SetAsInteger(rata);
        } catch (const std::exception&) {
        }
        // The entry stays open. Each number drawn is given back on its own, so one failing counter
        // does not keep the others from releasing theirs.
        odrzucony_ = true;
        for (auto [licznik, nr] : {std::pair{cntIdKsg_.get(), idKsg}, std::pair{cntNrWpl_.get(), nrWpl},
                                   std::pair{cntNrZw_.get(), nrZw}})
            if (nr != 0) {
                try {
                    licznik->cancel(nr);
                } catch (const std::exception&) {
                }
            }
        ksiegujUslugi().rdkWyczysc();
        // A due changed from another workstation is a warning and not an error; the extra flag
        // makes btKsiegujClick read the account again.
        if (const auto* z = dynamic_cast<const ZmianaKontrKsg*>(&blad)) {
            zmienionaKontrKsg_ = true;
            mng::showWarning(z->ostrzezenie(), "OSTRZEŻENIE");
            return 0;
        }
        // Once: the counters pass their errors on.
        mng::Manager::getInstance().handleException(true);
        return 0;
    }
    // The row is stored: it keeps its numbers whatever fails below, each step on its own.
    odczytKsieg_->zapisano();
    // The register of read postings is told about the write, as is the reader above, so that later
    // reads do not rely on rows from before it.
    Data4Ksg::DKAllKsg::zRejestru().zapisano();
    // Each follow-up step is wrapped separately: a failed export does not keep the numbers from
    // being confirmed.
    poZapisie([&] {
        EksportujDoRDK();
        ksiegujUslugi().rdkWyslij();
    });
    // The id is confirmed only after the row is stored; until then it could still be given back.
    poZapisie([&] { cntIdKsg_->apply(idKsg); });
    if (wplata) {
        mng::messageBox("Wpłata otrzymała nr: " + core::IntToStr(nrWpl) + "/" +
                            core::IntToStr(core::YearOf(ks.FieldByName("DATA_KSG").AsDateTime())),
                        "Informacja", 64);
        poZapisie([&] { cntNrWpl_->apply(nrWpl); });
        // The receipt and the write-back see the instalment as entered.
        poZapisie([&] {
            ks.Edit();
            ks.FieldByName("RATA").SetAsInteger(rata);
            ks.Post();
        });
        // The receipt's result becomes the result of the posting, and 3 makes the window close.
        wynik = printKwit();
        poZapisie([&] { AktualizujWymiar(); });
        // Drops the instalment put back for the receipt, so it is not applied to the database
        // later.
        poZapisie([&] { ks.CancelUpdates(); });
    }
    if (zwrot) {
        mng::messageBox("Zwrot otrzymał nr: " + core::IntToStr(nrZw) + "/" + core::IntToStr(rok), "Informacja", 64);
        poZapisie([&] { cntNrZw_->apply(nrZw); });
        wynik = printKwit();
    }
    // A payment of type K is followed by a check of the account's reminders.
    if (typ == 'K')
        poZapisie([&] { SprawdzUpomnienia(); });
    return wynik;
}

void TFKsieguj::sprawdzKontrKsg(mng::TransactionDB& t, int k)
{
    // A posting without a counter-posting has nothing to compare.
    if (k <= 0)
        return;
    const std::string naglowekBledu =
        "Należność konta (księgowanie " + core::IntToStr(k) + ") zmieniła się od odczytania stanu konta: ";
    std::unique_ptr<mng::QueryDB> blokada = t.newQuery();
    // WITH LOCK holds the row until the transaction ends, so the due cannot change between this
    // check and the commit of the payment.
    blokada->setSQL("SELECT TYP, STATUS, KWOTA FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND ROK = :ROK AND "
                    "ID_KSG = :ID_KSG WITH LOCK");
    blokada->paramByName("ID_SYSTEMU").SetAsInteger(currentSystem());
    blokada->paramByName("ROK").SetAsInteger(PROK);
    blokada->paramByName("ID_KSG").SetAsInteger(k);
    char litera = '\0';
    std::string status;
    core::Currency kwota;
    try {
        blokada->open();
        // The posting existed when the account was read; no row now means that it was removed
        // since.
        if (blokada->isEmpty())
            throw ZmianaKontrKsg(naglowekBledu + "nie ma jej już na koncie.");
        litera = ksiegujLitera(blokada->dataSet(), "TYP");
        status = ksiegujTekst(blokada->dataSet(), "STATUS");
        kwota = blokada->dataSet().FieldByName("KWOTA").AsCurrency();
        blokada->close();
    } catch (const core::Exception& e) {
        // Only a conflict with another transaction is turned into the reload warning; other
        // database errors pass through unchanged.
        if (!mng::concurrentUpdate(e))
            throw;
        throw ZmianaKontrKsg(naglowekBledu + "była w tej chwili rozliczana na innym stanowisku.");
    }
    // What the window showed: its account as balanced when it was read.
    core::Currency bylo;
    // The account's groups are asked first. A due they do not hold counts in full when pending,
    // and as zero otherwise.
    if (const auto b = ksiegujBilansGrupy(*m_Konto, k, litera))
        bylo = *b;
    else if (data::ClientDataSet& kand = *dataModule().getQuKontrKsg();
             kand.Active() && kand.Locate("ID_KSG", core::Variant(k)) && ksiegujTekst(kand, "STATUS") == "O")
        bylo = kand.FieldByName("KWOTA").AsCurrency();
    // What is open now: the account's postings read afresh and balanced the same way.
    std::unique_ptr<mng::QueryDB> q = t.newQuery();
    // Read through the same transaction as the lock, with the SQL that OpenDataSets uses, so the
    // two balances cover the same postings.
    q->setSQL(dataModule().ksiegSQL(true));
    q->paramByName("ID_SYSTEMU").SetAsInteger(currentSystem());
    q->paramByName("ID_KONTA_W").SetAsInteger(currentAccount());
    q->paramByName("PROK").SetAsInteger(PROK);
    q->open();
    konta::TKonto swiezy;
    // Follows the sequence of UstalStanKonta with the day used there; a later change of the
    // window's date alone must not look like a change of the due.
    swiezy.UstawDate(stanNaDzien_);
    swiezy.WczytajKonto(&q->dataSet(), "_");
    swiezy.UstawDate(stanNaDzien_);
    swiezy.Bilansuj(false, false);
    swiezy.UstawDate(biezacaData());
    q->close();
    core::Currency jest;
    if (const auto b = ksiegujBilansGrupy(swiezy, k, litera))
        jest = *b;
    else if (status == "O")
        jest = kwota;
    // If the window showed 100 and 40 was paid elsewhere, 60 is found and the write is called off.
    // An unchanged due passes silently.
    if (jest != bylo)
        throw ZmianaKontrKsg(naglowekBledu + "pozostaje z niej teraz " + core::FormatCurr("#,##0.00", jest) +
                                    " zł zamiast " + core::FormatCurr("#,##0.00", bylo) + " zł.");
}

// For steps after the row is stored: an error is reported and goes no further, so a stored posting
// is not treated as refused.
void TFKsieguj::poZapisie(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}

void TFKsieguj::EksportujDoRDK()
{
    data::ClientDataSet& ks = ksieg();
    // Handles its own errors, so that rdkWyslij is still called when adding this posting fails.
    try {
        ksiegujUslugi().rdkDodaj(ksiegujInt(ks, "ROK"), ksiegujInt(ks, "ID_SYSTEMU"), ksiegujInt(ks, "ID_KSG"));
    } catch (const std::exception& e) {
        mng::Manager::getInstance().handleExceptionEx("Bląd eksportu do RDK! " + ksiegujSzczegoly(e),
                                                      "Bląd eksportu do RDK!", true);
    }
}

int TFKsieguj::printKwit()
{
    data::ClientDataSet& ks = ksieg();
    try {
        const std::string forma = ksiegujTekst(ks, "FORMA");
        // Forms marked N get no receipt, and the posting still counts as done.
        if (data::DataSet* wiersz = ksiegujForma(forma); wiersz && ksiegujTekst(*wiersz, "KWIT") == "N")
            return 1;
        KwitDane d;
        d.forma = forma;
        d.biezace = ksiegujTekst(ks, "BIEZACE") == "T";
        // Without any dues the receipt names no instalment; both ends of the range are then 0.
        const bool doZaplaty = m_Konto->m_Naleznosci.Suma() > core::Currency();
        d.rataOd = d.rataDo = doZaplaty ? ksiegujInt(ks, "RATA") : 0;
        d.pozostalo = m_Konto->m_Zaleglosc.Suma();
        const int r = ksiegujUslugi().drukujKwit(d, ks);
        // A receipt that ends with 2 counts as done, just like a failed one below, since the
        // posting itself is already stored.
        return r == 2 ? 1 : r;
    } catch (const std::exception& e) {
        mng::Manager::getInstance().handleExceptionEx(
            std::string("Błąd przy próbie wydruku pokwitania bieżącego.\nBłędna funkcja to: "
                        "\"TFKsieguj::printKwit(void)\"\n  ") +
                ksiegujSzczegoly(e),
            std::string(), true);
        return 1;
    }
}

void TFKsieguj::AktualizujWymiar()
{
    data::ClientDataSet& ks = ksieg();
    WymiarKsg w;
    // The values come from the current row of the dataset, so the write-back has to run before the
    // row is cancelled.
    w.konto = konta::TIdKW(ksiegujInt(ks, "ID_SYSTEMU"), ksiegujInt(ks, "ID_KONTA_W"));
    w.idKontaK = ksiegujInt(ks, "ID_KONTA_K");
    w.idZobow = ksiegujInt(ks, "ID_ZOBOW");
    w.rok = ksiegujInt(ks, "ROK");
    w.typ = ksiegujLitera(ks, "TYP");
    w.biezace = ksiegujTekst(ks, "BIEZACE") == "T";
    w.kontrKsg = ksiegujInt(ks, "KONTRKSG");
    w.notes = ksiegujTekst(ks, "NOTES");
    data::ClientDataSet& kand = *dataModule().getQuKontrKsg();
    if (kand.Active() && !kand.IsEmpty())
        w.idRaty = ksiegujInt(kand, "ID_RATY");
    ksiegujUslugi().aktualizujWymiar(ksiegujInt(ks, "ID_SYSTEMU"), w);
}

void TFKsieguj::SprawdzUpomnienia()
{
    ksiegujUslugi().sprawdzUpomnienia(konta::TIdKW(currentSystem(), currentAccount()));
}

// --- commands ------------------------------------------------------------------------------

void TFKsieguj::pokazWidok(ui::Panel* widok, ui::Button* przycisk, int)
{
    // Exactly one of the four panels is visible, the others are hidden in the same pass.
    for (ui::Panel* p : {paRaty, paKsg, paZal, paUpom})
        p->SetVisible(p == widok);
    // The entry panel belongs to the instalments view.
    paEdycja->SetVisible(widok == paRaty && przelaczKsiegowania_);
    // Remembered so that refresh and notes can reopen the view by running its button's handler.
    if (przycisk)
        biezacyWidok_ = przycisk;
}

void TFKsieguj::btRatyClick(ui::Component*)
{
    pokazWidok(paRaty, btRaty, 175);
    NoweKsieg();
    // The full posting list belongs to its own view and is read anew when that view opens.
    caleKsieg().Close();
    if (data::DataSet* oper = dataModule().getQuOper(); oper && oper->Active())
        oper->Close();
    // Back to the field last used, or to the type when there is none.
    if (ostatnia_ && ostatnia_->CanFocus())
        ostatnia_->SetFocus();
    else if (cbTyp->CanFocus())
        cbTyp->SetFocus();
    rgWybZal->SetItemIndex(0);
}

void TFKsieguj::SortujKsg(const std::string& order)
{
    mng::QueryDB& q = *dataModule().getQuCaleKsiegQuery();
    // The order clause becomes part of the SQL text, not a parameter, so callers pass fixed
    // clauses only. The status is not filtered, which keeps cancelled postings visible.
    q.setSQL(std::string("select KK.*  from  OB_KSIEG KK WHERE KK.ROK = :ROK AND KK.ID_SYSTEMU = :ID_SYSTEMU AND "
                         "KK.ID_KONTA_W = :ID_KONTA_W ") +
             " \n " + order);
    q.paramByName("ID_SYSTEMU").SetAsInteger(currentSystem());
    q.paramByName("ID_KONTA_W").SetAsInteger(currentAccount());
    q.paramByName("ROK").SetAsInteger(PROK);
    ksiegujOtworz(q, caleKsieg());
    // The list is held by the client dataset, so the read transaction need not stay open.
    if (mng::TransactionDB* t = dataModule().getTransaction(); t && t->isActive())
        t->commit();
}

void TFKsieguj::btKsgClick(ui::Component*)
{
    pokazWidok(paKsg, btKsg, 85);
    caleKsieg().Close();
    if (data::DataSet* oper = dataModule().getQuOper(); oper && oper->Active())
        oper->Close();
    SortujKsg("order by KK.BIEZACE,KK.TYP,KK.RATA,KK.DATA_KSG,KK.DATA_WYK");
    // An unfinished entry row does not survive leaving the instalments view; btRatyClick appends a
    // new one.
    if (ksieg().State() != data::DataSetState::dsBrowse)
        ksieg().Cancel();
    if (Visible() && gKsg->CanFocus())
        gKsg->SetFocus();
}

void TFKsieguj::tmiTypClick(ui::Component*) { SortujKsg("order by KK.BIEZACE,KK.TYP,KK.RATA,KK.DATA_KSG,KK.DATA_WYK"); }
void TFKsieguj::RataClick(ui::Component*) { SortujKsg("order by KK.BIEZACE,KK.RATA,KK.TYP,KK.DATA_KSG,KK.DATA_WYK"); }
void TFKsieguj::tmiDataKsgClick(ui::Component*)
{
    SortujKsg("order by KK.BIEZACE,KK.DATA_KSG,KK.TYP,KK.RATA,KK.DATA_WYK");
}
void TFKsieguj::tmiDataWykClick(ui::Component*)
{
    SortujKsg("order by KK.BIEZACE,KK.DATA_WYK,KK.TYP,KK.RATA,KK.DATA_KSG");
}

void TFKsieguj::btZalClick(ui::Component*)
{
    pokazWidok(paZal, btZal, 85);
    // The entry row is dropped before the arrears are calculated, so that fillZal takes its header
    // from a stored posting.
    if (ksieg().State() == data::DataSetState::dsInsert)
        ksieg().Cancel();
    fillZal();
    // The filter starts at "all" and is applied explicitly, in case setting the index raises no
    // event.
    rgWybZal->SetItemIndex(0);
    rgWybZalClick(rgWybZal);
}

void TFKsieguj::btUpomClick(ui::Component*)
{
    pokazWidok(paUpom, btUpom, 85);
    rgUpTytClick(rgUpTyt);
}

void TFKsieguj::bbRefreshClick(ui::Component*)
{
    // Reads everything again and returns to number entry; the last view is then opened through its
    // button, and the focus ends in the number field.
    UstalStanKonta(false);
    NoweKsieg();
    NoweKonto();
    if (biezacyWidok_ && biezacyWidok_->OnClick)
        biezacyWidok_->OnClick(biezacyWidok_);
    m_WyborKontaFR->focusInput();
}

void TFKsieguj::dtpBiezDataChange(ui::Component*)
{
    // The date is kept for later sessions even when no account is loaded.
    dataModule().writeDefaultDate(biezacaData());
    if (!kontoZaladowane_)
        return;
    // The rows stay as read; only the sums, the grid and the arrears are worked out again for the
    // new date.
    kontoZmienione();
    m_Konto->UstawDate(biezacaData());
    Bilans();
    if (paRaty->Visible())
        MalujGrid(CustomPars::instance().getTyp() != 'S');
    fillZal();
}

void TFKsieguj::fillZal()
{
    data::ClientDataSet& z = zal();
    // The grid is not redrawn row by row while it is being filled; both ways out enable it again.
    z.DisableControls();
    try {
        const bool pomijanie = kyutils::TMyIni().readBool("ZAAWANSOWANE", "Pomijanie odsetek", false);
        const core::TDateTime dzis = biezacaData();
        data::ClientDataSet& ks = ksieg();
        // The header supplies the context for the calculation. Without postings it starts empty
        // and gets account, year and dates here.
        konta::TKsiegowanie naglowek;
        if (ks.Active() && !ks.IsEmpty())
            naglowek = konta::TKsiegowanie(ks);
        naglowek.setIdKW(konta::TIdKW(currentSystem(), currentAccount()));
        naglowek.SetRok(PROK);
        naglowek.SetDataWyk(dzis);
        // Not earlier than 1 January of the booking year: with year 2024 and a window date of 20
        // December 2023 it becomes 1 January 2024.
        naglowek.SetDataKsg(std::max(dzis, core::EncodeDate(PROK > 0 ? PROK : core::YearOf(dzis), 1, 1)));
        const core::Currency koszty = kosztyUpomnien();
        // The module gets the account's reminder costs as one amount; each row below repeats it.
        dataModule().setKosztyAdm(koszty);
        kalk::KalkKK naleznosci;
        // Both years' dues of one read of the account.
        const Data4Ksg::DKAllKsg::JedenOdczyt jedenOdczyt;
        // The dataset is created anew, so rows of the previous calculation or account are gone.
        if (z.Active())
            z.Close();
        z.CreateDataSet();
        const konta::TIdKK wszystkie(-1, -1);
        fkdict::SlZob& sl = fkdict::SlZob::instance();
        // Earlier years come first, and each pass clears and loads the balancing object for its
        // own group.
        for (const bool biezace : {false, true}) {
            naglowek.setBiezace(biezace);
            naleznosci.clear();
            naleznosci.open(naglowek);
            naleznosci.loadZal(wszystkie);
            // Taken once per group; used in place of the single due's interest when the minimum
            // applies to the total.
            const core::Currency naKoncie = naleznosci.getOdsZKonta();
            for (const auto& [klucz, pozycja] : naleznosci) {
                // A due of 10 March appears from 11 March on, its first day of interest. Dues
                // whose status is not N are left out.
                const core::TDateTime start = klucz.getDataWyk() + 1;
                if (klucz.getStatus() != "N" || start > dzis)
                    continue;
                // Dues stored without their liability entry are named by their liability.
                const int zob = klucz.getIdZobowW() > 0 ? klucz.getIdZobowW() : pozycja.getIdZobow();
                // Interest up to and including the minimum is dropped: with a minimum of 5, an
                // amount of 5 becomes 0 and 5.01 stays.
                const core::Currency minimum = sl.getOdsetkiOd(zob);
                core::Currency f = pozycja.getOds(*kalkOds_, wszystkie, start, dzis, 0);
                // The minimum per due, or with "Pomijanie odsetek" on the account's total.
                if (pomijanie ? naKoncie <= minimum : f <= minimum)
                    f = core::Currency();
                // Rounding comes after the comparison, so the unrounded interest decides whether
                // it is dropped.
                f = varia::roundTo(f, sl.getZaokr(zob));
                z.Append();
                // The due is represented by its lowest posting id. If the account's arrears do not
                // hold that posting, the row is added without posting details, ID_KSG among them.
                const int idKsg = pozycja.getMinIdKsg(wszystkie);
                if (auto e = m_Konto->m_Zaleglosc.ZnajdzKsg(idKsg); e != m_Konto->m_Zaleglosc.end()) {
                    const konta::TKsiegowanie& p = e->second;
                    z.FieldByName("ID_KSG").SetAsInteger(p.getIdKsg());
                    z.FieldByName("ID_KONTA_K").SetAsInteger(p.getIdKK().getId2());
                    z.FieldByName("ID_KONTA_W").SetAsInteger(currentAccount());
                    z.FieldByName("ID_SYSTEMU").SetAsInteger(currentSystem());
                    z.FieldByName("ROK").SetAsInteger(p.GetRok());
                    z.FieldByName("TYP").SetAsString(std::string(1, p.getTyp()));
                    z.FieldByName("DATA_KSG").SetAsDateTime(p.GetDataKsg());
                    z.FieldByName("BIEZACE").SetAsString(p.getBiezace() ? "T" : "N");
                    z.FieldByName("STATUS").SetAsString(p.getStatus());
                    z.FieldByName("NOTES").SetAsString(p.GetUwagi());
                }
                // The column holds the first day of interest and not the due date itself;
                // bbKsgOdsClick relies on that.
                z.FieldByName("DATA_WYK").SetAsDateTime(start);
                z.FieldByName("Rata").SetAsInteger(klucz.getRata());
                z.FieldByName("KWOTA").SetAsCurrency(pozycja.getKwota());
                z.FieldByName("ODSETKI").SetAsCurrency(f);
                // The costs belong to the account and repeat on each row, so the row total below
                // leaves them out.
                z.FieldByName("KOSZTY").SetAsCurrency(koszty);
                z.FieldByName("RAZEM_NAL").SetAsCurrency(pozycja.getKwota() + f);
                z.FieldByName("ID_ZOBOW").SetAsInteger(zob);
                z.FieldByName("NAZ_ZOBOW").SetAsString(sl.getShortName(zob, " "));
                z.Post();
            }
        }
        z.First();
    } catch (const std::exception& e) {
        z.EnableControls();
        throw mng::VKEDefault(ksiegujSzczegoly(e) + "\r\tvoid TFKsieguj::fillZal()",
                              ksiegujSzczegoly(e) + "\r\tvoid TFKsieguj::fillZal()", kZrodlo, "TFKsieguj::fillZal",
                              __LINE__);
    }
    z.EnableControls();
}

void TFKsieguj::rgWybZalClick(ui::Component*)
{
    data::ClientDataSet& z = zal();
    std::string granica = "'";
    granica += core::DateToStr(core::EncodeDate(PROK, 1, 1));
    granica += "'";
    // Choice 1 shows rows dated before the booking year and 2 those from its first day on;
    // otherwise the condition is one that holds for each row.
    switch (rgWybZal->ItemIndex()) {
    case 1: z.SetFilter("DATA_WYK < " + granica); break;
    case 2: z.SetFilter("DATA_WYK >= " + granica); break;
    default: z.SetFilter("1>0"); break;
    }
    z.SetFiltered(true);
}

void TFKsieguj::bbKsgOdsClick(ui::Component*)
{
    data::ClientDataSet& z = zal();
    if (!z.Active() || z.IsEmpty()) {
        mng::messageBox("Nie ma zaległości do pokrycia!", "BŁĄD", kBoxStop);
        return;
    }
    // Dues of a joint account that name no single liability cannot be covered by this command.
    if (ksiegujInt(z, "ID_ZOBOW") == 0) {
        mng::messageBox("Funkcja niedostępna dla zaległości z ŁZP!", "BŁĄD", kBoxStop);
        return;
    }
    KsgOdsDane d;
    d.status = "N";
    d.dataKsg = d.dataWyk = biezacaData();
    // Taken as it is, because fillZal has already moved this date to the first day of interest.
    d.odsetkiOd = z.FieldByName("DATA_WYK").AsDateTime();
    d.naleznosc = z.FieldByName("KWOTA").AsCurrency().abs();
    // The reminder costs are both shown as due and set to be booked.
    d.nalKoszty = d.kosztyDoKsiegowania = kosztyUpomnien();
    d.nalOdsetki = d.kwotaOdsetek = z.FieldByName("ODSETKI").AsCurrency();
    // Arrears of 100 with interest of 3 and costs of 10 propose a payment of 113.
    d.kwotaWplaty = z.FieldByName("KWOTA").AsCurrency() + z.FieldByName("ODSETKI").AsCurrency() + d.nalKoszty;
    d.forma = ksiegujTekst(ksieg(), "FORMA");
    d.kontrKsg = ksiegujInt(z, "ID_KSG");
    d.konto = konta::TIdKW(currentSystem(), currentAccount());
    d.pozostalo = m_Konto->m_Naleznosci.Suma();
    d.zZaleglosci = true;
    d.sprawdz = [this, k = d.kontrKsg](mng::TransactionDB& t) { sprawdzKontrKsg(t, k); };
    // Only result 1 reads the account and the arrears again; in either case the window then
    // returns to number entry.
    if (ksiegujUslugi().ksiegujOdsetki(d, z) == 1) {
        UstalStanKonta();
        btZalClick(btZal);
    }
    NoweKonto();
}

void TFKsieguj::m_StornoKsgTMIClick(ui::Component*)
{
    data::ClientDataSet& c = caleKsieg();
    if (!c.Active() || c.IsEmpty())
        return;
    const char typ = ksiegujLitera(c, "TYP");
    // The first rule that applies gives the message: balances, then charges and write-offs marked
    // A, which come from a document, then postings in a closed period.
    const char* odmowa = nullptr;
    if (typ == 'S')
        odmowa = "Nie można stornować salda";
    else if ((typ == 'P' || typ == 'O') && ksiegujTekst(c, "OB_WYM") == "A")
        odmowa = "Nie można stornować przypisów zobowiązania!\nNależy wystornować dokument będący podstawą naliczenia "
                 "tego przypisu.";
    else if (!obmng::OkresMng::instance().czyOtwarty(mng::SysID(ksiegujInt(c, "ID_SYSTEMU")),
                                               c.FieldByName("DATA_KSG").AsDateTime()))
        odmowa = "Nie można stornować księgowań z zamkniętego okresu sprawozdawczego!";
    if (odmowa) {
        mng::messageBox(odmowa, "NIEDOZWOLONA OPERACJA", kBoxWarning);
        return;
    }
    // A posting already cancelled is left alone without a message.
    if (ksiegujTekst(c, "STATUS") == "S") {
        if (gKsg->CanFocus())
            gKsg->SetFocus();
        return;
    }
    const std::string pytanie = "Czy chcesz wystornować następujące księgowanie?\n" + ksiegujTekst(c, "NAZTYP") +
                                "\nData księgowania: " + core::DateToStr(c.FieldByName("DATA_KSG").AsDateTime()) +
                                "\nRata: " + core::IntToStr(ksiegujInt(c, "RATA")) + "\nKwota księgowania: " +
                                core::CurrToStrF(c.FieldByName("KWOTA").AsCurrency(), core::FloatFormat::Currency, 2);
    // Two confirmations are needed; the second question is asked only after a yes to the first.
    if (mng::messageBox(pytanie, "Ostrzeżenie", kBoxQuestionYesNo) != kIdYes ||
        mng::messageBox("PROSZĘ  POTWIERDZIĆ POLECENIE WYSTORNOWANIA TEGO KSIĘGOWANIA\n      TAK - stornuje; NIE - "
                        "anuluje",
                        "Ostrzeżenie", kBoxQuestionYesNo) != kIdYes) {
        if (gKsg->CanFocus())
            gKsg->SetFocus();
        return;
    }
    // Kept because the list is read again below and the cursor has to return to this posting.
    const int id = ksiegujInt(c, "ID_KSG");
    if (c.State() == data::DataSetState::dsBrowse)
        c.Edit();
    // The row is marked and not deleted, so it stays in the list and its number is not lost.
    c.FieldByName("STATUS").SetAsString("S");
    c.Post();
    // The storno and its change-log row are committed together.
    bool zapisane = false;
    try {
        zapisane = zastosujRazem(dataModule(), c, [&](mng::TransactionDB& t) { LogKsg(t); });
    } catch (const std::exception& e) {
        c.CancelUpdates();
        (void)e;
        mng::Manager::getInstance().handleException(true);
        return;
    }
    // A refusal without an exception: its first message is shown and the mark is taken back, as in
    // the handler above.
    if (!zapisane) {
        const auto& bledy = c.LastApplyErrors();
        mng::showError(bledy.empty() ? std::string("Błąd podczas utrwalania zmian w bazie danych") : bledy.front(),
                       "BŁĄD");
        c.CancelUpdates();
        return;
    }
    // The pending entry row is cancelled before the account is read again without the storno.
    if (ksieg().State() == data::DataSetState::dsInsert)
        ksieg().Cancel();
    UstalStanKonta();
    SortujKsg("order by KK.BIEZACE,KK.TYP,KK.RATA,KK.DATA_KSG,KK.DATA_WYK");
    c.Locate("ID_KSG", core::Variant(id));
    if (gKsg->CanFocus())
        gKsg->SetFocus();
}

// --- commands: edit, re-booking, function keys ---------------------------------------------

void TFKsieguj::EdytujWierszKsg(const std::function<int()>& dialog, bool edytujNajpierw,
                                const std::function<bool()>& zastosuj)
{
    data::ClientDataSet& c = caleKsieg();
    // The id survives the reload below; 0 means that there was no row to come back to.
    const int id = c.Active() && !c.IsEmpty() ? ksiegujInt(c, "ID_KSG") : 0;
    // For dialogs that write into the current row, which therefore has to be in edit state before
    // they open.
    if (edytujNajpierw && c.Active() && !c.IsEmpty() && c.State() == data::DataSetState::dsBrowse)
        c.Edit();
    if (dialog() == ui::mrOk) {
        // The entry row is dropped before the changes are applied; NoweKsieg starts a new one
        // below.
        if (ksieg().State() == data::DataSetState::dsInsert)
            ksieg().Cancel();
        if (zastosuj) {
            zastosuj();
        } else {
            // Without a function of its own, a command has its row posted and applied here.
            if (ksiegujEdytowany(c))
                c.Post();
            // A refusal is shown by the data module's update-error handler.
            if (c.ApplyUpdates(0) > 0)
                c.CancelUpdates();
        }
    } else {
        // Both the open edit and rows already posted but not applied are taken back.
        if (ksiegujEdytowany(c))
            c.Cancel();
        c.CancelUpdates();
    }
    // The grid stays disabled during the reload, which happens after a cancelled dialog too.
    gKsg->SetEnabled(false);
    UstalStanKonta();
    NoweKsieg();
    SortujKsg("order by KK.BIEZACE,KK.TYP,KK.RATA,KK.DATA_KSG,KK.DATA_WYK");
    if (id != 0)
        c.Locate("ID_KSG", core::Variant(id));
    gKsg->SetEnabled(true);
    if (gKsg->CanFocus())
        gKsg->SetFocus();
}

void TFKsieguj::Przeksieguj(std::unique_ptr<OknoPrzeksiegowania> okno)
{
    bool zapisane = false;
    // A window that could not be created counts as cancelled and leads to the same clean-up and
    // reload.
    EdytujWierszKsg([&] { return okno ? okno->pokaz() : 0; }, false, [&] {
        data::ClientDataSet& c = caleKsieg();
        if (ksiegujEdytowany(c))
            c.Post();
        // The rows, their register notes and their change-log row in one transaction; a
        // refusal is shown by the data module's update-error handler.
        if (!zastosujRazem(dataModule(), c, [&](mng::TransactionDB& t) { okno->wTransakcji(t); })) {
            c.CancelUpdates();
            return false;
        }
        zapisane = true;
        // The rows stand: now the ids are confirmed and the postings handed over.
        okno->poZapisie();
        return true;
    });
    // Whatever kept the rows from being stored, a cancel or a refusal, the window gives up what it
    // had prepared.
    if (okno && !zapisane)
        okno->odrzuc();
}

void TFKsieguj::m_EdKsgTMIClick(ui::Component*)
{
    data::ClientDataSet& c = caleKsieg();
    if (!c.Active() || c.IsEmpty())
        return;
    // The dialog works on the data module of this window and so edits the very row selected in the
    // grid.
    T_FEdKsg edycja(&dataModule());
    // The assessment-account chooser becomes the sub-account chooser of this account.
    UstawListeKont(edycja, true);
    kontoZmienione();
    // The dialog borrows the account; the pointer is taken back once the dialog and the reload are
    // over.
    edycja.setKonto(m_Konto.get());
    edycja.setSysId(currentSystem());
    EdytujWierszKsg([&] { return edycja.ShowModal(); }, true, [&] { return edycja.zastosujZmiany(); });
    edycja.setKonto(nullptr);
}

void TFKsieguj::gKsgKeyPress(ui::Component*, char32_t& key)
{
    // Enter works as the edit command only while its menu item is visible, so hiding the item also
    // blocks the key.
    if (key == U'\r' && m_EdKsgTMI->Visible()) {
        key = 0;
        m_EdKsgTMIClick(gKsg);
    }
}

void TFKsieguj::m_RozKsgZobTMIClick(ui::Component*)
{
    // Moving amounts between taxes needs at least two sub-accounts.
    if (subAccounts().size() <= 1) {
        mng::messageBox("To konto obsługuje tylko jedno zobowiązanie!\nFunkcja jest niedostępna.", "BŁĄD", kBoxStop);
        return;
    }
    data::ClientDataSet& c = caleKsieg();
    RozKsgZobDane d;
    d.data = biezacaData();
    // With no posting selected, the current year is assumed.
    d.biezace = !(c.Active() && !c.IsEmpty()) || ksiegujTekst(c, "BIEZACE") == "T";
    // Sub-accounts of other liabilities are ignored; a tax that is not found keeps the default of
    // its field.
    for (const konta::TIdKK& kk : subAccounts()) {
        switch (kk.getId1()) {
        case 14: d.kontoK14 = kk.getId2(); break;
        case 15: d.kontoK15 = kk.getId2(); break;
        case 16: d.kontoK16 = kk.getId2(); break;
        default: break;
        }
    }
    kontoZmienione();
    // Lent for the duration of the call chain; the window's account stays the owner.
    d.konto = m_Konto.get();
    Przeksieguj(ksiegujUslugi().rozksiegujZobowiazania(d, dataModule()));
}

void TFKsieguj::bbKalkClick(ui::Component*)
{
    data::ClientDataSet& ks = ksieg();
    // The start date when there are no arrears: the day after the entry row's date, or the
    // window's date.
    core::TDateTime od =
        ks.Active() && !ks.FieldByName("DATA_WYK").IsNull() ? ks.FieldByName("DATA_WYK").AsDateTime() + 1 : biezacaData();
    // The account's arrears on the window's date, from the day after the oldest of their dues.
    core::Currency zaleglosc;
    core::TDateTime najstarsza = 0;
    for (const auto& [klucz, k] : m_Konto->m_Zaleglosc) {
        // Dues without a date and those of the window's day or later are not arrears yet.
        if (k.GetDataWyk() <= 0 || k.GetDataWyk() >= biezacaData())
            continue;
        zaleglosc += k.GetKwota().abs();
        if (najstarsza == 0 || k.GetDataWyk() < najstarsza)
            najstarsza = k.GetDataWyk();
    }
    // With 100 due on 15 March and 50 due on 15 May, 1 June gives 150 counted from 16 March.
    if (zaleglosc > core::Currency())
        od = najstarsza + 1;
    ksiegujUslugi().kalkulator(zaleglosc, od, biezacaData());
    if (ostatnia_ && ostatnia_->CanFocus())
        ostatnia_->SetFocus();
}

void TFKsieguj::bbNotesClick(ui::Component*)
{
    T_NotesForm notes;
    notes.m_Notes->SetText(ksiegujTekst(*dataModule().getQuKonta(), "UWAGI_KSG"));
    if (notes.ShowModal() == ui::mrOk) {
        // The note is written in a transaction of this query, separate from the module's reads,
        // and rolled back if it fails.
        mng::QueryDB q;
        q.setSQL("UPDATE VK_KONTA_W SET UWAGI_KSG = :UWAGI_KSG WHERE ID_SYSTEMU = :ID AND ID_KONTA_W = :ID_KONTA");
        q.paramByName("UWAGI_KSG").SetAsString(notes.m_Notes->Text());
        q.paramByName("ID").SetAsInteger(currentSystem());
        q.paramByName("ID_KONTA").SetAsInteger(currentAccount());
        if (!q.inTransaction())
            q.startTransaction();
        try {
            q.execute();
            q.commit();
        } catch (...) {
            q.rollback();
            throw;
        }
        // Reads the account row again, so that reopening the notes shows the stored text.
        OpenDataSets();
        NoweKsieg();
    }
    // Runs even after a cancel; the button's handler brings the view back to its usual state.
    if (biezacyWidok_ && biezacyWidok_->OnClick)
        biezacyWidok_->OnClick(biezacyWidok_);
}

void TFKsieguj::m_WymiarSBClick(ui::Component*)
{
    swm::Wymiar wymiar{mng::SysID(currentSystem())};
    // Opened for the same system and account, and closed as soon as the display returns.
    wymiar.open(mng::EntityID(mng::SysID(currentSystem()), currentAccount()));
    wymiar.display();
    wymiar.close();
}

void TFKsieguj::m_EdKWSBClick(ui::Component*)
{
    {
        // The inner block ends the editor before the links it may have changed are read again.
        SzukajKWCtrl edytor;
        edytor.execute(konta::TIdKW(currentSystem(), currentAccount()));
    }
    // Links may have been added or removed, so the chooser, the datasets and the entry row are all
    // set up anew.
    konta::KK4KW(konta::TIdKW(currentSystem(), currentAccount()), subAccounts());
    UstawWyborKK();
    OpenDataSets();
    NoweKsieg();
}

void TFKsieguj::FormKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    struct Klawisz {
        int kod;
        ui::Button* przycisk;
    };
    const Klawisz klawisze[] = {{ui::VK_F2, btRaty},    {ui::VK_F3, btKsg},       {ui::VK_F4, btZal},
                                {ui::VK_F5, btUpom},    {ui::VK_F6, bbNotes},     {ui::VK_F7, bbKalk},
                                {ui::VK_F8, bbRefresh}, {ui::VK_F9, m_WymiarSB}, {ui::VK_F10, m_EdKWSB}};
    for (const Klawisz& k : klawisze)
        if (k.kod == key) {
            // The key is used up even when its button is disabled, so it triggers nothing else.
            key = 0;
            if (k.przycisk->Enabled() && k.przycisk->OnClick)
                k.przycisk->OnClick(k.przycisk);
            return;
        }
}

// --- menus -----------------------------------------------------------------------------------

void TFKsieguj::PokazMenu(ui::Button* przycisk, ui::PopupMenu* menu)
{
    // Adds up the positions of the button and its parents. A button 50 wide at left 10, in a panel
    // at 100 and a window at 200, opens its menu at 51 + 10 + 100 + 200 = 361.
    int x = przycisk->Width() + 1, y = 1;
    for (const ui::Control* c = przycisk; c; c = c->Parent()) {
        x += c->Left();
        y += c->Top();
    }
    menu->Popup(x, y);
}

void TFKsieguj::m_OpRatyBTClick(ui::Component*) { PokazMenu(m_OpRatyBT, m_OpRatyPM); }
void TFKsieguj::m_OpKsgBTClick(ui::Component*) { PokazMenu(m_OpKsgBT, m_OpKsgPM); }
void TFKsieguj::m_OpZalBTClick(ui::Component*) { PokazMenu(m_OpZalBT, m_OpZalPM); }
void TFKsieguj::m_OpUpBTClick(ui::Component*) { PokazMenu(m_OpUpBT, m_OpUpPM); }

konta::TKsiegowanie TFKsieguj::naglowek(bool biezace)
{
    // A copy of the entry row: choosing the group of years here does not alter the row itself.
    konta::TKsiegowanie k(ksieg());
    k.setBiezace(biezace);
    return k;
}

void TFKsieguj::poDialogu(int wynik, bool odswiez)
{
    // Only result 1 is taken as a change on the account; after any other the entry row stays as it
    // was.
    if (odswiez && wynik == 1) {
        UstalStanKonta();
        NoweKsieg();
    }
    // The combo returns to the remembered type, which a reload may have disturbed.
    if (const char t = CustomPars::instance().getTyp())
        cbTyp->SetKeyValue(core::Variant(std::string(1, t)));
    if (cbTyp->CanFocus())
        cbTyp->SetFocus();
}

void TFKsieguj::m_PrintLastKwitTMIClick(ui::Component*) { ksiegujUslugi().drukujOstatnieKwity(); }

void TFKsieguj::DrukujKarteKonta(const std::string& tytul, unsigned sekcje)
{
    WydrSerCtrl karta;
    // The sections are bits: 1 for instalments, 2 for postings and 4 for arrears, so they can be
    // combined.
    karta.setSections(sekcje);
    WydrSerHD h;
    h.setIdKW(konta::TIdKW(currentSystem(), currentAccount()));
    h.setData(biezacaData());
    h.setTytul(tytul);
    h.setRok(static_cast<std::uint16_t>(PROK));
    karta.setHeader(h);
    // A separate list of owners for the card leaves the one shown in the window untouched.
    konta::OsobyDS osoby;
    osoby.open(konta::TIdKW(currentSystem(), currentAccount()), "GIP");
    karta.setOwners(*osoby.getDataSet());
    // The card is given the window's own account, hence the notice before it.
    kontoZmienione();
    karta.setKonto(*m_Konto);
    // The lists not opened in their views yet are read for the card now.
    if ((sekcje & wsKsiegowania) && !caleKsieg().Active())
        SortujKsg("order by KK.BIEZACE,KK.TYP,KK.RATA,KK.DATA_KSG,KK.DATA_WYK");
    if ((sekcje & wsZaleglosci) && !zal().Active())
        fillZal();
    karta.setPostings(&caleKsieg());
    karta.setArrears(&zal());
    karta.print();
}

void TFKsieguj::m_PrintRatyTMIClick(ui::Component*) { DrukujKarteKonta("Wykaz rat", 1); }
void TFKsieguj::m_PrintKsgTMIClick(ui::Component*) { DrukujKarteKonta("Wykaz księgowań", 2); }
void TFKsieguj::m_PrintZalTMIClick(ui::Component*) { DrukujKarteKonta("Wykaz zaległości", 4); }

void TFKsieguj::runWizardWpl(bool biezace)
{
    try {
        // The copy is made first, so the wizard works on the entry as it stood when the command
        // was chosen.
        const konta::TKsiegowanie k = naglowek(biezace);
        data::DataSet* forma = ksiegujForma(ksiegujTekst(ksieg(), "FORMA"));
        const std::string nazwa = forma ? ksiegujTekst(*forma, "NAZWA") : "";
        poDialogu(ksiegujUslugi().wizardWplat(k, nazwa));
    } catch (const std::exception& e) {
        const std::string t = ksiegujSzczegoly(e) + "\rvoid __fastcall runWizardWpl(const bool _Biezace)";
        throw mng::VKEDefault(t, t, kZrodlo, "TFKsieguj::runWizardWpl", __LINE__);
    }
}

void TFKsieguj::m_WizardSplNalBiezTMIClick(ui::Component*)
{
    try {
        // The flag picks the current year; its twin below runs the same wizard for earlier years.
        // Each layer adds its name to the error text.
        runWizardWpl(true);
    } catch (const std::exception& e) {
        const std::string t =
            ksiegujSzczegoly(e) + "\rvoid __fastcall TFKsieguj::m_WizardSplNalBiezTMIClick(TObject *Sender)";
        throw mng::VKEDefault(t, t, kZrodlo, "TFKsieguj::m_WizardSplNalBiezTMIClick", __LINE__);
    }
}

void TFKsieguj::m_WizardSplNalZalTMIClick(ui::Component*)
{
    try {
        runWizardWpl(false);
    } catch (const std::exception& e) {
        const std::string t =
            ksiegujSzczegoly(e) + "\rvoid __fastcall TFKsieguj::m_WizardSplNalZalTMIClick(TObject *Sender)";
        throw mng::VKEDefault(t, t, kZrodlo, "TFKsieguj::m_WizardSplNalZalTMIClick", __LINE__);
    }
}

// In this group of commands true stands for the current year and false for earlier ones, and
// poDialogu reloads the account only after result 1.
void TFKsieguj::m_RozNalTMIClick(ui::Component*) { poDialogu(ksiegujUslugi().rozksiegujNaRaty(naglowek(true))); }
void TFKsieguj::m_RozZalTMIClick(ui::Component*) { poDialogu(ksiegujUslugi().rozksiegujNaRaty(naglowek(false))); }
void TFKsieguj::m_OdpUmNalTMIClick(ui::Component*) { poDialogu(ksiegujUslugi().odpisUmorzenie(naglowek(true))); }
void TFKsieguj::m_OdpUmZalTMIClick(ui::Component*) { poDialogu(ksiegujUslugi().odpisUmorzenie(naglowek(false))); }
void TFKsieguj::m_UOdrNalTMIClick(ui::Component*) { poDialogu(ksiegujUslugi().odroczenie(naglowek(true))); }
void TFKsieguj::m_OdrZalTMIClick(ui::Component*) { poDialogu(ksiegujUslugi().odroczenie(naglowek(false))); }
// The transfer slips change nothing on the account.
void TFKsieguj::m_PrzelPrintTMIClick(ui::Component*) { ksiegujUslugi().przelewy(naglowek(true)); }
void TFKsieguj::m_PrintPrzelTMIClick(ui::Component*) { ksiegujUslugi().przelewy(naglowek(false)); }

void TFKsieguj::m_RozKsgZalBiezClick(ui::Component*)
{
    data::ClientDataSet& c = caleKsieg();
    if (!c.Active() || c.IsEmpty())
        return;
    const char typ = ksiegujLitera(c, "TYP");
    // Charges, write-offs, refunds and the other letters listed are refused; a row without a type
    // letter passes.
    if (typ && std::string("POMZDK").find(typ) != std::string::npos) {
        mng::messageBox("Rozksięgować można tylko wpłatę!", "BŁĄD", 32);
        return;
    }
    PrzeksiegowanieDane d;
    d.dataKsg = biezacaData();
    d.nadplata = m_Konto->m_Nadplata.Suma();
    d.laczne = czyLaczne(biezacaData());
    // True for a posting of earlier years, which tells the re-booking that it starts from the
    // balance.
    d.saldo = ksiegujTekst(c, "BIEZACE") != "T";
    Przeksieguj(ksiegujUslugi().przeksiegowanie(d, dataModule()));
}

void TFKsieguj::m_DziennikTMIClick(ui::Component*) { pokazZmianyKsiegowan(currentAccount()); }

void TFKsieguj::m_EdUpomTMIClick(ui::Component*)
{
    data::DataSet* upom = dsUpom.GetDataSet();
    if (!upom || !upom->Active() || upom->IsEmpty()) {
        mng::messageBox("Brak upomnienia do edycji", "OSTRZEŻENIE", kBoxWarning);
        return;
    }
    try {
        ksiegujUslugi().edytujUpomnienie(dataModule());
    } catch (...) {
        // The costs are totalled again after a failure too, as reminders may have changed before
        // it; the error then goes on.
        Data4Ksg::SumatorKosztow::instance().oblicz(PROK, konta::TIdKW(currentSystem(), currentAccount()));
        throw;
    }
    Data4Ksg::SumatorKosztow::instance().oblicz(PROK, konta::TIdKW(currentSystem(), currentAccount()));
}

void TFKsieguj::m_EdTytTMIClick(ui::Component*)
{
    listaTyt_->edit();
    // Editing may change the number of active titles, so the marker in the header is refreshed.
    ZnacznikTytulu();
}

void TFKsieguj::m_PrintNewTytTMIClick(ui::Component*)
{
    // The right is tested again here, although PokazTytuly already hides the command from those
    // without it.
    if (!mng::Manager::getInstance().hasSystemRight(mng::SysID(kKsiegSystem), "OBUPT"))
        return;
    if (currentAccount() <= 0)
        return;
    ksiegujUslugi().nowyTytul(konta::TIdKW(currentSystem(), currentAccount()), PROK);
    // The stored title, and the account's reminders it took over.
    OtworzTytuly();
}

void TFKsieguj::ZnacznikTytulu()
{
    // The marker depends only on whether an active title exists, not on how many there are.
    ed3Tyt->SetText(TytulMan::instance().countActive(konta::TIdKW(currentSystem(), currentAccount())) ? "TYTUŁ" : "");
}

void TFKsieguj::rgUpTytClick(ui::Component*)
{
    // Index 1 shows the titles; anything else, including no selection, shows the reminders.
    if (rgUpTyt->ItemIndex() == 1)
        OtworzTytuly();
    else
        OtworzUpomnienia();
}

void TFKsieguj::OtworzUpomnienia()
{
    data::ClientDataSet* upom = dataModule().getCdUpom();
    mng::QueryDB* q = dataModule().getUpomQuery();
    // The text is built before the opening, so the message can name the account even when the
    // first step fails.
    std::string diag = "NIEUDANA PRÓBA OTWARCIA LISTY UPOMNIEŃ!\nKonto nr: " + core::IntToStr(currentSystem()) + "-" +
                       core::IntToStr(currentAccount()) + "\nZapytanie: " + kUpomSQL + "\n";
    try {
        if (upom->Active())
            upom->Close();
        // Without a separate query the dataset is opened on its own.
        if (q) {
            q->paramByName("ID").SetAsInteger(currentSystem());
            q->paramByName("ID_KONTA").SetAsInteger(currentAccount());
            ksiegujOtworz(*q, *upom);
        } else {
            upom->Open();
        }
        kyutils::TMyIni ini;
        // The owner column makes sense only when each co-owner gets a reminder of their own, which
        // is a setting.
        if (ui::Column* osoba = gUpom->FindColumn("OSOBA"))
            osoba->Visible = ini.readBool("UPOMNIENIA", "Oddzielne upomnienie dla każdego wpółwłaściciela", false);
        gUpom->ColumnsChanged();
    } catch (const std::exception& e) {
        diag += "Zapytanie po otwarciu: " + std::string(kUpomSQL) + "\nParametry po otwarciu: " +
                (q ? q->paramByName("ID").AsString() : std::string()) + "\n" +
                (q ? q->paramByName("ID_KONTA").AsString() : std::string()) + "\nKomunikat błędu: " +
                ksiegujSzczegoly(e);
        mng::Manager::getInstance().handleExceptionEx(diag, "BŁĄD WEWNĘTRZNY SYSTEMU", true);
    }
    // Reached after a failed opening as well, so the grids still switch to the chosen list.
    PokazTytuly(false);
}

void TFKsieguj::OtworzTytuly()
{
    std::string diag = "NIEUDANA PRÓBA OTWARCIA LISTY TYTUŁÓW!\nKonto nr: " + core::IntToStr(currentSystem()) + "-" +
                       core::IntToStr(currentAccount()) + "\nZapytanie: tytuły wykonawcze konta\n";
    try {
        // Closed first, since the list may still hold the titles of another account.
        listaTyt_->close();
        listaTyt_->open(konta::TIdKW(currentSystem(), currentAccount()));
    } catch (const std::exception& e) {
        diag += "Komunikat błędu: " + ksiegujSzczegoly(e);
        mng::Manager::getInstance().handleExceptionEx(diag, "BŁĄD WEWNĘTRZNY SYSTEMU", true);
    }
    PokazTytuly(true);
    ZnacznikTytulu();
}

void TFKsieguj::PokazTytuly(bool tytuly)
{
    // The two grids take turns in the same view, so exactly one is visible.
    gUpom->SetVisible(!tytuly);
    m_PrintOldUpomTMI->SetVisible(!tytuly);
    gTyt->SetVisible(tytuly);
    // The titles' command issues a new title, under the titles' right.
    const bool wystawia = tytuly && mng::Manager::getInstance().hasSystemRight(mng::SysID(kKsiegSystem), "OBUPT");
    m_PrintNewTytTMI->SetVisible(wystawia);
    // Over the titles the menu button would have nothing to offer without the right, so it
    // disappears.
    m_OpUpBT->SetVisible(!tytuly || wystawia);
}

void TFKsieguj::LogKsg() { ::zapiszDoLogu(::ObLogDelKsg(&caleKsieg())); }

// Writes the log row within the caller's transaction, so storno and log are kept or lost together.
// It reads the current row of the full list, which must still be the cancelled posting.
void TFKsieguj::LogKsg(mng::TransactionDB& transakcja)
{
    ::zapiszDoLogu(::ObLogDelKsg(&caleKsieg()), transakcja);
}

void TFKsieguj::gKsgDraw(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column, unsigned state)
{
    data::ClientDataSet& c = caleKsieg();
    ui::Canvas& cv = gKsg->GetCanvas();
    const std::string status = ksiegujTekst(c, "STATUS");
    // A selected row gets lighter text colours, which stay readable on the navy background set
    // below.
    const bool zaznaczony = (state & ui::gdSelected) != 0;
    ui::Font f = cv.Font;
    if (status == "N")
        f.Color = zaznaczony ? ui::clYellow : ui::clBlack;
    else if (status == "O")
        f.Color = zaznaczony ? ui::clLime : ui::RGB(0, 96, 0);
    else
        f.Color = zaznaczony ? ui::RGB(255, 64, 64) : ui::clRed;
    if (zaznaczony)
        cv.Brush.Color = ui::clNavy;
    // Bold marks postings tied to an assessment document, the ones whose charges and write-offs
    // cannot be cancelled here.
    f.Bold = ksiegujTekst(c, "OB_WYM") == "A";
    cv.Font = f;
    // Default drawing comes last, because it uses the font and brush prepared above.
    gKsg->DefaultDrawColumnCell(rect, dataCol, column, state);
}

// The reminders grid by the first letter of the reminder's status.
void TFKsieguj::gUpomDraw(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column, unsigned state)
{
    ui::Canvas& cv = gUpom->GetCanvas();
    data::DataSet* upom = dsUpom.GetDataSet();
    const std::string status = upom ? ksiegujTekst(*upom, "STATUS") : std::string();
    const char litera = status.empty() ? ' ' : status[0];
    const bool zaznaczony = (state & ui::gdSelected) != 0;
    ui::Font f = cv.Font;
    // An unknown or missing status keeps the canvas font and brush as they are.
    switch (litera) {
    case 'A':
    case 'Z':
        f.Color = zaznaczony ? ui::clRed : ui::RGB(0, 96, 0);
        break;
    case 'D':
    case 'K':
    case 'W':
        f.Color = zaznaczony ? ui::clLime : ui::RGB(0, 96, 0);
        f.Bold = true;
        break;
    case 'O':
    case 'P':
    case 'T':
        f.Color = zaznaczony ? ui::clWindow : ui::clWindowText;
        // Status T is bold; O and P keep the weight the canvas already had.
        f.Bold = f.Bold || litera == 'T';
        break;
    case 'R':
        f.Color = zaznaczony ? ui::clWindow : ui::clWindowText;
        // Status R has a background of its own, selected or not, and is therefore excluded from
        // the navy selection below.
        cv.Brush.Color = zaznaczony ? ui::RGB(126, 58, 65) : ui::RGB(227, 193, 193);
        break;
    default:
        break;
    }
    // Only the letters handled above get the navy background; a selected row of unknown status is
    // left to the grid.
    if (zaznaczony && litera != 'R' && std::string("AZDKWOPT").find(litera) != std::string::npos)
        cv.Brush.Color = ui::clNavy;
    cv.Font = f;
    gUpom->DefaultDrawColumnCell(rect, dataCol, column, state);
}

}  // namespace obgui
