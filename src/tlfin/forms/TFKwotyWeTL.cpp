#include "tlfin/forms/TFKwotyWeTL.h"

#include "components/NumEdit.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TFKwotyWeTL);

namespace tlfin {

TFKwotyWeTL::TFKwotyWeTL(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paBottom, "paBottom")
        .member(paClient, "paClient")
        .member(bbOk, "bbOk")
        .member(neKwota, "neKwota")
        .member(lbVAT, "lbVAT")
        .member(neVAT, "neVAT")
        .handler("FormShow", this, &TFKwotyWeTL::FormShow)
        .handler("neKwotaKeyDown", this, &TFKwotyWeTL::editKeyDown)
        .handler("neVATKeyDown", this, &TFKwotyWeTL::editKeyDown);
    ui::LoadForm(*this, velmora_forms::TFKwotyWeTL, b);
    SetActiveControl(neKwota);
}

void TFKwotyWeTL::FormShow(ui::Component*) { SetActiveControl(neKwota); }

void TFKwotyWeTL::editKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key != ui::VK_RETURN) return;
    SelectNext(dynamic_cast<ui::Control*>(sender));
    key = 0;
}

}  // namespace tlfin
