#pragma once
// "Rozksięgowanie kwoty wpłaty na raty należności": method 2. The operator states the
// costs and interest of the payment; "&Rozksięguj" spreads the rest over the principal of
// the chosen dues, and what is left is an overpayment on the liability chosen. "&Księguj"
// hands it to RozNal2Commit. Controls: T_RozNal2FRM.form.
#include <functional>
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/OknoZFormy.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalBaza.h"
#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
}  // namespace ui

namespace ksiegowy {

class RozNal2Commit;

class T_RozNal2FRM : public RozNalBaza {
public:
    explicit T_RozNal2FRM(ui::Component* owner = nullptr);
    ~T_RozNal2FRM() override;

    // 0 without showing when the account has no open dues; else the modal result.
    int ShowModal() override;

    RozNal2Commit& commit() { return *commit_; }

    TNumEdit* m_WplKwotaNE;
    TNumEdit* m_OdsetkiED;
    ui::Button* m_PrzelBB;
    TNumEdit* m_SumaNaNalED;
    TNumEdit* m_KosztyNE;
    TNumEdit* m_OdsetkiNE;
    TNumEdit* m_RazemNE;

private:
    void prepare();
    void prepareKK();
    void refreshPaTop();
    void refreshKoszty();
    void refreshLista();
    void rozksieguj();
    void refreshKwoty() override;
    bool bezKwoty() const override;
    void rozksiegujNaNal();

    void bbWriteClick(ui::Component* sender);
    void m_RozKsgBBClick(ui::Component* sender);
    void m_PrzelBBClick(ui::Component* sender);
    void sumujKwoty(ui::Component* sender);

    std::unique_ptr<RozNal2Commit> commit_;
};

// The method-2 window as the selector opens it.
using OknoRozNal2 = OknoZFormy<T_RozNal2FRM>;

// Puts the method-2 window among the selector's windows (letter 'K').
void instalujRozNal2();

}  // namespace ksiegowy
