#include "swm/forms/TSWMFrmIdentInputerLE.h"

#include <cctype>

#include "core/Convert.h"
#include "core/Text.h"
#include "swm/DisplayMakers.h"
#include "swm/Interfaces.h"
#include "swm/forms/TSWMDisplayKontoLE.h"
#include "swm/forms/SwmIdentQuery.h"
#include "swm/forms/TSWMFrmListaKontLE.h"
#include "swm/forms/TSWMFrmQueryBuilderLE.h"
#include "ui/Action.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TSWMFrmIdentInputerLE);

namespace swm {

TSWMFrmIdentInputerLE::TSWMFrmIdentInputerLE(ui::Component* owner)
    : TSWMFrmIdentInputerTab(owner, "LE_KONTA_W", 18) {
    ui::FormBinder b;
    b.member(aciFaktura, "aciFaktura")
        .member(aciDzialka, "aciDzialka")
        .handler("aciPodmiotExecute", this, &TSWMFrmIdentInputerLE::aciPodmiotExecute)
        .handler("aciAdresNierExecute", this, &TSWMFrmIdentInputerLE::aciAdresNierExecute)
        .handler("aciFakturaExecute", this, &TSWMFrmIdentInputerLE::aciFakturaExecute)
        .handler("aciDzialkaExecute", this, &TSWMFrmIdentInputerLE::aciDzialkaExecute);
    ui::LoadForm(*this, velmora_forms::TSWMFrmIdentInputerLE, b);
    setListaKont(new TSWMFrmListaKontLE(nullptr));
}

TSWMFrmIdentInputerLE::~TSWMFrmIdentInputerLE() = default;

KontoID TSWMFrmIdentInputerLE::getKontoID() { return kontoLubUkosnik(); }

KontoID TSWMFrmIdentInputerLE::findKontoID() {
    const std::string text = core::Trim(edIdent->Caption());
    if (text.empty()) return konto(-1);
    if (!std::isdigit(static_cast<unsigned char>(text[0])))
        return searchWith(new TSWMFrmQueryBuilderPdmLE(nullptr), text);

    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
    if (kind == 'm' || kind == 'r' || kind == 'n') {
        // A contract of the DOS register: its number with the kind's offset.
        const std::string body = text.substr(0, text.size() - 1);
        int number = -1;
        if (body.find('/') != std::string::npos)
            number = slashId(body);
        else if (!core::TryStrToInt(body, number))
            number = -1;
        if (number < 0) {
            showMessage("Wprowadzona wartość nie jest poprawnym identyfikatorem konta wymiarowego");
            return konto(-1);
        }
        number += kind == 'm' ? 20000000 : kind == 'r' ? 30000000 : 50000000;
        const int id =
            identQueryValue(*query_, "select ID_KONTA_W from LE_DOS_UMO_LINK where ID_UMOWY = :ID", number);
        if (id > 0) return konto(id);
        showNotFound();
        focusInput();
        return konto(-1);
    }

    int id = -1;
    if (text.find('/') == std::string::npos) {
        if (!core::TryStrToInt(text, id)) id = -1;
    } else {
        id = slashId(text);
    }
    if (id < 0) {
        showMessage("Wprowadzona wartość nie jest poprawnym identyfikatorem konta wymiarowego");
        return konto(-1);
    }
    if (identQueryValue(*query_, "select ID_KONTA_W from LE_KONTA_W where ID_SYSTEMU = 18 and ID_KONTA_W = :ID", id) >
        0)
        return konto(id);
    showNotFound();
    focusInput();
    return konto(-1);
}

void TSWMFrmIdentInputerLE::aciPodmiotExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderPdmLE(nullptr), "");
}

void TSWMFrmIdentInputerLE::aciAdresNierExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderAdrLE(nullptr), "");
}

void TSWMFrmIdentInputerLE::aciFakturaExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderFktLE(nullptr), new TSWMFrmListaKontFktLE(nullptr), "");
}

void TSWMFrmIdentInputerLE::aciDzialkaExecute(ui::Component*) {
    searchAndApply(new TSWMFrmQueryBuilderDzkLE(nullptr), new TSWMFrmListaKontDzkLE(nullptr), "");
}

void registerScreensLE() {
    if (!hasIdentInputerMaker(mng::SysID(18)))
        setIdentInputerMaker(mng::SysID(18), [](mng::SysID) -> TSWMFrmIdentInputer* { return new TSWMFrmIdentInputerLE(); });
    if (!hasDisplayKontoMaker(mng::SysID(18)))
        setDisplayKontoMaker(mng::SysID(18), [](const KontoID& k) {
            TSWMDisplayKontoLE dlg(nullptr);
            dlg.showKonto(k);
        });
}

}  // namespace swm
