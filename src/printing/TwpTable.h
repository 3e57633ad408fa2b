#pragma once
// The new-table dialog of the RTF document window.
#include "ui/Form.h"

namespace ui {
class SpinEdit;
}

namespace prn {

class TwpTable : public ui::Form {
public:
    explicit TwpTable(ui::Component* owner = nullptr);
    int rows() const;
    int columns() const;

    ui::SpinEdit* edRows = nullptr;
    ui::SpinEdit* edCols = nullptr;
};

}  // namespace prn
