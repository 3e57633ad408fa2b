#include "swm/forms/TSWMDisplayKontoAQ.h"

#include "ui/FormLoader.h"

VELMORA_FORM(TSWMDisplayKontoAQ);

namespace swm {

TSWMDisplayKontoAQ::TSWMDisplayKontoAQ(ui::Component* owner) : TSWMDisplayKonto(owner) {
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMDisplayKontoAQ, b);
}

}  // namespace swm
