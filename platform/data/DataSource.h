#pragma once
// Binds a dataset to data-aware controls: forwards the dataset's notices to the links the
// controls register, and offers the events forms hook. The dataset can be switched at run
// time, also to one owned elsewhere.
#include "data/DataLink.h"
#include "data/DataSetState.h"

#include <functional>
#include <string>
#include <vector>

namespace data {

class DataSet;
class DataSource;
class Field;

using DataChangeEvent = std::function<void(DataSource&, Field* field)>;
using DataSourceNotifyEvent = std::function<void(DataSource&)>;

class DataSource : private DataLink {
public:
    explicit DataSource(std::string name = {}, DataSet* dataSet = nullptr);
    ~DataSource() override;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    DataSet* GetDataSet() const { return dataSet_; }
    void SetDataSet(DataSet* ds);
    // Typing in a bound control puts the dataset into edit when AutoEdit is on.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool a) { autoEdit_ = a; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    DataSetState State() const;
    // Puts the dataset into edit for a control that starts changing a value; false when
    // it cannot (no dataset, AutoEdit off, closed, read-only).
    bool Edit();

    // Links of the controls (not owned).
    void AddLink(DataLink* link);
    void RemoveLink(DataLink* link);
    const std::vector<DataLink*>& Links() const { return links_; }

    // field null: the record moved, was reloaded, or the dataset changed.
    DataChangeEvent OnDataChange;
    DataSourceNotifyEvent OnStateChange;
    DataSourceNotifyEvent OnUpdateData;

private:
    void activeChanged(bool active) override;
    void dataSetChanged() override;
    void recordChanged(Field* field) override;
    void stateChanged(DataSetState state) override;
    void updateData() override;
    void layoutChanged() override;
    void dataSetDestroyed(DataSet& ds) override;
    DataSource* asDataSource() override { return this; }

    template <class F> void each(F f);

    std::string name_;
    DataSet* dataSet_ = nullptr;
    bool autoEdit_ = true;
    bool enabled_ = true;
    std::vector<DataLink*> links_;
};

} // namespace data
