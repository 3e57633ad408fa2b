#pragma once
// The check list of the check-list prompt: one item per row of the parameter's query (or
// per line "key;text" of a fixed list), with the row's key kept beside the item.
#include <string>
#include <vector>

#include "ui/Frame.h"

namespace ui {
class ListBox;
}

namespace sqr {

class TfrmSQRGetCheckList : public ui::Frame {
public:
    explicit TfrmSQRGetCheckList(ui::Component* owner);

    void fill(const std::string& keyField, const std::string& listFields, const std::string& sqlText);
    // The checked keys, each in single quotes, joined by commas; empty when none.
    std::string selectedKeys() const;
    void checkAll();
    void uncheckAll();
    void invertChecks();

    bool fixedLists = true;
    ui::ListBox* clbData = nullptr;
    std::vector<std::string> keys;
};

}  // namespace sqr
