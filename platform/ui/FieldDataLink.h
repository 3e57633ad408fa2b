#pragma once
// The link between one data-aware control and one field of a data source's dataset:
// tells the control when to show the field again, and writes the control's value back
// before the dataset posts.
#include "data/DataLink.h"

#include <functional>
#include <string>

namespace data {
class DataSource;
class DataSet;
class Field;
}  // namespace data

namespace ui {

class FieldDataLink : public data::DataLink {
public:
    FieldDataLink() = default;
    ~FieldDataLink() override;
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    data::DataSource* DataSource() const { return source_; }
    void SetDataSource(data::DataSource* source);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    // The bound field; null while the source, its dataset or the field is missing.
    data::Field* GetField() const { return field_; }
    data::DataSet* GetDataSet() const;
    bool Active() const;
    // The dataset is in edit or insert.
    bool Editing() const;
    // The field can be changed (dataset and field not read-only).
    bool CanModify() const;
    // Puts the dataset into edit for a change starting in the control; false when it
    // cannot (no field, read-only, AutoEdit off).
    bool Edit();
    // The control holds a change not yet written to the field.
    bool Modified() const { return modified_; }
    void SetModified() { modified_ = true; }
    void Reset();
    // Writes a pending change now (on exit); exceptions of the field pass through.
    void UpdateRecord();

    // Show the field's value again.
    std::function<void()> OnDataChange;
    // Write the control's value into the field.
    std::function<void()> OnUpdateData;
    // Dataset state changed (browse/edit/insert, open/closed).
    std::function<void()> OnEditingChange;

    // data::DataLink
    void activeChanged(bool active) override;
    void dataSetChanged() override;
    void recordChanged(data::Field* field) override;
    void stateChanged(data::DataSetState state) override;
    void updateData() override;
    void layoutChanged() override;
    void dataSetDestroyed(data::DataSet& ds) override;
    void sourceDestroyed(data::DataSource& source) override;

private:
    void bindField();
    void dataChanged();

    data::DataSource* source_ = nullptr;
    std::string fieldName_;
    data::Field* field_ = nullptr;
    bool modified_ = false;
    bool updating_ = false;
};

}  // namespace ui
