/*
 * Builds two base windows in layers, each constructor loading its own form definition.
 */
#include "T_FBazowa.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_FBazowa);
VELMORA_FORM(T_FBazOK);

T_FBazowa::T_FBazowa(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paTop, "paTop").member(paClient, "paClient").member(paBottom, "paBottom");
    ui::LoadForm(*this, velmora_forms::T_FBazowa, b);
}

// The base constructor has already loaded the three panels; this load adds to them.
T_FBazOK::T_FBazOK(ui::Component* owner) : T_FBazowa(owner)
{
    ui::FormBinder b;
    b.member(paOK, "paOK").member(bbOK, "bbOK");
    ui::LoadForm(*this, velmora_forms::T_FBazOK, b);
}
