#pragma once
// Data-aware combo box: free text plus a list of items; the text goes to the field on
// choosing, on exit and before the dataset posts.
#include "ui/ComboBox.h"

#include <memory>

namespace data {
class DataSource;
}

namespace ui {

class FieldDataLink;

class DBComboBox : public ComboBox {
public:
    explicit DBComboBox(Component* owner, Control* parent = nullptr);
    ~DBComboBox() override;
    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    const std::string& DataField() const;
    void SetDataField(const std::string& name);
    // Read-only: the text cannot be typed and a choice from the list is taken back.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);

protected:
    void userChanged() override;
    void doExit() override;

private:
    void showField();
    std::unique_ptr<FieldDataLink> link_;
    bool showing_ = false;
    bool readOnly_ = false;
};

// A label showing a field's display text.
class DBText : public Control {
public:
    explicit DBText(Component* owner, Control* parent = nullptr);
    ~DBText() override;
    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    const std::string& DataField() const;
    void SetDataField(const std::string& name);
    std::string Caption() const override;

private:
    void showField();
    std::unique_ptr<FieldDataLink> link_;
};

}  // namespace ui
