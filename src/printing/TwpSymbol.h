#pragma once
// The symbol dialog of the RTF document window: one symbol chosen from a list.
#include "ui/Form.h"

#include <string>

namespace ui {
class Label;
class ListBox;
}  // namespace ui

namespace prn {

class TwpSymbol : public ui::Form {
public:
    explicit TwpSymbol(ui::Component* owner = nullptr);

    // The symbol chosen ("" when none).
    std::string symbol() const;

    ui::ListBox* lbSymbols = nullptr;
    ui::Label* laSymbol = nullptr;

    void lbSymbolsClick(ui::Component*);
    void lbSymbolsDblClick(ui::Component*);
};

}  // namespace prn
