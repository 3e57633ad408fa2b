/*
 * Lets the operator pick one row of a table and returns its key. execute fills the grid and then
 * enters the base class's modal cycle, where the accept button or a double click leads to
 * acceptValue.
 */
#include "sqr/forms/TfmSQRParamGetGrid.h"

#include "sqr/SQRScriptParam.h"
#include "sqr/forms/TfrmSQRGetGrid.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmSQRParamGetGrid);

namespace sqr {

TfmSQRParamGetGrid::TfmSQRParamGetGrid(ui::Component* owner, bool fixedLists) : TfmSQRParamGet(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TfmSQRParamGetGrid, b);
    frmSQRGetGrid = new TfrmSQRGetGrid(this);
    frmSQRGetGrid->SetName("frmSQRGetGrid");
    // fill reads this flag, so it is set before execute can run.
    frmSQRGetGrid->fixedLists = fixedLists;
    frmSQRGetGrid->PlaceInto(Panel2);
    frmSQRGetGrid->dgrData->OnDblClick = [this](ui::Component* s) { frmSQRGetGriddgrDataDblClick(s); };
}

bool TfmSQRParamGetGrid::execute(const SQRScriptParam& definition)
{
    frmSQRGetGrid->fill(definition.keyField(), definition.listFields(), definition.sqlText(),
                        definition.displayNames());
    return TfmSQRParamGet::execute(definition);
}

bool TfmSQRParamGetGrid::acceptValue()
{
    // An empty table gives an empty key, and the window still closes as accepted.
    value_ = frmSQRGetGrid->selectedKey();
    return true;
}

void TfmSQRParamGetGrid::frmSQRGetGriddgrDataDblClick(ui::Component* s) { bbWriteClick(s); }

}  // namespace sqr
