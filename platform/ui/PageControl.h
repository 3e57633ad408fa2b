#pragma once
// Page control with tab sheets; pages can be hidden from the tabs or disabled.
#include "ui/Control.h"

#include <functional>

namespace ui {

class TabSheet;

class PageControl : public Control {
public:
    explicit PageControl(Component* owner, Control* parent = nullptr);
    int PageCount() const;
    TabSheet* Pages(int i) const;
    TabSheet* ActivePage() const;
    // Null clears the choice (nothing shown until a page is set).
    void SetActivePage(TabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    NotifyEvent OnChange;
    std::function<void(Component* sender, bool& allowChange)> OnChanging;

    // Internal: sheets register here when parented.
    void addSheet(TabSheet* s);
    void removeSheet(TabSheet* s);
    void sheetChanged(TabSheet* s);

private:
    std::vector<TabSheet*> sheets_;
    bool switching_ = false;
    int lastIndex_ = -1;
};

class TabSheet : public Control {
public:
    explicit TabSheet(Component* owner, PageControl* pageControl = nullptr);
    ~TabSheet() override;
    PageControl* GetPageControl() const { return pc_; }
    void SetPageControl(PageControl* pc);
    void SetParent(Control* parent) override;
    void SetCaption(const std::string& text) override;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    int PageIndex() const;

private:
    PageControl* pc_ = nullptr;
    bool tabVisible_ = true;
};

}  // namespace ui
