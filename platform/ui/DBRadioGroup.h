#pragma once
// Data-aware radio group: item i stands for Values[i] (or for its caption when there
// are no values); choosing writes the field at once.
#include "ui/RadioGroup.h"

#include <memory>
#include <vector>

namespace data {
class DataSource;
}

namespace ui {

class FieldDataLink;

class DBRadioGroup : public RadioGroup {
public:
    explicit DBRadioGroup(Component* owner, Control* parent = nullptr);
    ~DBRadioGroup() override;
    data::DataSource* DataSource() const;
    void SetDataSource(data::DataSource* s);
    const std::string& DataField() const;
    void SetDataField(const std::string& name);
    const std::vector<std::string>& Values() const { return values_; }
    void SetValues(const std::vector<std::string>& values);
    // The value of the chosen item ("" when none).
    std::string Value() const;

protected:
    void indexChanged() override;

private:
    void showField();
    std::string valueOf(int i) const;
    std::unique_ptr<FieldDataLink> link_;
    std::vector<std::string> values_;
    bool showing_ = false;
};

}  // namespace ui
