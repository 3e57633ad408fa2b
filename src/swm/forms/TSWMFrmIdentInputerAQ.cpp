/*
 * Resolves and searches accounts of system 20 and registers the makers of that system's input and
 * preview. A typed number is looked up directly in VK_KONTA_W, and other text goes to the person
 * search. The person searches run over the input's own list, while the invoice search brings a
 * list of its own.
 */
#include "swm/forms/TSWMFrmIdentInputerAQ.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "swm/DisplayMakers.h"
#include "swm/Interfaces.h"
#include "swm/forms/SwmIdentQuery.h"
#include "swm/forms/TSWMDisplayKontoAQ.h"
#include "swm/forms/TSWMFrmListaKontAQ.h"
#include "swm/forms/TSWMFrmQueryBuilderAQ.h"
#include "ui/Action.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerAQ);

namespace swm {

TSWMFrmIdentInputerAQ::TSWMFrmIdentInputerAQ(ui::Component* owner)
    : TSWMFrmIdentInputerTab(owner, "VK_KONTA_W", 20) {
    ui::FormBinder b;
    b.member(aciFaktury, "aciFaktury")
        .handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerAQ::aciPodmiotExecute)
        .handler("aciFakturyExecute", this, &TSWMFrmIdentInputerAQ::aciFakturyExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerAQ, b);
    // searchWith() without a list argument uses this one, so it has to be set before the first
    // search.
    setListaKont(new TSWMFrmListaKontAQ(nullptr));
}

TSWMFrmIdentInputerAQ::~TSWMFrmIdentInputerAQ() = default;

KontoID TSWMFrmIdentInputerAQ::findKontoID() {
    const std::string text = core::Trim(edIdent->Caption());
    // -1000 stands for a text that is no number, so "-1000" itself searches by person too.
    const int number = core::StrToIntDef(text, -1000);
    if (number == -1000) return searchWith(new TSWMFrmQueryBuilderPdmAQ(nullptr), text);
    const int id = identQueryValue(
        *query_, "select id_konta_w from VK_KONTA_W where id_systemu=20 and id_konta_w=:ID", number);
    // The query gives the id back if the account exists, and 0 counts as not found. The undefined
    // id returned then keeps the typed text in the edit for correction.
    if (id != 0) return konto(id);
    showNotFound();
    focusInput();
    return konto(-1);
}

void TSWMFrmIdentInputerAQ::aciPodmiotExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderPdmAQ(nullptr), "");
}

void TSWMFrmIdentInputerAQ::aciFakturyExecute(ui::Component*) {
    // The dialog owns this list; the next person search puts the input's own list back into the
    // dialog.
    searchAndApply(new TSWMFrmQueryBuilderFktAQ(nullptr), new TSWMFrmListaKontFktAQ(nullptr), "");
}

// A maker already set for the system is kept, so a repeated call changes nothing.
void registerScreensAQ() {
    if (!hasIdentInputerMaker(mng::SysID(20)))
        setIdentInputerMaker(mng::SysID(20), [](mng::SysID) -> TSWMFrmIdentInputer* { return new TSWMFrmIdentInputerAQ(); });
    if (!hasDisplayKontoMaker(mng::SysID(20)))
        setDisplayKontoMaker(mng::SysID(20), [](const KontoID& k) {
            // The preview lives on the stack and is destroyed as soon as showKonto() returns.
            TSWMDisplayKontoAQ dlg(nullptr);
            dlg.showKonto(k);
        });
}

}  // namespace swm
