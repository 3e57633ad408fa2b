#pragma once
// Combo box (editable or a drop-down list) and list box; items may carry an integer.
#include "ui/Control.h"

#include <vector>

namespace ui {

enum class ComboStyle { DropDown, DropDownList };

class ComboBox : public Control {
public:
    explicit ComboBox(Component* owner, Control* parent = nullptr);
    std::string Caption() const override;
    void SetCaption(const std::string& text) override;

    ComboStyle Style() const { return style_; }
    void SetStyle(ComboStyle s);
    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& items);
    int AddItem(const std::string& text, long long data = 0);
    void ClearItems();
    int Count() const;
    std::string Item(int i) const;
    long long ItemData(int i) const;
    int IndexOf(const std::string& text) const;
    int ItemIndex() const;
    // Choosing from code does not fire OnChange (only the user's choice does).
    void SetItemIndex(int i);
    void SetSorted(bool on);
    void SetDropDownCount(int rows);
    void SetMaxLength(int chars);
    void SetCharCase(CharCase c);
    void DropDown();
    void CloseUp();
    bool DroppedDown() const;
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int len);
    void SelectAll();

    NotifyEvent OnChange;
    NotifyEvent OnCloseUp;
    NotifyEvent OnDropDown;

protected:
    virtual void userChanged();

private:
    ComboStyle style_ = ComboStyle::DropDown;
    CharCase charCase_ = CharCase::Normal;
};

class ListBox : public Control {
public:
    explicit ListBox(Component* owner, Control* parent = nullptr);
    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& items);
    int AddItem(const std::string& text, long long data = 0);
    void ClearItems();
    int Count() const;
    std::string Item(int i) const;
    long long ItemData(int i) const;
    int ItemIndex() const;
    void SetItemIndex(int i);
    void SetSorted(bool on);
    void SetMultiSelect(bool on);
    bool Selected(int i) const;
    void SetSelected(int i, bool on);
    // A tick box on every item (check list box).
    void SetCheckable(bool on);
    bool Checked(int i) const;
    void SetChecked(int i, bool on);
    // Ticks every item, none, or turns each tick over.
    void CheckAll(bool on);
    void InvertChecks();
    int CheckedCount() const;
    NotifyEvent OnClickCheck;
};

}  // namespace ui
