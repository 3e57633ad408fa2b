#include "swm/forms/TSWMDisplayKontoLE.h"

#include "NOMARIS/PlatformNM.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"

VELMORA_FORM(TSWMDisplayKontoLE);
VELMORA_FORM(TSWMFrmListaRatLE);
VELMORA_FORM(TSWMFrmListaAnkLE);

namespace swm {

namespace {

const char* const kLeMoney = "###,###,##0.00";

// The first character of a column's text as the table's text; an empty value as stored.
bool leFirstCharText(const data::ClientDataSet& ds, const char* field, std::initializer_list<std::pair<char, const char*>> texts,
                     std::string& text) {
    const std::string v = ds.FieldByName(field).AsString();
    if (v.empty()) return false;
    text.clear();
    for (const auto& [c, t] : texts)
        if (v[0] == c) text = t;
    return true;
}

}  // namespace

// --- instalments -----------------------------------------------------------------------------

TSWMFrmListaRatLE::TSWMFrmListaRatLE(ui::Component* owner) : TSWMFrmListaRat(owner), konto_(mng::SysID(18)) {
    dbgData->ClearColumns();
    ui::FormBinder b;
    b.member(edYear, "edYear").handler("edYearKeyPress", this, &TSWMFrmListaRatLE::edYearKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaRatLE, b);
    dbgData->ColumnsChanged();
    edYear->SetText(core::IntToStr(core::YearOf(core::Now())));
}

void TSWMFrmListaRatLE::setKontoID(const KontoID& konto) {
    konto_ = konto;
    reload();
}

void TSWMFrmListaRatLE::reload() {
    close();
    const int rok = core::StrToInt(core::Trim(edYear->Text()));
    open(TSWMDisplayKonto::bindParams(
        "select rat.*, dok.NUMER_DOK from LE_RATY rat left outer join KX_SP_DOK dok on (dok.ID_DOK = rat.DOK_IDENT) "
        "where rat.ID_SYSTEMU = :ID_SYSTEMU and rat.ID_KONTA_W = :ID_KONTA_W and rat.ROK = " +
            core::IntToStr(rok) + " and rat.ARCHIWUM = 'N' order by rat.NR_RATY, rat.TERMIN_PL",
        konto_));
}

void TSWMFrmListaRatLE::edYearKeyPress(ui::Component*, char32_t& key) {
    if (key != 13) return;
    key = 0;
    reload();
    edYear->SelectAll();
}

bool TSWMFrmListaRatLE::getCalcText(const std::string& column, std::string& text) {
    if (TSWMFrmListaRat::getCalcText(column, text)) return true;
    if (column == "DOTYCZY")
        return leFirstCharText(dataSet(), "DOTYCZY", {{'Z', "Czynsz"}, {'D', "Opłata dodatkowa"}, {'C', "Zal. do ciągłości"}},
                               text);
    return false;
}

void TSWMFrmListaRatLE::afterOpen() { setMoneyFormat("PODATEK;BRUTTO", kLeMoney); }

// --- annexes ---------------------------------------------------------------------------------

TSWMFrmListaAnkLE::TSWMFrmListaAnkLE(ui::Component* owner) : TSWMFrmGrid(owner) {
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaAnkLE, b);
    dbgData->ColumnsChanged();
}

bool TSWMFrmListaAnkLE::getCalcText(const std::string& column, std::string& text) {
    if (column == "RODZAJ_ANK") return leFirstCharText(dataSet(), "RODZAJ_ANK", {{'A', "Aneks"}, {'Z', "Umowa"}}, text);
    return false;
}

void TSWMFrmListaAnkLE::afterOpen() { setMoneyFormat("PODATEK;BRUTTO;POW_GRUNTU", kLeMoney); }

// --- the preview -----------------------------------------------------------------------------

TSWMDisplayKontoLE::TSWMDisplayKontoLE(ui::Component* owner) : TSWMDisplayKontoUm(owner) {
    ui::FormBinder b;
    wiazWspolne(b);
    b.member(edSkala, "edSkala")
        .member(edDzierNazwa, "edDzierNazwa")
        .member(edDzierAdres, "edDzierAdres")
        .member(tsDzierzawcy, "tsDzierzawcy")
        .member(tsAneksy, "tsAneksy")
        .handler("FormKeyPressLE", this, &TSWMDisplayKontoUm::FormKeyPressRok);
    ui::LoadForm(*this, velmora_forms::TSWMDisplayKontoLE, b);
    otworzStrumien();
    frmListaRat = new TSWMFrmListaRatLE(this);
    frmListaRat->SetName("frmListaRat");
    frmListaRat->PlaceInto(tsRaty, ui::Align::Client);
    wstawPlatnikow(tsDzierzawcy);
    frmAneksy = new TSWMFrmListaAnkLE(this);
    frmAneksy->SetName("frmAneksy");
    frmAneksy->PlaceInto(tsAneksy, ui::Align::Client);
}

TSWMDisplayKontoLE::~TSWMDisplayKontoLE() = default;

std::string TSWMDisplayKontoLE::skalaText(const std::string& r) {
    if (r == "J") return "Jednorazowa";
    if (r == "K") return "Kwartalna";
    if (r == "M") return "Miesięczna";
    if (r == "R") return "Roczna";
    return "";
}

void TSWMDisplayKontoLE::loadKonto(const KontoID& konto) {
    SetCaption(captionStart("Lendara", konto) + ")");

    // The current main lessee; a contract without one cannot be shown.
    const nms::Podmiot dzierzawca =
        glownyPodmiot(bindParams("select ID_OSOBY, ID_ADRESU from LE_PODMIOTY where ID_SYSTEMU = :ID_SYSTEMU and "
                                 "ID_KONTA_W = :ID_KONTA_W and ARCHIWUM = 'N' and GLOWNY = 'T'",
                                 konto),
                      "Umowa nie ma aktualnego głównego dzierżawcy", "source\\_sys\\le\\swm_le_display_konto",
                      "TSWMDisplayKontoLE::loadKonto");
    edDzierNazwa->SetText(dzierzawca.getNazwa());
    edDzierAdres->SetText(dzierzawca.getAdresText(true));

    stream_->close();
    stream_->openSQL(bindParams(
        "select ktw.NR_UMOWY, ktw.DATA_UM, ktw.WLADA_OD, ktw.WLADA_DO, ktw.NIER_ULICA, ktw.NIER_DOM, ktw.RODZAJ_OPL, "
        "ktw.ID_ANK_BZ, ktw.ID_ANK_ZERO, ank.NR_ANEKSU, ank.DATA_PODP, ank.PODATEK, ank.BRUTTO, zob.PELNANAZWA "
        "from LE_KONTA_W ktw inner join LE_ANEKSY ank on (ank.ID_SYSTEMU = ktw.ID_SYSTEMU and "
        "ank.ID_KONTA_W = ktw.ID_KONTA_W and ank.ID_ANEKSU = ktw.ID_ANK_BZ) left outer join VK_ZOBOW zob on "
        "(zob.ID_ZOBOW = ktw.ID_ZOBOW) where ktw.ID_SYSTEMU = :ID_SYSTEMU and ktw.ID_KONTA_W = :ID_KONTA_W",
        konto));
    data::ClientDataSet& ds = stream_->dataSet();
    setMoneyFormat(ds, "PODATEK;BRUTTO", kLeMoney);
    edSkala->SetText(skalaText(ds.FieldByName("RODZAJ_OPL").AsString()));

    if (ds.FieldByName("ID_ANK_ZERO").AsInteger() == ds.FieldByName("ID_ANK_BZ").AsInteger()) {
        frmAneksy->close();
        tsAneksy->SetTabVisible(false);
    } else {
        frmAneksy->open(bindParams("select RODZAJ_ANK, NR_ANEKSU, DATA_PODP, DATA_POCZ, DATA_KON, PODATEK, BRUTTO, "
                                   "POW_GRUNTU from LE_ANEKSY where ID_SYSTEMU = :ID_SYSTEMU and "
                                   "ID_KONTA_W = :ID_KONTA_W order by DATA_POCZ, DATA_PODP",
                                   konto));
        tsAneksy->SetTabVisible(true);
    }
    frmListaRat->setKontoID(konto);
    frmListaPlat->open(bindParams(
        "select pdm.GLOWNY, nmm.NAZWA, nmm.NIP, nma.MIASTO, nma.ULICA, nma.DOM, nma.LOKAL, nma.KOD, nma.POCZTA "
        "from LE_PODMIOTY pdm inner join NM_MAIN nmm on (nmm.ID_OSOBY = pdm.ID_OSOBY) inner join NM_ADRES nma on "
        "(nma.ID_ADRESU = pdm.ID_ADRESU) where pdm.ID_SYSTEMU = :ID_SYSTEMU and pdm.ID_KONTA_W = :ID_KONTA_W and "
        "pdm.ARCHIWUM = 'N' order by nmm.NAZWA, nma.MIASTO, nma.ULICA, nma.DOM, nma.LOKAL",
        konto));
    frmListaFaktur->open(bindParams(
        "select dok.NUMER_DOK, dok.RODZAJ_DOK, dok.DATA_SP, dok.DATA_WYST, dok.DATA_POP, dok.TERMIN_PL, dok.NETTO, "
        "dok.PODATEK, dok.BRUTTO, dok.ROK_SP, dok.MIESIAC_SP, dok.ID_DOK from LE_FAKTURY fkt inner join KX_SP_DOK dok "
        "on (dok.ID_DOK = fkt.DOK_IDENT) where fkt.ID_SYSTEMU = :ID_SYSTEMU and fkt.ID_KONTA_W = :ID_KONTA_W "
        "order by dok.ROK_SP, dok.MIESIAC_SP, dok.NUMER_DOK",
        konto));
}

}  // namespace swm
