#include "swm/forms/TSWMFrmQueryBuilderAdrKSG.h"

#include "core/Text.h"
#include "core/Variant.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilderAdrKSG);

namespace swm {

TSWMFrmQueryBuilderAdrKSG::TSWMFrmQueryBuilderAdrKSG(ui::Component* owner, mng::SysID system)
    : TSWMFrmQueryBuilder(owner), system_(system)
{
    ui::FormBinder b;
    b.member(edCechaSpec, "edCechaSpec").handler("onKeyPress", this, &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderAdrKSG, b);
}

void TSWMFrmQueryBuilderAdrKSG::focusFirst() { edCechaSpec->SetFocus(); }

void TSWMFrmQueryBuilderAdrKSG::setSearchText(const std::string& text) { edCechaSpec->SetText(text); }

void TSWMFrmQueryBuilderAdrKSG::showNotFound()
{
    mng::showInfo("Nie zostało znalezione żadne konto o podanych kryteriach", "Wyszukiwanie kont");
}

// The address columns by name: the person's and the address's keys would repeat the
// account's own.
mng::Query TSWMFrmQueryBuilderAdrKSG::buildQuery()
{
    mng::Query q("VK_KONTA_W kw left outer join NM_MAIN nmm on (nmm.ID_OSOBY = kw.ID_OSOBY)"
                 " left outer join NM_ADRES nma on (nma.ID_ADRESU = kw.ID_ADRESU)",
                 "kw.*, nmm.NAZWA, nmm.NIP, nma.MIASTO, nma.ULICA, nma.DOM, nma.LOKAL, nma.KOD, nma.POCZTA");
    // No length limit: a long text is still searched anywhere in the description (cut to
    // an equality it would keep its leading '%' and never match).
    std::string text("%");
    text += core::AnsiUpperCase(edCechaSpec->Text());
    text += '%';
    addTextPredicate(q, "kw.UWAGI", 0, true, text);
    q.addWhere(new mng::ComparePredicate("kw.ID_SYSTEMU", ":ID_SYSTEMU"));
    mng::ManagerDB::instance().man().setParamValue(mng::fkInteger, &q.paramByName("ID_SYSTEMU"),
                                                   core::Variant(system_.getID()));
    return q;
}

}  // namespace swm
