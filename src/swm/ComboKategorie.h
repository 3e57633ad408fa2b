#pragma once
// A combo box of the account categories of one system (VK_KATEGORIE), by name, with an
// empty first entry when the system has any.
#include <string>
#include <utility>
#include <vector>

#include "manager/config/SysID.h"

namespace ui {
class ComboBox;
}

namespace swm {

class ComboKategorie {
public:
    explicit ComboKategorie(ui::ComboBox* combo) : combo_(combo) {}
    // Database errors pass on.
    void setSysID(mng::SysID system);
    // -1 without a selection or on the empty entry.
    int getIdKategorii() const;
    mng::SysID getSysID() const { return system_; }

private:
    ui::ComboBox* combo_;
    mng::SysID system_;
    std::vector<std::pair<int, std::string>> entries_;
};

}  // namespace swm
