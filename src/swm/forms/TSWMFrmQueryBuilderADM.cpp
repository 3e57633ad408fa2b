#include "swm/forms/TSWMFrmQueryBuilderADM.h"

#include "core/Text.h"
#include "core/Variant.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilderADM);

namespace swm {

TSWMFrmQueryBuilderADM::TSWMFrmQueryBuilderADM(ui::Component* owner) : TSWMFrmQueryBuilder(owner)
{
    ui::FormBinder b;
    b.member(edKontoID, "edKontoID").handler("onKeyPress", this, &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderADM, b);
}

void TSWMFrmQueryBuilderADM::focusFirst() { edKontoID->SetFocus(); }

void TSWMFrmQueryBuilderADM::setSearchText(const std::string& text) { edKontoID->SetText(text); }

void TSWMFrmQueryBuilderADM::showNotFound()
{
    mng::showInfo("Nie zostało znalezione żadne konto o podanym identyfikatorze", "Wyszukiwanie kont");
}

mng::Query TSWMFrmQueryBuilderADM::buildQuery()
{
    mng::Query q("VK_KONTA_W ktw left outer join NM_MAIN nmm on (nmm.id_osoby = ktw.id_osoby)"
                 " left outer join NM_ADRES nma on (nma.id_adresu = ktw.id_adresu)"
                 " left outer join VK_KATEGORIE vkt on (vkt.id_systemu = ktw.id_systemu and vkt.id_kateg = ktw.id_kateg)",
                 "ktw.id_systemu, ktw.id_konta_w, ktw.uwagi, vkt.nazwa_ktg, nmm.nazwa, nmm.nip, nma.miasto, nma.ulica,"
                 " nma.dom, nma.lokal, nma.kod, nma.poczta");
    // The typed text is bound as it is: one the database cannot read as a number fails
    // the search, which the list shows.
    const std::string id = edKontoID->Text();
    if (!core::Trim(id).empty())
    {
        q.addWhere(new mng::ComparePredicate("ktw.id_konta_w", ":ID_KONTA_W"));
        mng::ManagerDB::instance().man().setParamValue(mng::fkString, &q.paramByName("ID_KONTA_W"),
                                                       core::Variant(core::Trim(id)));
    }
    q.setOrderBy("ktw.id_systemu, ktw.id_konta_w, nmm.nazwa, nma.miasto, nma.ulica, nma.dom, nma.lokal");
    return q;
}

}  // namespace swm
