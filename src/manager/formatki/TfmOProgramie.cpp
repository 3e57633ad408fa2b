/*
 * Shows an about box whose lines are filled each time FormShow runs, from the current
 * DialogContext for the system and operator and from FormatkiSettings for the maker. The
 * constructor only binds the controls and the handler.
 */
#include "manager/formatki/TfmOProgramie.h"

#include "manager/formatki/DialogContext.h"
#include "manager/formatki/FormatkiSettings.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmOProgramie);

namespace mng {


TfmOProgramie::TfmOProgramie(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paLogo, "paLogo")
        .member(imgLogo, "imgLogo")
        .member(lbNazwaSystemu, "lbNazwaSystemu")
        .member(lbProducent, "lbProducent")
        .member(lbOperator, "lbOperator")
        .member(lbPelnaNazwa, "lbPelnaNazwa")
        .member(lbAdres, "lbAdres")
        .member(lbKontakt, "lbKontakt")
        .member(btClose, "btClose")
        .handler("FormShow", this, &TfmOProgramie::FormShow);
    // The control pointers have no initial value, so the binder must list them before this call,
    // and none may be used until it returns.
    ui::LoadForm(*this, velmora_forms::TfmOProgramie, b);
}

void TfmOProgramie::FormShow(ui::Component*)
{
    const DialogContext& ctx = DialogContext::current();
    lbNazwaSystemu->SetCaption(ctx.systemName() + ", wersja " + ctx.programVersion());
    lbProducent->SetCaption(FormatkiSettings::makerName());
    // An operator op1 described as Kasa gives "Operator: op1  (Kasa)".
    lbOperator->SetCaption(literalCaption("Operator: " + ctx.userName() + "  (" + ctx.userDescription() + ")"));
    lbPelnaNazwa->SetCaption(FormatkiSettings::makerFullName());
    lbAdres->SetCaption(FormatkiSettings::makerAddress());
    lbKontakt->SetCaption(FormatkiSettings::makerContact());
    btClose->SetFocus();
}

}  // namespace mng
