#include "swm/forms/TSWMDisplayKontoPU.h"

#include "NOMARIS/PlatformNM.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "swm/pu/PuIntf.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"

VELMORA_FORM(TSWMDisplayKontoPU);
VELMORA_FORM(TSWMFrmListaRatPU);
VELMORA_FORM(TSWMFrmListaSklPU);

namespace swm {

namespace {

const char* const kPuMoney = "###,###,##0.00";

std::string puYearSql(const std::string& sql, const KontoID& konto, ui::Edit* year) {
    const int rok = core::StrToInt(core::Trim(year->Text()));
    const std::string text = TSWMDisplayKonto::bindParams(sql, konto);
    const std::string rokText = core::IntToStr(rok);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(":ROK"); at != std::string::npos; at = text.find(":ROK", from)) {
        out.append(text, from, at - from);
        out += rokText;
        from = at + 4;
    }
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace

// --- instalments -----------------------------------------------------------------------------

TSWMFrmListaRatPU::TSWMFrmListaRatPU(ui::Component* owner) : TSWMFrmListaRat(owner), konto_(mng::SysID(19)) {
    dbgData->ClearColumns();
    ui::FormBinder b;
    b.member(edYear, "edYear").handler("edYearKeyPress", this, &TSWMFrmListaRatPU::edYearKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaRatPU, b);
    dbgData->ColumnsChanged();
    edYear->SetText(core::IntToStr(core::YearOf(core::Now())));
}

void TSWMFrmListaRatPU::setKonto(const KontoID& konto) {
    konto_ = konto;
    reload();
}

void TSWMFrmListaRatPU::reload() {
    close();
    open(puYearSql("select rat.*, fsp.numer_dok from PU_RATY rat left outer join KX_SP_DOK fsp on "
                   "(fsp.id_dok=rat.id_dok) where rat.id_systemu=:ID_SYSTEMU and rat.id_konta_w=:ID_KONTA_W and "
                   "rat.rok=:ROK and rat.archiwum='N' order by rat.rok, rat.nr_raty, rat.termin_pl",
                   konto_, edYear));
}

void TSWMFrmListaRatPU::edYearKeyPress(ui::Component*, char32_t& key) {
    if (key != 13) return;
    key = 0;
    reload();
    edYear->SelectAll();
}

bool TSWMFrmListaRatPU::getCalcText(const std::string& column, std::string& text) {
    if (TSWMFrmListaRat::getCalcText(column, text)) return true;
    if (column != "DOTYCZY") return false;
    const std::string v = dataSet().FieldByName("DOTYCZY").AsString();
    if (v.empty()) return false;
    const char c = v[0];
    text = c == 'B' ? "Sprzedaż budynku" : c == 'L' ? "Sprzedaż lokalu" : c == 'P' ? "Pierwsza opłata"
           : c == 'R' ? "Opłata roczna" : "";
    return true;
}

void TSWMFrmListaRatPU::afterOpen() { setMoneyFormat("PODATEK;BRUTTO", kPuMoney); }

// --- components ------------------------------------------------------------------------------

TSWMFrmListaSklPU::TSWMFrmListaSklPU(ui::Component* owner) : TSWMFrmGrid(owner), konto_(mng::SysID(19)) {
    ui::FormBinder b;
    b.member(edYear, "edYear").handler("edYearKeyPress", this, &TSWMFrmListaSklPU::edYearKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaSklPU, b);
    dbgData->ColumnsChanged();
    edYear->SetText(core::IntToStr(core::YearOf(core::Now())));
    try {
        jednaGmina_ = mng::Manager::getInstance().getRecordCount(mng::Query("CT_GMINY", "")) < 2;
    } catch (...) {
        jednaGmina_ = true;
    }
}

void TSWMFrmListaSklPU::setKonto(const KontoID& konto) {
    konto_ = konto;
    reload();
}

void TSWMFrmListaSklPU::reload() {
    close();
    open(puYearSql(
        "select skl.*, szn.proc_zn, ktw.udz_zwykly from PU_SKLADNIKI skl inner join PU_KONTA_W ktw on "
        "(ktw.id_systemu=skl.id_systemu and ktw.id_konta_w=skl.id_konta_w) left outer join PU_SL_ZNIZKI szn on "
        "(szn.kod_zn=skl.kod_zn) where skl.id_systemu=:ID_SYSTEMU and skl.id_konta_w=:ID_KONTA_W and "
        "skl.sumowalny='T' and (skl.rok_obw_od is null or skl.rok_obw_od<=:ROK) and (skl.rok_obw_do is null or "
        "skl.rok_obw_do>=:ROK) order by skl.id_gminy, skl.nr_obrebu, skl.nr_dzialki",
        konto_, edYear));
}

void TSWMFrmListaSklPU::edYearKeyPress(ui::Component*, char32_t& key) {
    if (key != 13) return;
    key = 0;
    reload();
    edYear->SelectAll();
}

bool TSWMFrmListaSklPU::getCalcText(const std::string& column, std::string& text) {
    data::ClientDataSet& ds = dataSet();
    if (column == "NR_DZIALKI") {
        text = (jednaGmina_ ? std::string() : ds.FieldByName("ID_GMINY").AsString() + ".") +
               ds.FieldByName("NR_OBREBU").AsString() + "." + ds.FieldByName("NR_DZIALKI").AsString();
        return true;
    }
    if (column == "UDZIAL_ULM") {
        text = ds.FieldByName("UDZ_ZWYKLY").AsString() == "T"
                   ? ds.FieldByName("UDZIAL_L").AsString() + "/" + ds.FieldByName("UDZIAL_M").AsString()
                   : ds.FieldByName("UDZIAL_ULM").DisplayText();
        return true;
    }
    if (column == "KOD_VAT") {
        text = kodVatText(ds.FieldByName("KOD_VAT").AsString());
        return true;
    }
    if (column == "ARCHIWUM") {
        text = ds.FieldByName("ARCHIWUM").AsString() == "T" ? "Tak" : "Nie";
        return true;
    }
    return false;
}

void TSWMFrmListaSklPU::afterOpen() {
    setMoneyFormat("PODATEK;BRUTTO;NETTO;WARTOSC_GRT;POW_GRT;STAWKA", kPuMoney);
    setMoneyFormat("PROC_WART_GRT;PROC_ZN", "##0.00");
    setMoneyFormat("UDZIAL_ULM", "0.00000000");
}

// --- the preview -----------------------------------------------------------------------------

TSWMDisplayKontoPU::TSWMDisplayKontoPU(ui::Component* owner) : TSWMDisplayKontoUm(owner) {
    ui::FormBinder b;
    wiazWspolne(b);
    b.member(edAdres, "edAdres")
        .member(edUzytNazwa, "edUzytNazwa")
        .member(edUzytAdres, "edUzytAdres")
        .member(tsSkladniki, "tsSkladniki")
        .member(tsUzytkownicy, "tsUzytkownicy")
        .handler("FormKeyPressPU", this, &TSWMDisplayKontoUm::FormKeyPressRok);
    ui::LoadForm(*this, velmora_forms::TSWMDisplayKontoPU, b);
    otworzStrumien();
    frmListaRat = new TSWMFrmListaRatPU(this);
    frmListaRat->SetName("frmListaRat");
    frmListaRat->PlaceInto(tsRaty, ui::Align::Client);
    frmListaSkl = new TSWMFrmListaSklPU(this);
    frmListaSkl->SetName("frmListaSkl");
    frmListaSkl->PlaceInto(tsSkladniki, ui::Align::Client);
    wstawPlatnikow(tsUzytkownicy);
}

TSWMDisplayKontoPU::~TSWMDisplayKontoPU() = default;

void TSWMDisplayKontoPU::loadKonto(const KontoID& konto) {
    const std::string dos = puSeekerDosId().dosText(konto);
    SetCaption(captionStart("Perpetia", konto) + (dos.empty() ? "" : ", DOS: " + dos) + ")");

    // The current main usufructuary; a contract without one cannot be shown.
    const nms::Podmiot uzytkownik =
        glownyPodmiot(bindParams("select pdm.id_osoby, pdm.id_adresu from PU_PODMIOTY pdm where "
                                 "pdm.id_systemu=:ID_SYSTEMU and pdm.id_konta_w=:ID_KONTA_W and pdm.archiwum='N' "
                                 "and pdm.glowny='T'",
                                 konto),
                      "Umowa nie ma aktualnego głównego użytkownika wieczystego",
                      "source\\_sys\\pu\\swm_pu_display_konto", "TSWMDisplayKontoPU::loadKonto");
    edUzytNazwa->SetText(uzytkownik.getNazwa());
    edUzytAdres->SetText(uzytkownik.getAdresText(true));

    stream_->close();
    stream_->openSQL(bindParams(
        "select ktw.rodzaj_dok, ktw.nr_umowy, ktw.data_podp, ktw.wlada_od, ktw.wlada_do, ktw.nier_ulica, "
        "ktw.nier_dom, ktw.nier_lokal, ktw.nier_lok_pref, opl_roczna_b, opl_roczna_p, pop.brutto as po_kwota, "
        "pop.termin as po_termin from PU_KONTA_W ktw left outer join PU_PIERWSZA_OPL pop on "
        "(pop.id_systemu=ktw.id_systemu and pop.id_konta_w=ktw.id_konta_w) where ktw.id_systemu=:ID_SYSTEMU and "
        "ktw.id_konta_w=:ID_KONTA_W",
        konto));
    data::ClientDataSet& ds = stream_->dataSet();
    setMoneyFormat(ds, "OPL_ROCZNA_P;OPL_ROCZNA_B;PO_KWOTA", kPuMoney);
    edAdres->SetText(puAdresText(ds.FieldByName("NIER_ULICA").AsString(), ds.FieldByName("NIER_DOM").AsString(),
                                 ds.FieldByName("NIER_LOKAL").AsString(), ds.FieldByName("NIER_LOK_PREF").AsString()));
    frmListaRat->setKonto(konto);
    frmListaSkl->setKonto(konto);
    frmListaPlat->open(bindParams(
        "select pdm.glowny, nmm.nazwa, nmm.nip, nma.miasto, nma.ulica, nma.dom, nma.lokal, nma.kod, nma.poczta "
        "from PU_PODMIOTY pdm inner join NM_MAIN nmm on (nmm.id_osoby=pdm.id_osoby) inner join NM_ADRES nma on "
        "(nma.id_adresu=pdm.id_adresu) where pdm.id_systemu=:ID_SYSTEMU and pdm.id_konta_w=:ID_KONTA_W and "
        "pdm.archiwum='N' order by nmm.nazwa, nma.miasto, nma.ulica, nma.dom, nma.lokal",
        konto));
    frmListaFaktur->open(bindParams(
        "select fsp.numer_dok, fsp.rodzaj_dok, fsp.data_sp, fsp.data_wyst, fsp.data_pop, fsp.termin_pl, fsp.netto, "
        "fsp.podatek, fsp.brutto, fsp.rok_sp, fsp.miesiac_sp, fsp.id_dok from PU_FAKTURY fkt inner join KX_SP_DOK fsp "
        "on (fsp.id_dok=fkt.id_dok) where fkt.id_systemu=:ID_SYSTEMU and fkt.id_konta_w=:ID_KONTA_W "
        "order by fsp.rok_sp, fsp.miesiac_sp, fsp.numer_dok",
        konto));
}

}  // namespace swm
