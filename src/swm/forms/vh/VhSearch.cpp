#include "swm/forms/vh/VhSearch.h"

#include "core/Text.h"
#include "manager/formatki/TMessageDlg.h"
#include "swm/forms/ListaKontColumns.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilderRejVH);
VELMORA_FORM(TSWMFrmListaKontVH);
VELMORA_FORM(TSWMFrmListaKontRejVH);

namespace swm {

mng::Query TSWMFrmQueryBuilderPdmVH::buildQuery()
{
    return personQuery("VH_VLP1 vlp", "vlp.id_osoby", "vlp.id_adresu", "vlp.nr_karty as id_konta_w", "vlp.nr_karty");
}

TSWMFrmQueryBuilderRejVH::TSWMFrmQueryBuilderRejVH(ui::Component* owner) : TSWMFrmQueryBuilder(owner)
{
    ui::FormBinder b;
    b.member(edNumerRej, "edNumerRej")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderRejVH, b);
}

void TSWMFrmQueryBuilderRejVH::focusFirst() { edNumerRej->SetFocus(); }
void TSWMFrmQueryBuilderRejVH::setSearchText(const std::string& text) { edNumerRej->SetText(text); }

void TSWMFrmQueryBuilderRejVH::showNotFound()
{
    mng::showInfo("Nie zostało znalezione żadne konto o podanym numerze rejestracyjnym", "Wyszukiwanie kont");
}

mng::Query TSWMFrmQueryBuilderRejVH::buildQuery()
{
    mng::Query q("VH_VLPOJ vlp inner join NM_MAIN nmm on (nmm.id_osoby = vlp.id_o) "
                 "inner join NM_ADRES nma on (nma.id_adresu = vlp.id_a)",
                 "vlp.nr_karty as id_konta_w, vlp.nr_rej, vlp.data_zar, vlp.model, nmm.nazwa, nmm.nip, nma.miasto, "
                 "nma.ulica, nma.dom, nma.lokal, nma.kod, nma.poczta");
    addTextPredicate(q, "nr_rej", 8, true, edNumerRej->Caption());
    q.setOrderBy("vlp.nr_rej, nmm.nazwa, nma.miasto, nma.ulica, nma.dom, nma.lokal");
    return q;
}

TSWMFrmListaKontVH::TSWMFrmListaKontVH(ui::Component* owner) : TSWMFrmListaKont(owner)
{
    dbgKonta->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKontVH, b);
    listaKontColumnsLoaded(*dbgKonta);
}

TSWMFrmListaKontVH::TSWMFrmListaKontVH(ui::Component* owner, PoRejestracji) : TSWMFrmListaKont(owner)
{
    dbgKonta->ClearColumns();
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKontRejVH, b);
    listaKontColumnsLoaded(*dbgKonta);
}

bool TSWMFrmListaKontVH::getCalcText(const std::string& column, std::string& text)
{
    if (core::AnsiSameText(column, "NAZWA"))
    {
        text = nazwaZAdresem();
        return true;
    }
    return TSWMFrmListaKont::getCalcText(column, text);
}

}  // namespace swm
