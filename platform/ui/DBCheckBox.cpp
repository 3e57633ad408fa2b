/*
 * Binds a check box to one dataset field in both directions. A data change from the link runs
 * showField, which sets the box from the field; a click arrives in stateChanged, which puts the
 * dataset into edit and writes the field at once. Both paths share showing_, so that a state set
 * from the field is not taken for a click.
 */
#include "ui/DBCheckBox.h"

#include "ui/FieldDataLink.h"

#include "core/Text.h"
#include "data/DataSource.h"
#include "data/Field.h"

#include <QApplication>

namespace ui {

DBCheckBox::DBCheckBox(Component* owner, Control* parent)
    : CheckBox(owner, parent), link_(std::make_unique<FieldDataLink>())
{
    link_->OnDataChange = [this] { showField(); };
}

DBCheckBox::~DBCheckBox() = default;
data::DataSource* DBCheckBox::DataSource() const { return link_->DataSource(); }
void DBCheckBox::SetDataSource(data::DataSource* s) { link_->SetDataSource(s); }
const std::string& DBCheckBox::DataField() const { return link_->FieldName(); }
void DBCheckBox::SetDataField(const std::string& name) { link_->SetFieldName(name); }

void DBCheckBox::showField()
{
    showing_ = true;
    data::Field* f = link_->GetField();
    if (!f || f->IsNull())
        SetState(CheckState::Unchecked);
    else if (f->DataType() == data::FieldType::ftBoolean)
        SetChecked(f->AsBoolean());
    else
    {
        // Trailing blanks do not count: with ValueChecked "T", a field holding "T  " ticks the
        // box. A value equal to neither text shows as grayed.
        const std::string v = core::TrimRight(f->AsString());
        SetState(core::SameText(v, core::TrimRight(ValueChecked))     ? CheckState::Checked
                 : core::SameText(v, core::TrimRight(ValueUnchecked)) ? CheckState::Unchecked
                                                                      : CheckState::Grayed);
    }
    showing_ = false;
}

void DBCheckBox::stateChanged()
{
    if (!showing_ && link_->GetField())
    {
        // Read before Edit, because a data change on entering edit would set the box back to the
        // field's old value.
        const bool on = Checked();
        if (!link_->Edit())
        {
            QApplication::beep();
            showField();
            return;
        }
        data::Field* f = link_->GetField();
        showing_ = true;
        if (f->DataType() == data::FieldType::ftBoolean)
            f->SetAsBoolean(on);
        else
            f->SetAsString(on ? ValueChecked : ValueUnchecked);
        showing_ = false;
    }
    CheckBox::stateChanged();
}

}  // namespace ui
