/*
 * Drives the write and cancel buttons of an edit window through virtual steps that derived dialogs
 * override. A step that returns false leaves the modal result unset, so the window stays open.
 */
#include "NOMARIS/screens/TfmNMEditBase.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmNMEditBase);

namespace nms {

TfmNMEditBase::TfmNMEditBase(ui::Component* owner) : ui::Form(owner) {
    ui::FormBinder b;
    b.member(paMain, "paMain")
        .member(paBottom, "paBottom")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .handler("bbWriteClick", this, &TfmNMEditBase::bbWriteClick)
        .handler("bbCancelClick", this, &TfmNMEditBase::bbCancelClick)
        .handler("FormCloseQuery", this, &TfmNMEditBase::FormCloseQuery)
        .handler("FormShow", this, &TfmNMEditBase::FormShow)
        .handler("FormKeyPress", this, &TfmNMEditBase::FormKeyPress);
    ui::LoadForm(*this, velmora_forms::TfmNMEditBase, b);
}

void TfmNMEditBase::showCloseButton(bool close) { bbWrite->SetCaption(close ? "Zamknij" : "Zapisz"); }

void TfmNMEditBase::bbWriteClick(ui::Component*) {
    // The order matters: save() is not called when validate() refuses.
    if (validate() && save()) SetModalResult(ui::mrOk);
}

void TfmNMEditBase::bbCancelClick(ui::Component*) {
    if (cancel()) SetModalResult(ui::mrCancel);
}

void TfmNMEditBase::FormKeyPress(ui::Component* sender, char32_t& key) {
    // Enter typed in a control moves on to the next one; the form's own key presses pass through
    // untouched.
    if (key != U'\r' || sender == this) return;
    if (auto* c = dynamic_cast<ui::Control*>(sender)) SelectNext(c);
    // Clearing the key marks Enter as used, so the control does not process it as well.
    key = 0;
}

}  // namespace nms
