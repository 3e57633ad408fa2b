#include "payments/Nomaris.h"

#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/Podmiot.h"
#include "payments/Przelew.h"
#include "payments/TdmModul.h"

namespace przelewy {

namespace {
std::unique_ptr<Nomaris>& nomarisHolder() {
    static std::unique_ptr<Nomaris> holder;
    return holder;
}
}  // namespace

Nomaris& Nomaris::instance() {
    std::unique_ptr<Nomaris>& h = nomarisHolder();
    if (!h) h.reset(new Nomaris());
    else h->inicjuj();
    return *h;
}

void Nomaris::zakoncz() { nomarisHolder().reset(); }

Nomaris::Nomaris() { inicjuj(); }

Nomaris::~Nomaris() { zwolnij(); }

void Nomaris::inicjuj() {
    if (gotowy_) return;
    TdmModul* dm = dmModul();
    managerNM_ = std::make_unique<nms::ManagerNM>(dm ? dm->getConnection() : nullptr);
    gotowy_ = true;
}

void Nomaris::zwolnij() {
    if (!gotowy_) return;
    managerNM_.reset();
    gotowy_ = false;
}

bool Nomaris::wybierzOsobe(TOsoba& party) {
    if (!gotowy_) return false;
    if (!managerNM_->checkRights(true)) return false;
    const nms::Podmiot p = managerNM_->selectKind('N', true);
    if (!p.isDefined()) return false;
    party.setIdOsoby(p.getOsobaId().getValue());
    party.setNazwa(p.getNazwa() + " " + p.getAdresText(false), "", "", "");
    return true;
}

}  // namespace przelewy
