/*
 * Edits name=value lines in a value grid inside a modal window. A caller runs execute, which sizes
 * the window, loads the lines and blocks until it closes, and then collects the edited lines with
 * getValues. The buttons only record the verdict in result_ and close the window.
 */
#include "sqr/forms/TfmEditParamsGrid.h"

#include "sqr/forms/TfrmSQRParamsCG.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmEditParamsGrid);

namespace sqr {

TfmEditParamsGrid::TfmEditParamsGrid(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paClient, "paClient")
        .member(BitBtn1, "BitBtn1")
        .member(BitBtn2, "BitBtn2")
        .handler("BitBtn1Click", this, &TfmEditParamsGrid::BitBtn1Click)
        .handler("BitBtn2Click", this, &TfmEditParamsGrid::BitBtn2Click);
    ui::LoadForm(*this, velmora_forms::TfmEditParamsGrid, b);
    // paClient is null until LoadForm has bound it, so the frame can be placed only now.
    frmSQRParams1 = new TfrmSQRParamsCG(this);
    frmSQRParams1->SetName("frmSQRParams1");
    frmSQRParams1->PlaceInto(paClient);
}

bool TfmEditParamsGrid::execute(const std::vector<std::string>& lines, int width, int height)
{
    SetWidth(width);
    SetHeight(height);
    // Without a script LONGNAME is simply the name before "=".
    frmSQRParams1->load(lines, nullptr);
    ShowModal();
    return result_;
}

void TfmEditParamsGrid::getValues(std::vector<std::string>& lines) { frmSQRParams1->store(lines); }

void TfmEditParamsGrid::BitBtn1Click(ui::Component*)
{
    result_ = true;
    Close();
}

void TfmEditParamsGrid::BitBtn2Click(ui::Component*)
{
    result_ = false;
    Close();
}

}  // namespace sqr
