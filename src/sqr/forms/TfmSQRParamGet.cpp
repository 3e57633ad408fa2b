/*
 * Runs the modal accept-or-cancel cycle shared by the windows that pick a value. A derived window
 * fills its frame, calls this execute, and stores the choice in value_ from its acceptValue. The
 * virtual hooks decide whether a button or a close attempt may really end the window.
 */
#include "sqr/forms/TfmSQRParamGet.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmSQRParamGet);

namespace sqr {

TfmSQRParamGet::TfmSQRParamGet(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paBottom, "paBottom")
        .member(paTools, "paTools")
        .member(Panel2, "Panel2")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TfmSQRParamGet::FormShow)
        .handler("FormCloseQuery", this, &TfmSQRParamGet::FormCloseQuery)
        .handler("bbWriteClick", this, &TfmSQRParamGet::bbWriteClick)
        .handler("bbCancelClick", this, &TfmSQRParamGet::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TfmSQRParamGet, b);
}

bool TfmSQRParamGet::execute(const SQRScriptParam&)
{
    ShowModal();
    return accepted_;
}

// Cleared at each showing, so a window used again does not report its previous answer.
void TfmSQRParamGet::FormShow(ui::Component*) { accepted_ = false; }

void TfmSQRParamGet::bbWriteClick(ui::Component*)
{
    accepted_ = true;
    // The window stays open when the hook returns false, as no modal result is set.
    if (acceptValue())
        SetModalResult(ui::mrOk);
}

void TfmSQRParamGet::bbCancelClick(ui::Component*)
{
    accepted_ = false;
    if (cancelAllowed())
        SetModalResult(ui::mrCancel);
}

void TfmSQRParamGet::FormCloseQuery(ui::Component*, bool& canClose) { canClose = closeAllowed(); }

}  // namespace sqr
