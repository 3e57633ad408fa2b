#include "swm/forms/TSWMFrmQueryBuilderAQ.h"

#include "manager/formatki/TMessageDlg.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmQueryBuilderPdmAQ);
VELMORA_FORM(TSWMFrmQueryBuilderFktAQ);

namespace swm {

TSWMFrmQueryBuilderPdmAQ::TSWMFrmQueryBuilderPdmAQ(ui::Component* owner) : TSWMFrmQueryBuilderPdm(owner) {
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderPdmAQ, b);
}

mng::Query TSWMFrmQueryBuilderPdmAQ::buildQuery() {
    return personQuery("AQ_KARTOTEKA ktw inner join AQ_PLATNIK pdm on (pdm.id_systemu=ktw.id_systemu and "
                       "pdm.id_karty=ktw.id_karty)",
                       "pdm.id_osoby", "pdm.id_adresu", "ktw.id_karty as id_konta_w, ktw.adres", "ktw.id_karty");
}

TSWMFrmQueryBuilderFktAQ::TSWMFrmQueryBuilderFktAQ(ui::Component* owner) : TSWMFrmQueryBuilder(owner) {
    ui::FormBinder b;
    b.member(edNumerFkt, "edNumerFkt")
        .handler("onKeyPress", static_cast<TSWMFrmQueryBuilder*>(this), &TSWMFrmQueryBuilder::onKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmQueryBuilderFktAQ, b);
}

void TSWMFrmQueryBuilderFktAQ::focusFirst() { edNumerFkt->SetFocus(); }
void TSWMFrmQueryBuilderFktAQ::setSearchText(const std::string& text) { edNumerFkt->SetText(text); }

void TSWMFrmQueryBuilderFktAQ::showNotFound() {
    mng::showInfo("Nie zostało znalezione żadne konto o podanych kryteriach", "Wyszukiwanie kont");
}

mng::Query TSWMFrmQueryBuilderFktAQ::buildQuery() {
    mng::Query q("AQ_KARTOTEKA ktw inner join AQ_PLATNIK pdm on (pdm.id_systemu=ktw.id_systemu and "
                 "pdm.id_karty=ktw.id_karty and pdm.lp=1) inner join NM_MAIN nmm on (nmm.id_osoby=pdm.id_osoby) "
                 "inner join NM_ADRES nma on (nma.id_adresu=pdm.id_adresu) inner join AQ_FAKTURY fkt on "
                 "(fkt.id_systemu=ktw.id_systemu and fkt.id_konta_w=ktw.id_karty)",
                 "ktw.id_karty as id_konta_w, ktw.adres, fkt.numer_dok, fkt.brutto, fkt.data_ks, nmm.nazwa, nmm.nip, "
                 "nma.miasto, nma.ulica, nma.dom, nma.lokal, nma.kod, nma.poczta");
    addTextPredicate(q, "fkt.numer_dok", 30, true, edNumerFkt->Text());
    q.setOrderBy("fkt.numer_dok, fkt.data_ks");
    return q;
}

}  // namespace swm
