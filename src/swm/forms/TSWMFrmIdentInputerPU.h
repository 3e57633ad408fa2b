#pragma once
// The perpetual-usufruct system's identifier input: an account id ("12/345" is 1200345), a
// DOS contract ("12/345d") or flat ("12/5u") through the seeker, or a name that starts a
// person search; the searches by address, invoice and parcel on buttons of their own.
// Controls: TSWMFrmIdentInputerPU.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputerTab.h"

namespace swm {

class TSWMFrmIdentInputerPU : public TSWMFrmIdentInputerTab {
public:
    explicit TSWMFrmIdentInputerPU(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerPU() override;

    KontoID getKontoID() override;
    KontoID findKontoID() override;

    void aciPodmiotExecute(ui::Component* sender);
    void aciAdresNierExecute(ui::Component* sender);
    void aciFakturyExecute(ui::Component* sender);
    void aciDzialkiExecute(ui::Component* sender);

private:
    ui::Action* aciFaktury = nullptr;
    ui::Action* aciDzialki = nullptr;
};

// Joins the perpetual-usufruct system's input and preview to the registry.
void registerScreensPU();

}  // namespace swm
