#include "T_FEDITONE.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_FEDITONE);

T_FEDITONE::T_FEDITONE(ui::Component* owner) : T_FBASE(owner)
{
    ui::FormBinder b;
    b.member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .handler("FormCloseQuery", this, &T_FEDITONE::FormCloseQuery)
        .handler("bbWriteClick", this, &T_FEDITONE::bbWriteClick)  // virtual: derived forms take over
        .handler("bbCancelClick", this, &T_FEDITONE::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::T_FEDITONE, b);
    T_FEDITONE::setViewOnly(false);
}

void T_FEDITONE::setViewOnly(bool viewOnly)
{
    viewOnly_ = viewOnly;
    bbCancel->SetEnabled(!viewOnly);
    bbCancel->SetVisible(!viewOnly);
    bbWrite->SetCaption(viewOnly ? "Zamknij" : "Zapisz");
    bbWrite->Cancel = viewOnly;  // with "Anuluj" hidden, Escape presses "Zamknij"
}

bool T_FEDITONE::canClose() { return true; }
bool T_FEDITONE::canCancel() { return true; }
bool T_FEDITONE::save() { return true; }

void T_FEDITONE::FormCloseQuery(ui::Component*, bool& allowed)
{
    const bool answer = canClose();  // asked in every case
    allowed = viewOnly_ || answer;
}

void T_FEDITONE::bbWriteClick(ui::Component*)
{
    if (viewOnly_ || save())
        SetModalResult(ui::mrOk);
}

void T_FEDITONE::bbCancelClick(ui::Component*)
{
    if (viewOnly_ || canCancel())
        SetModalResult(ui::mrCancel);
}
