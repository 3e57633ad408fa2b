#pragma once
// The lease system's identifier input: an account id ("1/5" is 100005), a contract of the
// DOS register with its kind letter ("12/34r"), or a name that starts a person search; the
// searches by address, invoice and parcel on buttons of their own.
// Controls: TSWMFrmIdentInputerLE.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputerTab.h"

namespace swm {

class TSWMFrmIdentInputerLE : public TSWMFrmIdentInputerTab {
public:
    explicit TSWMFrmIdentInputerLE(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerLE() override;

    KontoID getKontoID() override;
    KontoID findKontoID() override;

    void aciPodmiotExecute(ui::Component* sender);
    void aciAdresNierExecute(ui::Component* sender);
    void aciFakturaExecute(ui::Component* sender);
    void aciDzialkaExecute(ui::Component* sender);

private:
    ui::Action* aciFaktura = nullptr;
    ui::Action* aciDzialka = nullptr;
};

// Joins the lease system's input and preview to the registry.
void registerScreensLE();

}  // namespace swm
