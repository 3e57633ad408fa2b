#include "ui/DBRadioGroup.h"

#include "ui/FieldDataLink.h"

#include "core/Text.h"
#include "data/DataSource.h"
#include "data/Field.h"

#include <QApplication>

namespace ui {

DBRadioGroup::DBRadioGroup(Component* owner, Control* parent)
    : RadioGroup(owner, parent), link_(std::make_unique<FieldDataLink>())
{
    link_->OnDataChange = [this] { showField(); };
}

DBRadioGroup::~DBRadioGroup() = default;
data::DataSource* DBRadioGroup::DataSource() const { return link_->DataSource(); }
void DBRadioGroup::SetDataSource(data::DataSource* s) { link_->SetDataSource(s); }
const std::string& DBRadioGroup::DataField() const { return link_->FieldName(); }
void DBRadioGroup::SetDataField(const std::string& name) { link_->SetFieldName(name); }

void DBRadioGroup::SetValues(const std::vector<std::string>& values)
{
    values_ = values;
    showField();
}

std::string DBRadioGroup::valueOf(int i) const
{
    if (i < 0)
        return {};
    if (i < int(values_.size()))
        return values_[std::size_t(i)];
    return i < int(Items().size()) ? Items()[std::size_t(i)] : std::string();
}

std::string DBRadioGroup::Value() const { return valueOf(ItemIndex()); }

void DBRadioGroup::showField()
{
    showing_ = true;
    int found = -1;
    if (data::Field* f = link_->GetField(); f && !f->IsNull())
    {
        const std::string v = core::TrimRight(f->AsString());
        for (int i = 0; i < int(Items().size()); ++i)
            if (core::TrimRight(valueOf(i)) == v)
            {
                found = i;
                break;
            }
    }
    SetItemIndex(found);
    showing_ = false;
}

void DBRadioGroup::indexChanged()
{
    if (!showing_ && link_->GetField())
    {
        const std::string v = Value();
        if (!link_->Edit())
        {
            QApplication::beep();
            showField();
            return;
        }
        showing_ = true;
        link_->GetField()->SetAsString(v);
        showing_ = false;
    }
    RadioGroup::indexChanged();
}

}  // namespace ui
