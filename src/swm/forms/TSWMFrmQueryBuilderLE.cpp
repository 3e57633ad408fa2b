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
const UmowySQL kLeUmowy{"LE_KONTA_W",   "LE_PODMIOTY",    "LE_FAKTURY", "fkt.DOK_IDENT",
                        "rsp.NUMER_DOK", "LE_UM2DZK", kLeKontoColumns};
const UmowyPdmSQL kLePodmioty{"LE_KONTA_W ktw inner join LE_PODMIOTY pdm on (pdm.ID_SYSTEMU = ktw.ID_SYSTEMU and "
                              "pdm.ID_KONTA_W = ktw.ID_KONTA_W and pdm.ARCHIWUM = 'N')",
                              "pdm.ID_OSOBY", "pdm.ID_ADRESU", kLeKontoColumns, "ktw.ID_SYSTEMU, ktw.ID_KONTA_W",
                              "ktw.ARCHIWUM"};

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
void TSWMFrmQueryBuilderAdrLE::showNotFound() { showUmowyNotFound(); }

mng::Query TSWMFrmQueryBuilderAdrLE::buildQuery() {
    mng::Query q(umowyFromMainOwner(kLeUmowy, ""), std::string(kLeKontoColumns) + kUmowyOwnerColumns);
    addTextPredicate(q, "ktw.NIER_ULICA", 65, true, edUlica->Text());
    addTextPredicate(q, "ktw.NIER_DOM", 20, true, edDom->Text());
    addTextPredicate(q, "ktw.NR_UMOWY", 30, true, edUmowaNr->Text());
    addTextPredicate(q, "ktw.NR_TECZKI", 10, true, edTeczkaNr->Text());
    addStatusPredicate(q, *status_, "ktw.ARCHIWUM");
    q.setOrderBy("ktw.NIER_ULICA, ktw.NIER_DOM, nmm.NAZWA, nma.MIASTO, nma.ULICA, nma.DOM, nma.LOKAL");
    return q;
}

// --- by invoice ------------------------------------------------------------------------------

TSWMFrmQueryBuilderFktLE::TSWMFrmQueryBuilderFktLE(ui::Component* owner)
    : TSWMFrmQueryBuilderFktUm(owner, kLeUmowy, velmora_forms::TSWMFrmQueryBuilderFktLE) {}

// --- by parcel -------------------------------------------------------------------------------

TSWMFrmQueryBuilderDzkLE::TSWMFrmQueryBuilderDzkLE(ui::Component* owner)
    : TSWMFrmQueryBuilderDzkUm(owner, kLeUmowy, velmora_forms::TSWMFrmQueryBuilderDzkLE) {}

// --- by person -------------------------------------------------------------------------------

TSWMFrmQueryBuilderPdmLE::TSWMFrmQueryBuilderPdmLE(ui::Component* owner)
    : TSWMFrmQueryBuilderPdmUm(owner, kLePodmioty, velmora_forms::TSWMFrmQueryBuilderPdmLE) {}

}  // namespace swm
