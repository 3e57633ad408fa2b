/*
 * Relays a dataset's notices to the links that controls registered, raises its own events, and
 * passes a control's wish to edit back to the dataset. SetDataSet registers this object with the
 * dataset, whose calls then arrive at the private overrides and fan out through each. While
 * enabled_ is false the notices are dropped, except that of the dataset's destruction, and
 * SetEnabled catches up by telling the links the active state again. Links and dataset are plain
 * pointers, not owned.
 */
#include "data/DataSource.h"

#include "data/DataSet.h"

#include <algorithm>

namespace data {

DataSource::DataSource(std::string name, DataSet* dataSet) : name_(std::move(name))
{
    SetDataSet(dataSet);
}

DataSource::~DataSource()
{
    each([this](DataLink* l) { l->sourceDestroyed(*this); });
    if (dataSet_)
        dataSet_->RemoveDataLink(this);
}

template <class F> void DataSource::each(F f)
{
    // Walks a copy and checks each link against the live list, because a called link may add or
    // remove links; one removed meanwhile is never touched.
    for (DataLink* l : std::vector<DataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), l) != links_.end())
            f(l);
}

void DataSource::SetDataSet(DataSet* ds)
{
    if (ds == dataSet_)
        return;
    if (dataSet_)
        dataSet_->RemoveDataLink(this);
    dataSet_ = ds;
    if (dataSet_)
        dataSet_->AddDataLink(this);
    // The new dataset is in place before any link is told, so links that ask for it get the new
    // one.
    bool active = dataSet_ && dataSet_->Active();
    each([&](DataLink* l) {
        l->activeChanged(active);
        l->layoutChanged();
        l->dataSetChanged();
    });
    if (OnStateChange)
        OnStateChange(*this);
    if (OnDataChange)
        OnDataChange(*this, nullptr);
}

void DataSource::SetEnabled(bool e)
{
    if (enabled_ == e)
        return;
    enabled_ = e;
    bool active = enabled_ && dataSet_ && dataSet_->Active();
    each([&](DataLink* l) {
        l->activeChanged(active);
        l->dataSetChanged();
    });
}

DataSetState DataSource::State() const
{
    return dataSet_ && enabled_ ? dataSet_->State() : DataSetState::dsInactive;
}

bool DataSource::Edit()
{
    if (!dataSet_ || !enabled_ || !dataSet_->Active())
        return false;
    DataSetState s = dataSet_->State();
    if (s == DataSetState::dsEdit || s == DataSetState::dsInsert)
        return true;
    if (!autoEdit_ || !dataSet_->CanModify())
        return false;
    dataSet_->Edit();
    // The state is read again because calling Edit does not prove that editing began.
    s = dataSet_->State();
    return s == DataSetState::dsEdit || s == DataSetState::dsInsert;
}

void DataSource::AddLink(DataLink* link)
{
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void DataSource::RemoveLink(DataLink* link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void DataSource::activeChanged(bool active)
{
    if (!enabled_)
        return;
    each([&](DataLink* l) { l->activeChanged(active); });
    if (OnStateChange)
        OnStateChange(*this);
    if (OnDataChange)
        OnDataChange(*this, nullptr);
}

void DataSource::dataSetChanged()
{
    if (!enabled_)
        return;
    each([](DataLink* l) { l->dataSetChanged(); });
    if (OnDataChange)
        OnDataChange(*this, nullptr);
}

void DataSource::recordChanged(Field* field)
{
    if (!enabled_)
        return;
    each([&](DataLink* l) { l->recordChanged(field); });
    if (OnDataChange)
        OnDataChange(*this, field);
}

void DataSource::stateChanged(DataSetState state)
{
    if (!enabled_)
        return;
    each([&](DataLink* l) { l->stateChanged(state); });
    if (OnStateChange)
        OnStateChange(*this);
}

void DataSource::updateData()
{
    if (!enabled_)
        return;
    // The handler runs before the links write their values.
    if (OnUpdateData)
        OnUpdateData(*this);
    each([](DataLink* l) { l->updateData(); });
}

void DataSource::layoutChanged()
{
    if (!enabled_)
        return;
    each([](DataLink* l) { l->layoutChanged(); });
}

void DataSource::dataSetDestroyed(DataSet& ds)
{
    if (&ds != dataSet_)
        return;
    // Cleared first, so links reacting below find no dataset; the dying one is not asked to
    // unregister.
    dataSet_ = nullptr;
    each([](DataLink* l) {
        l->activeChanged(false);
        l->dataSetChanged();
    });
}

} // namespace data
