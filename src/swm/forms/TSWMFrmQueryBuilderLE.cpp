#include "swm/forms/TSWMFrmQueryBuilderLE.h"

#include "manager/formatki/TMessageDlg.h"
#include "swm/forms/SwmSearchStatus.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilderAdrLE);
VELMORA_FORM(TSWMFrmQueryBuilderFktLE);
VELMORA_FORM(TSWMFrmQueryBuilderDzkLE);
VELMORA_FORM(TSWMFrmQueryBuilderPdmLE);

namespace swm {

namespace {

const char* const kLeKontoColumns =
    "ktw.ID_SYSTEMU, ktw.ID_KONTA_W, ktw.NIER_ULICA, ktw.NIER_DOM, ktw.NR_UMOWY, ktw.DATA_UM, ktw.WLADA_OD, "
    "ktw.WLADA_DO, ktw.NR_TECZKI, ktw.ARCHIWUM, vkt.NAZWA_KTG";
const char* const kLeLesseeColumns =
    ", nmm.NAZWA, nmm.NIP, nma.MIASTO, nma.ULICA, nma.DOM, nma.LOKAL, nma.KOD, nma.POCZTA";
const char* const kLeKategoria =
    " left outer join VK_KATEGORIE vkt on (vkt.ID_SYSTEMU = ktw.ID_SYSTEMU and vkt.ID_KATEG = ktw.ID_KATEG)";

// The contract with its current main lessee, then the search's own joins, then the category.
std::string leFromMainLessee(const std::string& joins) {
    return "LE_KONTA_W ktw inner join LE_PODMIOTY pdm on (pdm.ID_SYSTEMU = ktw.ID_SYSTEMU and "
           "pdm.ID_KONTA_W = ktw.ID_KONTA_W and pdm.GLOWNY = 'T' and pdm.ARCHIWUM = 'N') "
           "inner join NM_MAIN nmm on (nmm.ID_OSOBY = pdm.ID_OSOBY) "
           "inner join NM_ADRES nma on (nma.ID_ADRESU = pdm.ID_ADRESU)" +
           joins + kLeKategoria;
}

void leNotFound() { mng::showInfo("Nie zostało znalezione żadne konto o podanych kryteriach", "Wyszukiwanie kont"); }

}  // namespace

// --- by address and contract -----------------------------------------------------------------

TSWMFrmQueryBuilderAdrLE::TSWMFrmQueryBuilderAdrLE(ui::Component* owner) : TSWMFrmQueryBuilder(owner) {
    ui::FormBinder b;
    b.member(edUlica, "edUlica")
        .member(edDom, "edDom")
        .member(edUmowaNr, "edUmowaNr")
        .member(edTeczkaNr, "edTeczkaNr")
        .member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderAdrLE, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderAdrLE::~TSWMFrmQueryBuilderAdrLE() = default;
void TSWMFrmQueryBuilderAdrLE::focusFirst() { edUlica->SetFocus(); }
void TSWMFrmQueryBuilderAdrLE::setSearchText(const std::string& text) { edUlica->SetText(text); }
void TSWMFrmQueryBuilderAdrLE::showNotFound() { leNotFound(); }

mng::Query TSWMFrmQueryBuilderAdrLE::buildQuery() {
    mng::Query q(leFromMainLessee(""), std::string(kLeKontoColumns) + kLeLesseeColumns);
    addTextPredicate(q, "ktw.NIER_ULICA", 65, true, edUlica->Text());
    addTextPredicate(q, "ktw.NIER_DOM", 20, true, edDom->Text());
    addTextPredicate(q, "ktw.NR_UMOWY", 30, true, edUmowaNr->Text());
    addTextPredicate(q, "ktw.NR_TECZKI", 10, true, edTeczkaNr->Text());
    addStatusPredicate(q, *status_, "ktw.ARCHIWUM");
    q.setOrderBy("ktw.NIER_ULICA, ktw.NIER_DOM, nmm.NAZWA, nma.MIASTO, nma.ULICA, nma.DOM, nma.LOKAL");
    return q;
}

// --- by invoice ------------------------------------------------------------------------------

TSWMFrmQueryBuilderFktLE::TSWMFrmQueryBuilderFktLE(ui::Component* owner) : TSWMFrmQueryBuilder(owner) {
    ui::FormBinder b;
    b.member(edNumerFkt, "edNumerFkt")
        .member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderFktLE, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderFktLE::~TSWMFrmQueryBuilderFktLE() = default;
void TSWMFrmQueryBuilderFktLE::focusFirst() { edNumerFkt->SetFocus(); }
void TSWMFrmQueryBuilderFktLE::setSearchText(const std::string& text) { edNumerFkt->SetText(text); }
void TSWMFrmQueryBuilderFktLE::showNotFound() { leNotFound(); }

mng::Query TSWMFrmQueryBuilderFktLE::buildQuery() {
    mng::Query q(leFromMainLessee(" inner join LE_FAKTURY fkt on (fkt.ID_SYSTEMU = ktw.ID_SYSTEMU and "
                                  "fkt.ID_KONTA_W = ktw.ID_KONTA_W) inner join KX_SP_DOK rsp on "
                                  "(rsp.ID_DOK = fkt.DOK_IDENT)"),
                 std::string(kLeKontoColumns) + ", rsp.NUMER_DOK, rsp.DATA_WYST" + kLeLesseeColumns);
    addTextPredicate(q, "rsp.NUMER_DOK", 30, false, edNumerFkt->Text());
    addStatusPredicate(q, *status_, "ktw.ARCHIWUM");
    q.setOrderBy("rsp.NUMER_DOK, ktw.ID_SYSTEMU, ktw.ID_KONTA_W");
    return q;
}

// --- by parcel -------------------------------------------------------------------------------

TSWMFrmQueryBuilderDzkLE::TSWMFrmQueryBuilderDzkLE(ui::Component* owner) : TSWMFrmQueryBuilder(owner) {
    ui::FormBinder b;
    b.member(edObrebNr, "edObrebNr")
        .member(edDzialkaNr, "edDzialkaNr")
        .member(edUlica, "edUlica")
        .member(edNumerPorz, "edNumerPorz")
        .member(edNumerKW, "edNumerKW")
        .member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderDzkLE, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderDzkLE::~TSWMFrmQueryBuilderDzkLE() = default;
void TSWMFrmQueryBuilderDzkLE::focusFirst() { edObrebNr->SetFocus(); }
void TSWMFrmQueryBuilderDzkLE::setSearchText(const std::string& text) { edObrebNr->SetText(text); }
void TSWMFrmQueryBuilderDzkLE::showNotFound() { leNotFound(); }

mng::Query TSWMFrmQueryBuilderDzkLE::buildQuery() {
    mng::Query q(leFromMainLessee(" inner join LE_UM2DZK udz on (udz.ID_SYSTEMU = ktw.ID_SYSTEMU and "
                                  "udz.ID_KONTA_W = ktw.ID_KONTA_W) inner join CT_DZIALKI dzk on "
                                  "(dzk.ID_GMINY = udz.ID_GMINY and dzk.NR_OBREBU = udz.NR_OBREBU and "
                                  "dzk.NR_DZIALKI = udz.NR_DZIALKI)"),
                 std::string(kLeKontoColumns) +
                     ", dzk.ID_GMINY, dzk.NR_OBREBU, dzk.NR_DZIALKI, dzk.NUMER_KW, dzk.NR_PORZADKOWY, dzk.ULICA_DZK" +
                     kLeLesseeColumns);
    addTextPredicate(q, "dzk.NR_OBREBU", 10, false, edObrebNr->Text());
    addTextPredicate(q, "dzk.NR_DZIALKI", 10, false, edDzialkaNr->Text());
    addTextPredicate(q, "dzk.ULICA_DZK", 65, true, edUlica->Text());
    addTextPredicate(q, "dzk.NR_PORZADKOWY", 15, true, edNumerPorz->Text());
    addTextPredicate(q, "dzk.NUMER_KW", 20, true, edNumerKW->Text());
    addStatusPredicate(q, *status_, "ktw.ARCHIWUM");
    q.setOrderBy("dzk.ID_GMINY, dzk.NR_OBREBU, dzk.NR_DZIALKI, ktw.ID_SYSTEMU, ktw.ID_KONTA_W");
    return q;
}

// --- by person -------------------------------------------------------------------------------

TSWMFrmQueryBuilderPdmLE::TSWMFrmQueryBuilderPdmLE(ui::Component* owner) : TSWMFrmQueryBuilderPdm(owner) {
    ui::FormBinder b;
    b.member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderPdmLE, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderPdmLE::~TSWMFrmQueryBuilderPdmLE() = default;

mng::Query TSWMFrmQueryBuilderPdmLE::buildQuery() {
    mng::Query q = personQuery("LE_KONTA_W ktw inner join LE_PODMIOTY pdm on (pdm.ID_SYSTEMU = ktw.ID_SYSTEMU and "
                               "pdm.ID_KONTA_W = ktw.ID_KONTA_W and pdm.ARCHIWUM = 'N')" +
                                   std::string(kLeKategoria),
                               "pdm.ID_OSOBY", "pdm.ID_ADRESU", kLeKontoColumns, "ktw.ID_SYSTEMU, ktw.ID_KONTA_W");
    addStatusPredicate(q, *status_, "ktw.ARCHIWUM");
    return q;
}

}  // namespace swm
