#include "T_FEDITMULTI.h"

#include "ui/Button.h"
#include "ui/DBNavigator.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_FEDITMULTI);

T_FEDITMULTI::T_FEDITMULTI(ui::Component* owner) : T_FEDITEXT(owner)
{
    ui::FormBinder b;
    b.member(sbSelect, "sbSelect")
        .member(dnaSkipper, "dnaSkipper")
        .member(bbEdit, "bbEdit")
        .handler("FormShow", this, &T_FEDITMULTI::FormShow)
        .handler("bbEditClick", this, &T_FEDITMULTI::bbEditClick)
        .handler("sbSelectClick", this, &T_FEDITMULTI::sbSelectClick);
    ui::LoadForm(*this, velmora_forms::T_FEDITMULTI, b);
    T_FEDITMULTI::setMode(0);
}

void T_FEDITMULTI::setViewOnly(bool viewOnly)
{
    T_FEDITEXT::setViewOnly(viewOnly);
    setMode(0);
}

void T_FEDITMULTI::setMode(int m)
{
    const bool browse = viewOnly() || (m != 1 && m != 2);
    dnaSkipper->SetEnabled(browse);
    sbSelect->SetEnabled(browse);
    bbEdit->SetEnabled(browse);
    bbCancel->SetEnabled(!browse);
    bbCancel->SetVisible(!browse);
    bbWrite->SetCaption(browse ? "Zamknij" : "Zapisz");
    if (m != mode_) {
        mode_ = m;
        modeChanged();
    }
}

void T_FEDITMULTI::modeChanged() {}
bool T_FEDITMULTI::beginEdit() { return false; }
void T_FEDITMULTI::select() {}

void T_FEDITMULTI::FormShow(ui::Component*) { setMode(0); }

void T_FEDITMULTI::bbWriteClick(ui::Component*)
{
    if (mode_ == 0)
        SetModalResult(ui::mrOk);
    else if (save())
        setMode(0);
}

void T_FEDITMULTI::bbCancelClick(ui::Component*)
{
    if (mode_ != 0 && canCancel())
        setMode(0);
}

void T_FEDITMULTI::bbEditClick(ui::Component*)
{
    if (!viewOnly() && beginEdit())
        setMode(1);
}

void T_FEDITMULTI::sbSelectClick(ui::Component*) { select(); }
