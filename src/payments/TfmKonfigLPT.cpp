/*
 * Connects the three radio groups and two buttons to their members and loads the form; no event
 * handlers are bound here.
 */
#include "payments/TfmKonfigLPT.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/RadioGroup.h"

VELMORA_FORM(TfmKonfigLPT);

namespace przelewy {

TfmKonfigLPT::TfmKonfigLPT(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(rgPort, "rgPort")
        .member(rgEmulacja, "rgEmulacja")
        .member(rgStrKodowa, "rgStrKodowa")
        .member(btZapisz, "btZapisz")
        .member(btAnuluj, "btAnuluj");
    ui::LoadForm(*this, velmora_forms::TfmKonfigLPT, b);
}

}  // namespace przelewy
