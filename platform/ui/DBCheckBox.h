#pragma once
// Data-aware check box: the field holds ValueChecked or ValueUnchecked ("1"/"0", "T"/"N",
// ...); a boolean field holds true/false. A click writes the field at once.
#include "ui/CheckBox.h"

#include <memory>

namespace data {
class DataSource;
}

namespace ui {

class FieldDataLink;

class DBCheckBox : public CheckBox {
public:
    explicit DBCheckBox(Component* owner, Control* parent = nullptr);
    ~DBCheckBox() override;
    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    const std::string& DataField() const;
    void SetDataField(const std::string& name);
    std::string ValueChecked = "True";
    std::string ValueUnchecked = "False";

protected:
    void stateChanged() override;

private:
    void showField();
    std::unique_ptr<FieldDataLink> link_;
    bool showing_ = false;
};

}  // namespace ui
