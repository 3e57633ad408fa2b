#include "swm/forms/TSWMFrmQueryBuilderPU.h"

#include "core/Text.h"
#include "core/Variant.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/formatki/TMessageDlg.h"
#include "swm/forms/SwmSearchStatus.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilderPdmPU);
VELMORA_FORM(TSWMFrmQueryBuilderAdrPU);
VELMORA_FORM(TSWMFrmQueryBuilderFktPU);
VELMORA_FORM(TSWMFrmQueryBuilderDzkPU);

namespace swm {

namespace {

const char* const kPuKontoColumns =
    "ktw.id_systemu, ktw.id_konta_w, ktw.nier_ulica, ktw.nier_dom, ktw.nier_lokal, ktw.nr_umowy, ktw.data_podp, "
    "ktw.wlada_od, ktw.wlada_do, ktw.nr_teczki, ktw.archiwum, ktw.opl_roczna_b, vkt.nazwa_ktg";
const UmowySQL kPuUmowy{"PU_KONTA_W",     "PU_PODMIOTY", "PU_FAKTURY", "fkt.id_dok",
                        "fkt.numer_dok", "PU_UM2DZK",   kPuKontoColumns};
const UmowyPdmSQL kPuPodmioty{"PU_KONTA_W ktw inner join PU_PODMIOTY pdm on (pdm.id_systemu=ktw.id_systemu and "
                              "pdm.id_konta_w=ktw.id_konta_w and pdm.archiwum='N')",
                              "pdm.id_osoby", "pdm.id_adresu",
                              "ktw.id_systemu, ktw.id_konta_w, ktw.nier_ulica, ktw.nier_dom, ktw.nier_lokal, "
                              "ktw.nr_umowy, ktw.data_podp, ktw.wlada_od, ktw.wlada_do, ktw.archiwum, "
                              "ktw.opl_roczna_b, vkt.nazwa_ktg",
                              "ktw.id_systemu, ktw.id_konta_w", "ktw.archiwum"};

void puBindText(mng::Query& q, const std::string& name, const std::string& value) {
    mng::ManagerDB::instance().man().setParamValue(mng::fkString, &q.paramByName(name), core::Variant(value));
}

}  // namespace

// --- by person -------------------------------------------------------------------------------

TSWMFrmQueryBuilderPdmPU::TSWMFrmQueryBuilderPdmPU(ui::Component* owner)
    : TSWMFrmQueryBuilderPdmUm(owner, kPuPodmioty, velmora_forms::TSWMFrmQueryBuilderPdmPU) {}

// --- by address ------------------------------------------------------------------------------

TSWMFrmQueryBuilderAdrPU::TSWMFrmQueryBuilderAdrPU(ui::Component* owner) : TSWMFrmQueryBuilder(owner) {
    ui::FormBinder b;
    b.member(edUlica, "edUlica")
        .member(edDom, "edDom")
        .member(edLokal, "edLokal")
        .member(edUmowaNr, "edUmowaNr")
        .member(edTeczkaNr, "edTeczkaNr")
        .member(cbStatus, "cbStatus")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderAdrPU, b);
    status_ = std::make_unique<StatusKonta::Combo>(cbStatus, false);
}

TSWMFrmQueryBuilderAdrPU::~TSWMFrmQueryBuilderAdrPU() = default;
void TSWMFrmQueryBuilderAdrPU::focusFirst() { edUlica->SetFocus(); }
void TSWMFrmQueryBuilderAdrPU::setSearchText(const std::string& text) { edUlica->SetText(text); }
void TSWMFrmQueryBuilderAdrPU::showNotFound() { showUmowyNotFound(); }

std::string TSWMFrmQueryBuilderAdrPU::wzorzec(const std::string& text, int n) {
    std::string v = core::Trim(text);
    if ((v.empty() || v.back() != '%') && core::charLength(v) < static_cast<std::size_t>(n)) v += '%';
    return core::AnsiUpperCase(v);
}

mng::Query TSWMFrmQueryBuilderAdrPU::buildQuery() {
    mng::Query q(umowyFromMainOwner(kPuUmowy, ""), std::string(kPuKontoColumns) + kUmowyOwnerColumns);
    addTextPredicate(q, "ktw.nier_ulica", 65, true, edUlica->Text());
    addTextPredicate(q, "ktw.nier_dom", 20, true, edDom->Text());
    addTextPredicate(q, "ktw.nr_umowy", 30, true, edUmowaNr->Text());
    addTextPredicate(q, "ktw.nr_teczki", 10, true, edTeczkaNr->Text());
    const std::string lokal = core::Trim(edLokal->Text());
    if (!lokal.empty()) {
        // The flat in its own column, or written into the house number after "m", "m." or "m ".
        const std::string dom = core::Trim(edDom->Text());
        q.addWhere(new mng::ExplicitPredicate(
            "upper(ktw.nier_lokal) like :NIER_LOKAL or ((ktw.nier_lokal is null or ktw.nier_lokal='') and "
            "(upper(ktw.nier_dom) like :NIER_DOM1 or upper(ktw.nier_dom) like :NIER_DOM2 or "
            "upper(ktw.nier_dom) like :NIER_DOM3))"));
        puBindText(q, "NIER_LOKAL", wzorzec(lokal, 10));
        puBindText(q, "NIER_DOM1", wzorzec(dom + "%m" + lokal, 20));
        puBindText(q, "NIER_DOM2", wzorzec(dom + "%m." + lokal, 20));
        puBindText(q, "NIER_DOM3", wzorzec(dom + "%m " + lokal, 20));
    }
    addStatusPredicate(q, *status_, "ktw.archiwum");
    q.setOrderBy("ktw.nier_ulica, ktw.nier_dom, nmm.nazwa, nma.miasto, nma.ulica, nma.dom, nma.lokal");
    return q;
}

// --- by invoice ------------------------------------------------------------------------------

TSWMFrmQueryBuilderFktPU::TSWMFrmQueryBuilderFktPU(ui::Component* owner)
    : TSWMFrmQueryBuilderFktUm(owner, kPuUmowy, velmora_forms::TSWMFrmQueryBuilderFktPU) {}

// --- by parcel -------------------------------------------------------------------------------

TSWMFrmQueryBuilderDzkPU::TSWMFrmQueryBuilderDzkPU(ui::Component* owner)
    : TSWMFrmQueryBuilderDzkUm(owner, kPuUmowy, velmora_forms::TSWMFrmQueryBuilderDzkPU) {}

}  // namespace swm
