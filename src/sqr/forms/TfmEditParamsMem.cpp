/*
 * Edits lines as free text in a memo inside a modal window. A caller runs execute, which sizes the
 * window, hands the lines to the embedded frame and blocks until closing, and then reads the text
 * with getLines. The verdict travels through result_, while the two font buttons change only how
 * the memo looks.
 */
#include "sqr/forms/TfmEditParamsMem.h"

#include "sqr/forms/TfrmSQRParams.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmEditParamsMem);

namespace sqr {

TfmEditParamsMem::TfmEditParamsMem(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paClient, "paClient")
        .member(BitBtn1, "BitBtn1")
        .member(BitBtn2, "BitBtn2")
        .member(sbFontPlus, "sbFontPlus")
        .member(sbFontMinus, "sbFontMinus")
        .handler("BitBtn1Click", this, &TfmEditParamsMem::BitBtn1Click)
        .handler("BitBtn2Click", this, &TfmEditParamsMem::BitBtn2Click)
        .handler("sbFontPlusClick", this, &TfmEditParamsMem::sbFontPlusClick)
        .handler("sbFontMinusClick", this, &TfmEditParamsMem::sbFontMinusClick);
    ui::LoadForm(*this, velmora_forms::TfmEditParamsMem, b);
    frmSQRParams1 = new TfrmSQRParams(this);
    frmSQRParams1->SetName("frmSQRParams1");
    frmSQRParams1->PlaceInto(paClient);
    // The memo belongs to the frame, so it can take the focus only once the frame exists.
    SetActiveControl(frmSQRParams1->memParams);
}

bool TfmEditParamsMem::execute(const std::vector<std::string>& lines, int width, int height)
{
    SetWidth(width);
    SetHeight(height);
    frmSQRParams1->setLines(lines);
    ShowModal();
    return result_;
}

void TfmEditParamsMem::getLines(std::vector<std::string>& lines) const { frmSQRParams1->getLines(lines); }

void TfmEditParamsMem::sbFontPlusClick(ui::Component*)
{
    // The size is changed on a local font, so the memo shows it only after SetFont.
    ui::Font f = frmSQRParams1->memParams->GetFont();
    f.Size += 1;
    frmSQRParams1->memParams->SetFont(f);
}

void TfmEditParamsMem::sbFontMinusClick(ui::Component*)
{
    ui::Font f = frmSQRParams1->memParams->GetFont();
    // Size 6 is the floor: a click at 7 gives 6, a click at 6 does nothing.
    if (f.Size > 6)
    {
        f.Size -= 1;
        frmSQRParams1->memParams->SetFont(f);
    }
}

void TfmEditParamsMem::BitBtn1Click(ui::Component*)
{
    result_ = true;
    Close();
}

void TfmEditParamsMem::BitBtn2Click(ui::Component*)
{
    result_ = false;
    Close();
}

}  // namespace sqr
