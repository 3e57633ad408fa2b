#include "ui/FieldDataLink.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

namespace ui {

FieldDataLink::~FieldDataLink()
{
    if (source_)
        source_->RemoveLink(this);
}

void FieldDataLink::SetDataSource(data::DataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        source_->RemoveLink(this);
    source_ = source;
    if (source_)
        source_->AddLink(this);
    bindField();
    dataChanged();
}

void FieldDataLink::SetFieldName(const std::string& name)
{
    fieldName_ = name;
    bindField();
    dataChanged();
}

data::DataSet* FieldDataLink::GetDataSet() const
{
    return source_ ? source_->GetDataSet() : nullptr;
}

bool FieldDataLink::Active() const
{
    data::DataSet* ds = GetDataSet();
    return ds && ds->Active();
}

bool FieldDataLink::Editing() const
{
    data::DataSet* ds = GetDataSet();
    return ds && (ds->State() == data::DataSetState::dsEdit || ds->State() == data::DataSetState::dsInsert);
}

bool FieldDataLink::CanModify() const
{
    data::DataSet* ds = GetDataSet();
    return field_ && ds && ds->Active() && ds->CanModify() && !field_->ReadOnly() &&
           !field_->Calculated();
}

bool FieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    if (Editing())
        return true;
    return source_->Edit();
}

void FieldDataLink::Reset()
{
    modified_ = false;
    dataChanged();
}

void FieldDataLink::UpdateRecord()
{
    if (!modified_ || updating_)
        return;
    updating_ = true;
    try
    {
        if (OnUpdateData && field_)
            OnUpdateData();
    }
    catch (...)
    {
        updating_ = false;
        throw;
    }
    updating_ = false;
    modified_ = false;
}

void FieldDataLink::bindField()
{
    field_ = nullptr;
    data::DataSet* ds = GetDataSet();
    if (ds && ds->Active() && !fieldName_.empty())
        field_ = ds->FindField(fieldName_);
}

void FieldDataLink::dataChanged()
{
    if (updating_)
        return;
    modified_ = false;
    if (OnDataChange)
        OnDataChange();
}

void FieldDataLink::activeChanged(bool)
{
    bindField();
    dataChanged();
    if (OnEditingChange)
        OnEditingChange();
}

void FieldDataLink::dataSetChanged()
{
    bindField();
    dataChanged();
}

void FieldDataLink::recordChanged(data::Field* field)
{
    if (!field || field == field_)
        dataChanged();
}

void FieldDataLink::stateChanged(data::DataSetState)
{
    if (OnEditingChange)
        OnEditingChange();
    // Cancel or a post from elsewhere: the control shows the field again.
    if (!Editing() && modified_)
        dataChanged();
}

void FieldDataLink::updateData() { UpdateRecord(); }

void FieldDataLink::layoutChanged()
{
    bindField();
    dataChanged();
}

void FieldDataLink::dataSetDestroyed(data::DataSet&)
{
    field_ = nullptr;
    dataChanged();
}

void FieldDataLink::sourceDestroyed(data::DataSource&)
{
    source_ = nullptr;
    field_ = nullptr;
    dataChanged();
}

}  // namespace ui
