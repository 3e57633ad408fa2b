#pragma once
// A group box of radio buttons laid out in columns; ItemIndex -1 means none chosen.
#include "ui/Control.h"

#include <vector>

namespace ui {

class RadioGroup : public Control {
public:
    explicit RadioGroup(Component* owner, Control* parent = nullptr);
    void SetCaption(const std::string& text) override;
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& items);
    int Columns() const { return columns_; }
    void SetColumns(int n);
    int ItemIndex() const { return index_; }
    // Fires OnClick when the choice changes.
    void SetItemIndex(int i);
    void SetEnabled(bool v) override;

protected:
    virtual void indexChanged();

private:
    void rebuild();
    void layoutButtons();
    std::vector<std::string> items_;
    int columns_ = 1;
    int index_ = -1;
    bool updating_ = false;
};

}  // namespace ui
