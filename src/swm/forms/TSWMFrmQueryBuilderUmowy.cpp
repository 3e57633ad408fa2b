#include "swm/forms/TSWMFrmQueryBuilderUmowy.h"

#include "manager/formatki/TMessageDlg.h"
#include "swm/forms/SwmSearchStatus.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

namespace swm {

const char* const kUmowyOwnerColumns =
    ", nmm.NAZWA, nmm.NIP, nma.MIASTO, nma.ULICA, nma.DOM, nma.LOKAL, nma.KOD, nma.POCZTA";
const char* const kUmowyKategoria =
    " left outer join VK_KATEGORIE vkt on (vkt.ID_SYSTEMU = ktw.ID_SYSTEMU and vkt.ID_KATEG = ktw.ID_KATEG)";

std::string umowyFromMainOwner(const UmowySQL& sql, const std::string& joins) {
    return std::string(sql.konta) + " ktw inner join " + sql.podmioty +
           " pdm on (pdm.ID_SYSTEMU = ktw.ID_SYSTEMU and pdm.ID_KONTA_W = ktw.ID_KONTA_W and pdm.GLOWNY = 'T' and "
           "pdm.ARCHIWUM = 'N') inner join NM_MAIN nmm on (nmm.ID_OSOBY = pdm.ID_OSOBY) "
           "inner join NM_ADRES nma on (nma.ID_ADRESU = pdm.ID_ADRESU)" +
           joins + kUmowyKategoria;
}

void showUmowyNotFound() {
    mng::showInfo("Nie zostało znalezione żadne konto o podanych kryteriach", "Wyszukiwanie kont");
}

// --- by invoice ------------------------------------------------------------------------------

TSWMFrmQueryBuilderFktUm::TSWMFrmQueryBuilderFktUm(ui::Component* owner, const UmowySQL& sql,
                                                   const ui::FormSource& form)
    : TSWMFrmQueryBuilder(owner), sql_(sql) {
    ui::FormBinder b;
    b.member(edNumerFkt, "edNumerFkt")
        .member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, form, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderFktUm::~TSWMFrmQueryBuilderFktUm() = default;
void TSWMFrmQueryBuilderFktUm::focusFirst() { edNumerFkt->SetFocus(); }
void TSWMFrmQueryBuilderFktUm::setSearchText(const std::string& text) { edNumerFkt->SetText(text); }
void TSWMFrmQueryBuilderFktUm::showNotFound() { showUmowyNotFound(); }

mng::Query TSWMFrmQueryBuilderFktUm::buildQuery() {
    mng::Query q(umowyFromMainOwner(sql_, std::string(" inner join ") + sql_.faktury +
                                              " fkt on (fkt.ID_SYSTEMU = ktw.ID_SYSTEMU and "
                                              "fkt.ID_KONTA_W = ktw.ID_KONTA_W) inner join KX_SP_DOK rsp on "
                                              "(rsp.ID_DOK = " + sql_.fakturaDok + ")"),
                 std::string(sql_.kontoColumns) + ", rsp.NUMER_DOK, rsp.DATA_WYST" + kUmowyOwnerColumns);
    addTextPredicate(q, sql_.fakturaNumer, 30, false, edNumerFkt->Text());
    addStatusPredicate(q, *status_, "ktw.ARCHIWUM");
    q.setOrderBy(std::string(sql_.fakturaNumer) + ", ktw.ID_SYSTEMU, ktw.ID_KONTA_W");
    return q;
}

// --- by parcel -------------------------------------------------------------------------------

TSWMFrmQueryBuilderDzkUm::TSWMFrmQueryBuilderDzkUm(ui::Component* owner, const UmowySQL& sql,
                                                   const ui::FormSource& form)
    : TSWMFrmQueryBuilder(owner), sql_(sql) {
    ui::FormBinder b;
    b.member(edObrebNr, "edObrebNr")
        .member(edDzialkaNr, "edDzialkaNr")
        .member(edUlica, "edUlica")
        .member(edNumerPorz, "edNumerPorz")
        .member(edNumerKW, "edNumerKW")
        .member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, form, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderDzkUm::~TSWMFrmQueryBuilderDzkUm() = default;
void TSWMFrmQueryBuilderDzkUm::focusFirst() { edObrebNr->SetFocus(); }
void TSWMFrmQueryBuilderDzkUm::setSearchText(const std::string& text) { edObrebNr->SetText(text); }
void TSWMFrmQueryBuilderDzkUm::showNotFound() { showUmowyNotFound(); }

mng::Query TSWMFrmQueryBuilderDzkUm::buildQuery() {
    mng::Query q(umowyFromMainOwner(sql_, std::string(" inner join ") + sql_.um2dzk +
                                              " udz on (udz.ID_SYSTEMU = ktw.ID_SYSTEMU and "
                                              "udz.ID_KONTA_W = ktw.ID_KONTA_W) inner join CT_DZIALKI dzk on "
                                              "(dzk.ID_GMINY = udz.ID_GMINY and dzk.NR_OBREBU = udz.NR_OBREBU and "
                                              "dzk.NR_DZIALKI = udz.NR_DZIALKI)"),
                 std::string(sql_.kontoColumns) +
                     ", dzk.ID_GMINY, dzk.NR_OBREBU, dzk.NR_DZIALKI, dzk.NUMER_KW, dzk.NR_PORZADKOWY, dzk.ULICA_DZK" +
                     kUmowyOwnerColumns);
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

TSWMFrmQueryBuilderPdmUm::TSWMFrmQueryBuilderPdmUm(ui::Component* owner, const UmowyPdmSQL& sql,
                                                   const ui::FormSource& form)
    : TSWMFrmQueryBuilderPdm(owner), sql_(sql) {
    ui::FormBinder b;
    b.member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, form, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderPdmUm::~TSWMFrmQueryBuilderPdmUm() = default;

mng::Query TSWMFrmQueryBuilderPdmUm::buildQuery() {
    mng::Query q =
        personQuery(sql_.from + std::string(kUmowyKategoria), sql_.osoba, sql_.adres, sql_.kolumny, sql_.porzadek);
    addStatusPredicate(q, *status_, sql_.archiwum);
    return q;
}

}  // namespace swm
