#pragma once
// The water-billing system's identifier input: ids of system 20 in the ledger's account
// table, a typed number checked there, anything else a person search; the invoice search
// on a button of its own.
// Controls: TSWMFrmIdentInputerAQ.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputerTab.h"

namespace swm {

class TSWMFrmIdentInputerAQ : public TSWMFrmIdentInputerTab {
public:
    explicit TSWMFrmIdentInputerAQ(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerAQ() override;

    KontoID findKontoID() override;

    void aciPodmiotExecute(ui::Component* sender);
    void aciFakturyExecute(ui::Component* sender);

private:
    ui::Action* aciFaktury = nullptr;
};

// Joins the water-billing system's input and preview to the registry.
void registerScreensAQ();

}  // namespace swm
