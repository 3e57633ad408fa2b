#include "swm/forms/TSWMFrmIdentInputerPU.h"

#include <cctype>

#include "core/Convert.h"
#include "core/Text.h"
#include "swm/DisplayMakers.h"
#include "swm/Interfaces.h"
#include "swm/forms/TSWMDisplayKontoPU.h"
#include "swm/forms/SwmIdentQuery.h"
#include "swm/forms/TSWMFrmListaKontPU.h"
#include "swm/forms/TSWMFrmQueryBuilderPU.h"
#include "swm/pu/PuIntf.h"
#include "ui/Action.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerPU);

namespace swm {

TSWMFrmIdentInputerPU::TSWMFrmIdentInputerPU(ui::Component* owner)
    : TSWMFrmIdentInputerTab(owner, "PU_KONTA_W", 19) {
    ui::FormBinder b;
    b.member(aciFaktury, "aciFaktury")
        .member(aciDzialki, "aciDzialki")
        .handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerPU::aciPodmiotExecute)
        .handler("aciAdresNierExecute", this, &TSWMFrmIdentInputerPU::aciAdresNierExecute)
        .handler("aciFakturyExecute", this, &TSWMFrmIdentInputerPU::aciFakturyExecute)
        .handler("aciDzialkiExecute", this, &TSWMFrmIdentInputerPU::aciDzialkiExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerPU, b);
    setListaKont(new TSWMFrmListaKontPU(nullptr));
}

TSWMFrmIdentInputerPU::~TSWMFrmIdentInputerPU() = default;

KontoID TSWMFrmIdentInputerPU::getKontoID() { return kontoLubUkosnik(); }

KontoID TSWMFrmIdentInputerPU::findKontoID() {
    const std::string text = core::Trim(edIdent->Caption());
    int klasa = 5;
    int number = 0;
    if (text.empty())
        klasa = 5;
    else if (!std::isdigit(static_cast<unsigned char>(text[0])))
        klasa = 2;
    else if (std::tolower(static_cast<unsigned char>(text.back())) == 'd')
        klasa = 3;
    else if (std::tolower(static_cast<unsigned char>(text.back())) == 'u')
        klasa = 4;
    else if (text.find('/') == std::string::npos)
        klasa = core::TryStrToInt(text, number) ? 0 : 5;
    else
        klasa = slashId(text) >= 0 ? 1 : 5;

    switch (klasa) {
        case 0:
        case 1: {
            const KontoID k = getKontoID();
            if (identQueryValue(*query_,
                                "select id_konta_w from PU_KONTA_W where id_systemu=19 and id_konta_w=:ID",
                                k.getElementID()) > 0)
                return k;
            showNotFound();
            focusInput();
            return konto(-1);
        }
        case 2:
            return searchWith(new TSWMFrmQueryBuilderPdmPU(nullptr), text);
        case 3:
            return puSeekerDosId().findKontoByUmowa(text);
        case 4:
            return puSeekerDosId().findKontoByLokal(text);
        default:
            showMessage("Wprowadzona wartość nie jest poprawnym identyfikatorem konta wymiarowego");
            return konto(-1);
    }
}

void TSWMFrmIdentInputerPU::aciPodmiotExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderPdmPU(nullptr), "");
}

void TSWMFrmIdentInputerPU::aciAdresNierExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderAdrPU(nullptr), "");
}

void TSWMFrmIdentInputerPU::aciFakturyExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderFktPU(nullptr), new TSWMFrmListaKontFktPU(nullptr), "");
}

void TSWMFrmIdentInputerPU::aciDzialkiExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderDzkPU(nullptr), new TSWMFrmListaKontDzkPU(nullptr), "");
}

void registerScreensPU() {
    if (!hasIdentInputerMaker(mng::SysID(19)))
        setIdentInputerMaker(mng::SysID(19), [](mng::SysID) -> TSWMFrmIdentInputer* { return new TSWMFrmIdentInputerPU(); });
    if (!hasDisplayKontoMaker(mng::SysID(19)))
        setDisplayKontoMaker(mng::SysID(19), [](const KontoID& k) {
            TSWMDisplayKontoPU dlg(nullptr);
            dlg.showKonto(k);
        });
}

}  // namespace swm
