/*
 * Tears a module's components down newest first, an order that destroying the vector itself would
 * not promise, and finds them by scanning names in creation order, ignoring case.
 */
#include "data/DataModule.h"

#include "core/Text.h"
#include "data/DataSet.h"

namespace data {

DataModule::~DataModule()
{
    while (!items_.empty())
        items_.pop_back();
}

const DataModule::Item* DataModule::findItem(std::string_view name) const
{
    for (const Item& i : items_)
        if (core::SameText(i.name, name))
            return &i;
    return nullptr;
}

std::vector<DataSet*> DataModule::DataSets() const
{
    std::vector<DataSet*> out;
    for (const Item& i : items_)
        if (i.dataSet)
            out.push_back(i.dataSet);
    return out;
}

} // namespace data
