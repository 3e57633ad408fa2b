#include "swm/forms/tx/TxSearch.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/db/Predicate.h"
#include "manager/formatki/TMessageDlg.h"
#include "swm/forms/ListaKontColumns.h"
#include "swm/tx/TxIntf.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilderAdrTX);
VELMORA_FORM(TSWMFrmQueryBuilderPnmTX);
VELMORA_FORM(TSWMFrmListaKontTX);
VELMORA_FORM(TSWMFrmListaKontPnmTX);

namespace swm {

namespace {

// The unit, its properties and owner rows, only units with an account in the ledger.
const char* const kTxJednostki =
    "VK_KONTA_W KW inner join TX_JED_OPOD JE on (JE.ID_KONTA_W = KW.ID_KONTA_W and JE.ID_SYSTEMU = KW.ID_SYSTEMU) "
    "inner join TX_JED2NIER JN on (JN.ID_KONTA_W = JE.ID_KONTA_W) "
    "inner join TX_JED2WL WL on (WL.ID_KONTA_W = JE.ID_KONTA_W)";

const char* const kTxKolumnyNier =
    "KW.ID_KONTA_W, KW.ID_SYSTEMU, JE.KVL, JE.ARCHIWUM, JN.TYP_UL as TYP_TX, JN.NAZWA_UL as ULICA_TX, JN.NUMER_TX, "
    "JN.LOKAL_TX, JN.KOD as KOD_TX, JN.MIASTO as MIASTO_TX, JN.POCZTA as POCZTA_TX, WL.FORMA_WLD";

const char* const kTxKolumnyNa =
    "NA.TYP_ULICY as TYP_NA, NA.ULICA as ULICA_NA, NA.DOM as DOM_NA, NA.LOKAL as LOKAL_NA, NA.KOD as KOD_NA, "
    "NA.MIASTO as MIASTO_NA, NA.POCZTA as POCZTA_NA";

void txNieZnaleziono()
{
    mng::showInfo("Nie zostało znalezione żadne konto o podanych kryteriach", "Wyszukiwanie kont");
}

std::string txPole(data::DataSet& ds, const char* name)
{
    data::Field* f = ds.FindField(name);
    return f ? f->AsString() : std::string();
}

}  // namespace

mng::Query TSWMFrmQueryBuilderPdmTX::buildQuery()
{
    return personQuery(kTxJednostki, "WL.ID_OSOBY", "WL.ID_ADRESU", kTxKolumnyNier, "KW.ID_SYSTEMU, KW.ID_KONTA_W");
}

TSWMFrmQueryBuilderAdrTX::TSWMFrmQueryBuilderAdrTX(ui::Component* owner, mng::SysID system)
    : TSWMFrmQueryBuilder(owner), system_(system)
{
    ui::FormBinder b;
    b.member(edUlica, "edUlica")
        .member(edDom, "edDom")
        .member(edLokal, "edLokal")
        .member(edMiasto, "edMiasto")
        .member(edKod, "edKod")
        .member(edPoczta, "edPoczta")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderAdrTX, b);
}

void TSWMFrmQueryBuilderAdrTX::focusFirst() { edUlica->SetFocus(); }
void TSWMFrmQueryBuilderAdrTX::setSearchText(const std::string& text) { edUlica->SetText(text); }
void TSWMFrmQueryBuilderAdrTX::showNotFound() { txNieZnaleziono(); }

mng::Query TSWMFrmQueryBuilderAdrTX::buildQuery()
{
    mng::Query q(std::string(kTxJednostki) +
                     " inner join NM_MAIN NM on (NM.ID_OSOBY = WL.ID_OSOBY)"
                     " inner join NM_ADRES NA on (NA.ID_ADRESU = WL.ID_ADRESU)",
                 std::string(kTxKolumnyNier) + ", NM.NAZWA as NAZWA_PODATNIKA, " + kTxKolumnyNa);
    addTextPredicate(q, "JN.NAZWA_UL", 50, true, edUlica->Caption());
    addTextPredicate(q, "JN.NUMER_TX", 20, true, edDom->Caption());
    addTextPredicate(q, "JN.LOKAL_TX", 10, true, edLokal->Caption());
    addTextPredicate(q, "JN.MIASTO", 30, true, edMiasto->Caption());
    addTextPredicate(q, "JN.KOD", 6, false, edKod->Caption());
    addTextPredicate(q, "JN.POCZTA", 30, true, edPoczta->Caption());
    q.setOrderBy("JN.NAZWA_UL, JN.NUMER_TX, JN.LOKAL_TX, KW.ID_KONTA_W");
    return q;
}

TSWMFrmQueryBuilderPnmTX::TSWMFrmQueryBuilderPnmTX(ui::Component* owner, mng::SysID system)
    : TSWMFrmQueryBuilder(owner), system_(system)
{
    ui::FormBinder b;
    b.member(edNazwa, "edNazwa")
        .member(edUlica, "edUlica")
        .member(edDom, "edDom")
        .member(edLokal, "edLokal")
        .member(edKod, "edKod")
        .member(edMiasto, "edMiasto")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderPnmTX, b);
}

void TSWMFrmQueryBuilderPnmTX::focusFirst() { edNazwa->SetFocus(); }
void TSWMFrmQueryBuilderPnmTX::setSearchText(const std::string& text) { edNazwa->SetText(text); }
void TSWMFrmQueryBuilderPnmTX::showNotFound() { txNieZnaleziono(); }

mng::Query TSWMFrmQueryBuilderPnmTX::buildQuery()
{
    // The addressee is the owner row's second person; the taxpayer's own name comes along
    // so that its column shows who is taxed.
    mng::Query q(std::string(kTxJednostki) +
                     " inner join NM_MAIN NM on (NM.ID_OSOBY = WL.ID_OSOBY_P)"
                     " inner join NM_ADRES NA on (NA.ID_ADRESU = WL.ID_ADRESU_P)"
                     " left outer join NM_MAIN NW on (NW.ID_OSOBY = WL.ID_OSOBY)",
                 std::string(kTxKolumnyNier) + ", WL.ID_OSOBY_P, WL.ID_ADRESU_P, NM.NAZWA, NW.NAZWA as NAZWA_PODATNIKA, " +
                     kTxKolumnyNa);
    addTextPredicate(q, "NM.NAZWA_UP", 40, true, core::AnsiUpperCase(edNazwa->Caption()));
    addTextPredicate(q, "NA.ULICA", 40, true, core::AnsiUpperCase(edUlica->Caption()));
    addTextPredicate(q, "NA.DOM_UP", 10, false, core::AnsiUpperCase(edDom->Caption()));
    addTextPredicate(q, "NA.LOKAL", 8, false, edLokal->Caption());
    addTextPredicate(q, "NA.KOD", 6, false, edKod->Caption());
    addTextPredicate(q, "NA.MIASTO_UP", 40, true, core::AnsiUpperCase(edMiasto->Caption()));
    q.addWhere(new mng::ExplicitPredicate("WL.ID_OSOBY_P is not null and WL.ID_OSOBY_P > 0"));
    q.setOrderBy("NM.NAZWA, NA.MIASTO, NA.ULICA, NA.DOM, KW.ID_KONTA_W");
    return q;
}

TSWMFrmListaKontTX::TSWMFrmListaKontTX(ui::Component* owner, mng::SysID system)
    : TSWMFrmListaKont(owner), system_(system)
{
    dbgKonta->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKontTX, b);
    listaKontColumnsLoaded(*dbgKonta, {"NIP"});
}

bool TSWMFrmListaKontTX::wspolneKolumny(const std::string& column, std::string& text)
{
    if (core::AnsiSameText(column, "ADRES_NIER"))
        text = adresText("MIASTO_TX", "ULICA_TX", "NUMER_TX", "LOKAL_TX", "KOD_TX", "POCZTA_TX", "TYP_TX");
    else if (core::AnsiSameText(column, "FORMA_WLADANIA"))
        text = txFormaWladania(txPole(dataSet(), "FORMA_WLD"));
    else
        return TSWMFrmListaKont::getCalcText(column, text);
    return true;
}

bool TSWMFrmListaKontTX::getCalcText(const std::string& column, std::string& text)
{
    if (!core::AnsiSameText(column, "PODATNIK"))
        return wspolneKolumny(column, text);
    text = nazwaZAdresem();
    return true;
}

void TSWMFrmListaKontTX::afterOpen()
{
    dataSet().SetFilter("ARCHIWUM='N' AND ID_SYSTEMU=" + core::IntToStr(system_.getID()));
    dataSet().SetFiltered(true);
}

bool TSWMFrmListaKontAdrTX::getCalcText(const std::string& column, std::string& text)
{
    if (!core::AnsiSameText(column, "PODATNIK"))
        return wspolneKolumny(column, text);
    text = core::Trim(txPole(dataSet(), "NAZWA_PODATNIKA"));
    const std::string adres = adresText("MIASTO_NA", "ULICA_NA", "DOM_NA", "LOKAL_NA", "KOD_NA", "POCZTA_NA", "TYP_NA");
    if (!adres.empty())
        text += ", " + adres;
    return true;
}

TSWMFrmListaKontPnmTX::TSWMFrmListaKontPnmTX(ui::Component* owner, mng::SysID system)
    : TSWMFrmListaKont(owner), system_(system)
{
    dbgKonta->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKontPnmTX, b);
    listaKontColumnsLoaded(*dbgKonta, {"NIP"});
}

bool TSWMFrmListaKontPnmTX::getCalcText(const std::string& column, std::string& text)
{
    if (core::AnsiSameText(column, "PELNOMOCNIK"))
    {
        text = core::Trim(txPole(dataSet(), "NAZWA"));
        const std::string adres =
            adresText("MIASTO_NA", "ULICA_NA", "DOM_NA", "LOKAL_NA", "KOD_NA", "POCZTA_NA", "TYP_NA");
        if (!adres.empty())
            text += ", " + adres;
    }
    else if (core::AnsiSameText(column, "PODATNIK"))
        text = core::Trim(txPole(dataSet(), "NAZWA_PODATNIKA"));
    else if (core::AnsiSameText(column, "ADRES_NIER"))
        text = adresText("MIASTO_TX", "ULICA_TX", "NUMER_TX", "LOKAL_TX", "KOD_TX", "POCZTA_TX", "TYP_TX");
    else
        return TSWMFrmListaKont::getCalcText(column, text);
    return true;
}

}  // namespace swm
