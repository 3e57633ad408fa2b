#pragma once
// Lookup combo box: shows ListField (one or several columns of the list source) and keeps
// the KeyField value. Bound through DataSource/DataField, or unbound with KeyValue only.
#include "ui/Control.h"

#include "core/Variant.h"

#include <memory>
#include <string>

namespace data {
class DataSource;
}

namespace ui {

class FieldDataLink;

class DBLookupComboBox : public Control {
public:
    explicit DBLookupComboBox(Component* owner, Control* parent = nullptr);
    ~DBLookupComboBox() override;

    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    const std::string& DataField() const;
    void SetDataField(const std::string& name);

    data::DataSource* ListSource() const { return listSource_; }
    void SetListSource(data::DataSource* s);
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(const std::string& f);
    // "KOD; NAZWA": several columns are shown in the list.
    const std::string& ListField() const { return listField_; }
    void SetListField(const std::string& f);
    // Which list column the box shows.
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int i);

    // Null when nothing is chosen (KeyValueInt gives -1 then).
    core::Variant KeyValue() const { return key_; }
    int KeyValueInt() const;
    // Choosing from code; a key not in the list shows nothing. The list source moves to it.
    void SetKeyValue(const core::Variant& key);
    std::string Caption() const override;
    // Reads the list source again (after it changed).
    void RefreshList();
    int ItemCount() const;
    // Chooses the item at a list position as the user would (fires OnClick).
    void SelectItem(int index);

    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    void SetDropDownRows(int rows);
    void SetDropDownWidth(int width);
    void DropDown();
    void CloseUp();
    bool ListVisible() const;

    NotifyEvent OnCloseUp;

protected:
    void doKeyDown(int& key, ShiftState shift) override;

private:
    void showKey();
    void chosen(int index, bool byUser);
    struct Impl;
    std::unique_ptr<Impl> p_;
    std::unique_ptr<FieldDataLink> link_;
    data::DataSource* listSource_ = nullptr;
    std::string keyField_;
    std::string listField_;
    int listFieldIndex_ = 0;
    core::Variant key_;
    bool readOnly_ = false;
    bool showing_ = false;
};

}  // namespace ui
