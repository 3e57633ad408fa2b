/*
 * Asks for a number and leaves it in count, which is taken from the spin edit only when the button
 * ends the dialog with mrOk.
 */
#include "TmsgGetNumOplat.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/SpinEdit.h"

VELMORA_FORM(TmsgGetNumOplat);

TmsgGetNumOplat::TmsgGetNumOplat(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(edNumOplat, "edNumOplat")
        .member(BitBtn1, "BitBtn1")
        .handler("FormActivate", this, &TmsgGetNumOplat::FormActivate)
        .handler("BitBtn1Click", this, &TmsgGetNumOplat::BitBtn1Click);
    ui::LoadForm(*this, velmora_forms::TmsgGetNumOplat, b);
    edNumOplat->SetRange(1, 32767);
}

// Resets both values, so a dialog shown again does not start from the previous answer.
void TmsgGetNumOplat::FormActivate(ui::Component*)
{
    count = 1;
    edNumOplat->SetValue(1);
    SetActiveControl(edNumOplat);
}

void TmsgGetNumOplat::BitBtn1Click(ui::Component*)
{
    count = edNumOplat->Value();
    SetModalResult(ui::mrOk);
}
