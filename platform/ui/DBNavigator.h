#pragma once
// Navigator: speed buttons moving a data source's dataset, enabled by position and state.
#include "ui/Panel.h"

#include <memory>

namespace data {
class DataSource;
}

namespace ui {

class SpeedButton;

enum class NavigateButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
using NavButtons = unsigned;  // bit (1 << NavigateButton)
constexpr NavButtons nbMoveOnly = 0x0F;
constexpr NavButtons nbAll = 0x3FF;

class DBNavigator : public Panel {
public:
    explicit DBNavigator(Component* owner, Control* parent = nullptr);
    ~DBNavigator() override;
    data::DataSource* DataSource() const;
    // The source may be switched at run time.
    void SetDataSource(data::DataSource* s);
    void SetVisibleButtons(NavButtons buttons);
    // Does what the button does, as a click would.
    void BtnClick(NavigateButton b);
    bool ButtonEnabled(NavigateButton b) const;
    bool ConfirmDelete = true;
    std::function<void(Component* sender, NavigateButton button)> OnNavClick;

private:
    void updateButtons();
    void layoutButtons();
    struct Impl;
    std::unique_ptr<Impl> p_;
};

}  // namespace ui
