#pragma once
// What a dataset tells the objects bound to it: data sources, and through them the
// data-aware controls, lookup lists and detail queries.
#include "data/DataSetState.h"

namespace data {

class DataSet;
class DataSource;
class Field;

class DataLink {
public:
    virtual ~DataLink() = default;
    // The dataset opened (true) or closed (false).
    virtual void activeChanged(bool /*active*/) {}
    // Rows were added, removed or reloaded, or the filter or order changed.
    virtual void dataSetChanged() {}
    // The current record moved or was reloaded (field null), or one field of it changed.
    virtual void recordChanged(Field* /*field*/) {}
    virtual void stateChanged(DataSetState /*state*/) {}
    // The dataset is about to post: write edits pending in the control into the fields.
    virtual void updateData() {}
    // Fields were created or destroyed, or their display settings changed.
    virtual void layoutChanged() {}
    // The dataset is being destroyed: forget it.
    virtual void dataSetDestroyed(DataSet& /*dataSet*/) {}
    // The data source this link was added to is being destroyed: forget it.
    virtual void sourceDestroyed(DataSource& /*source*/) {}
    // The data source behind this link, if it is one (providers walk master-detail links).
    virtual DataSource* asDataSource() { return nullptr; }
    // The dataset behind this link, if it is a dataset following a master.
    virtual DataSet* detailDataSet() { return nullptr; }
};

} // namespace data
