/*
 * Lets the operator tick several rows and returns their keys as one value. execute fills the list
 * and leaves the modal cycle to the base class, whose accept button calls back into acceptValue to
 * collect the keys. The three extra buttons check, invert or uncheck the whole list.
 */
#include "sqr/forms/TfmSQRParamGetCheckList.h"

#include "sqr/SQRScriptParam.h"
#include "sqr/forms/TfrmSQRGetCheckList.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmSQRParamGetCheckList);

namespace sqr {

TfmSQRParamGetCheckList::TfmSQRParamGetCheckList(ui::Component* owner, bool fixedLists) : TfmSQRParamGet(owner)
{
    ui::FormBinder b;
    b.member(BitBtn1, "BitBtn1")
        .member(BitBtn2, "BitBtn2")
        .member(BitBtn3, "BitBtn3")
        .handler("BitBtn1Click", this, &TfmSQRParamGetCheckList::BitBtn1Click)
        .handler("BitBtn2Click", this, &TfmSQRParamGetCheckList::BitBtn2Click)
        .handler("BitBtn3Click", this, &TfmSQRParamGetCheckList::BitBtn3Click);
    // The base constructor has already bound Panel2 and the shared buttons, so this binder names
    // only the added ones.
    ui::LoadForm(*this, velmora_forms::TfmSQRParamGetCheckList, b);
    frmSQRGetCheckList = new TfrmSQRGetCheckList(this);
    frmSQRGetCheckList->SetName("frmSQRGetCheckList");
    // Must be set before fill, which uses it to choose between a query and plain lines.
    frmSQRGetCheckList->fixedLists = fixedLists;
    frmSQRGetCheckList->PlaceInto(Panel2);
}

bool TfmSQRParamGetCheckList::execute(const SQRScriptParam& definition)
{
    // The list is filled first because the base call blocks until the window closes.
    frmSQRGetCheckList->fill(definition.keyField(), definition.listFields(), definition.sqlText());
    return TfmSQRParamGet::execute(definition);
}

bool TfmSQRParamGetCheckList::acceptValue()
{
    value_ = frmSQRGetCheckList->selectedKeys();
    return true;
}

void TfmSQRParamGetCheckList::BitBtn1Click(ui::Component*) { frmSQRGetCheckList->checkAll(); }
void TfmSQRParamGetCheckList::BitBtn2Click(ui::Component*) { frmSQRGetCheckList->invertChecks(); }
void TfmSQRParamGetCheckList::BitBtn3Click(ui::Component*) { frmSQRGetCheckList->uncheckAll(); }

}  // namespace sqr
