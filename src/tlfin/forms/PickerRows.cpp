#ifndef VELMORA_REDUCED
#include "tlfin/forms/PickerRows.h"

#include "baseforms/T_FGRID.h"
#include "ui/Button.h"
#include "ui/Types.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace tlfin {

void scanRows(data::DataSet& ds, bool forward, bool fromCurrent, const std::function<bool()>& match)
{
    if (!ds.Active()) return;
    ds.DisableControls();
    int found = ds.RecNo();
    try {
        if (!fromCurrent) forward ? ds.Next() : ds.Prior();
        while (forward ? !ds.Eof() : !ds.Bof()) {
            if (match()) {
                found = ds.RecNo();
                break;
            }
            forward ? ds.Next() : ds.Prior();
        }
    } catch (...) {
        ds.EnableControls();
        throw;
    }
    ds.First();
    if (found > 1) ds.MoveBy(found - 1);
    ds.EnableControls();
}

void typeAhead(data::DataSet& ds, const std::string& field, char32_t key)
{
    std::string typed;
    core::utf8Append(typed, key);
    if (!ds.Eof()) ds.Next();
    while (!ds.Eof()) {
        const std::string text = core::Trim(ds.FieldByName(field).AsString());
        if (!text.empty() && core::startsWith(text, typed)) return;
        ds.Next();
    }
}

void showChoosingButtons(T_FGRID& form)
{
    form.bbEdit->SetVisible(false);
    form.bbDelete->SetVisible(false);
    form.bbAppend->SetVisible(false);
    form.bbCancel->SetVisible(true);
    form.bbWrite->SetVisible(true);
    form.bbWrite->SetEnabled(true);
    form.bbWrite->SetCaption("Wybierz");
}

void findOnKey(int& key, const std::function<void(bool forward)>& find)
{
    if (key != ui::VK_F3 && key != ui::VK_F4) return;
    const bool forward = key == ui::VK_F3;
    key = 0;
    find(forward);
}

}  // namespace tlfin
#endif
