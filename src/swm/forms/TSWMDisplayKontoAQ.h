#pragma once
// The water-billing system's preview: the base dialog with nothing of the card in it.
// Controls: TSWMDisplayKontoAQ.form.
#include "swm/forms/TSWMDisplayKonto.h"

namespace swm {

class TSWMDisplayKontoAQ : public TSWMDisplayKonto {
public:
    explicit TSWMDisplayKontoAQ(ui::Component* owner = nullptr);
    void loadKonto(const KontoID&) override {}
};

}  // namespace swm
