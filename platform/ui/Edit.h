#pragma once
// Single-line edit: max length in characters, password char, letter case, read-only,
// selection, OnChange for every change of the text.
#include "ui/Control.h"

namespace ui {

class Edit : public Control {
public:
    explicit Edit(Component* owner, Control* parent = nullptr);
    std::string Caption() const override;
    void SetCaption(const std::string& text) override;

    int MaxLength() const;
    void SetMaxLength(int chars);  // 0 = no limit
    void SetPasswordChar(char32_t c);  // 0 shows the text
    CharCase GetCharCase() const { return charCase_; }
    void SetCharCase(CharCase c);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    // A flat look for read-only edits, 3-D otherwise.
    void SetFlat(bool flat);
    void SetAlignment(Alignment a);
    // Entered by Tab, by the program or by a click, the whole text is selected, so what
    // is typed replaces it.
    bool AutoSelect = true;
    // The click that brings the focus selects the whole text (as Tab does) instead of
    // placing the caret; later clicks place it. On unless turned off.
    void SetSelectOnMouseEntry(bool on);

    // Selection in characters.
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int len);
    std::string SelText() const;
    void SelectAll();
    void Clear() { SetCaption(""); }
    bool Modified() const;
    void SetModified(bool m);

    NotifyEvent OnChange;

protected:
    virtual void textChanged();

private:
    CharCase charCase_ = CharCase::Normal;
};

}  // namespace ui
