#include "swm/forms/TSWMFrmIdentInputerTab.h"

#include "core/Text.h"
#include "swm/forms/SwmIdentQuery.h"
#include "ui/Edit.h"

namespace swm {

TSWMFrmIdentInputerTab::TSWMFrmIdentInputerTab(ui::Component* owner, const char* tabela, int system)
    : TSWMFrmIdentInputer(owner), query_(std::make_unique<mng::QueryDB>()), tabela_(tabela), system_(system) {}

TSWMFrmIdentInputerTab::~TSWMFrmIdentInputerTab() = default;

KontoID TSWMFrmIdentInputerTab::firstKontoID() {
    return konto(identStepValue(*query_, tabela_, system_, IdentKrok::Pierwsze));
}

KontoID TSWMFrmIdentInputerTab::lastKontoID() {
    return konto(identStepValue(*query_, tabela_, system_, IdentKrok::Ostatnie));
}

KontoID TSWMFrmIdentInputerTab::priorKontoID(const KontoID& current) {
    return konto(identStepValue(*query_, tabela_, system_, IdentKrok::Poprzednie, current.getElementID()));
}

KontoID TSWMFrmIdentInputerTab::nextKontoID(const KontoID& current) {
    return konto(identStepValue(*query_, tabela_, system_, IdentKrok::Nastepne, current.getElementID()));
}

KontoID TSWMFrmIdentInputerTab::kontoLubUkosnik() {
    const KontoID k = TSWMFrmIdentInputer::getKontoID();
    if (k.isDefined()) return k;
    return konto(slashId(core::Trim(edIdent->Caption())));
}

}  // namespace swm
