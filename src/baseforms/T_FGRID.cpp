#include "T_FGRID.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_FGRID);

T_FGRID::T_FGRID(ui::Component* owner) : T_FEDITEXT(owner)
{
    ui::FormBinder b;
    b.member(dgrData, "dgrData")
        .member(bbAppend, "bbAppend")
        .member(bbEdit, "bbEdit")
        .member(bbDelete, "bbDelete")
        .handler("FormShow", this, &T_FGRID::FormShow)
        .handler("bbAppendClick", this, &T_FGRID::bbAppendClick)
        .handler("bbEditClick", this, &T_FGRID::bbEditClick)
        .handler("bbDeleteClick", this, &T_FGRID::bbDeleteClick);
    ui::LoadForm(*this, velmora_forms::T_FGRID, b);
    dgrData->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                        ui::dgTabs | ui::dgRowSelect | ui::dgAlwaysShowSelection);
}

void T_FGRID::setViewOnly(bool viewOnly)
{
    T_FEDITEXT::setViewOnly(viewOnly);
    bbAppend->SetVisible(!viewOnly);
    bbEdit->SetVisible(!viewOnly);
    bbDelete->SetVisible(!viewOnly);
    updateButtons(true, false);
}

bool T_FGRID::append() { return false; }
bool T_FGRID::edit() { return false; }
bool T_FGRID::remove() { return false; }
void T_FGRID::choose() {}

void T_FGRID::updateButtons(bool allow, bool enableWrite)
{
    if (viewOnly())
        return;
    data::DataSource* ds = dgrData->DataSource();
    const bool hasData = ds && ds->GetDataSet() && !ds->GetDataSet()->IsEmpty();
    bbEdit->SetEnabled(hasData && allow);
    bbDelete->SetEnabled(hasData && allow);
    bbAppend->SetEnabled(allow);
    if (enableWrite)
        bbWrite->SetEnabled(true);
}

void T_FGRID::run(bool (T_FGRID::*operation)())
{
    updateButtons(false, false);
    bool changed = false;
    try {
        changed = (this->*operation)();
    } catch (...) {
        updateButtons(true, false);  // a failed operation leaves the buttons usable
        throw;
    }
    updateButtons(true, changed);
}

void T_FGRID::FormShow(ui::Component*)
{
    updateButtons(true, false);
    bbWrite->SetEnabled(viewOnly());
}

void T_FGRID::bbAppendClick(ui::Component*)
{
    run(&T_FGRID::append);
}

void T_FGRID::bbEditClick(ui::Component*)
{
    if (viewOnly() && selectionMode) {
        choose();
        SetModalResult(ui::mrOk);
        return;
    }
    run(&T_FGRID::edit);
}

void T_FGRID::bbDeleteClick(ui::Component*)
{
    run(&T_FGRID::remove);
}
