#include "T_FEDITEXT.h"

#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_FEDITEXT);

T_FEDITEXT::T_FEDITEXT(ui::Component* owner) : T_FEDITONE(owner)
{
    ui::FormBinder b;
    b.member(paTop, "paTop");
    ui::LoadForm(*this, velmora_forms::T_FEDITEXT, b);
}
