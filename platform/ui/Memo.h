#pragma once
// Multi-line text: lines, max length, word wrap, read-only; Enter stays in the memo.
#include "ui/Control.h"

#include <vector>

namespace ui {

enum class ScrollBars { None, Horizontal, Vertical, Both };

class Memo : public Control {
public:
    explicit Memo(Component* owner, Control* parent = nullptr);
    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    void AddLine(const std::string& line);
    // Lines as shown, after word wrap.
    int VisualLineCount() const;
    // The sunken frame and inner margin around the text (on by default).
    void SetBorder(bool on);
    void SetMaxLength(int chars);
    void SetReadOnly(bool on);
    bool ReadOnly() const;
    void SetWordWrap(bool on);
    void SetScrollBars(ScrollBars s);
    void SetAlignment(Alignment a);
    bool WantTabs = false;
    bool WantReturns = true;
    bool Modified() const;
    void SetModified(bool m);
    void SelectAll();
    void Clear() { SetCaption(""); }
    // The text exactly as held (no-break spaces kept), lines joined by "\n".
    std::string RawText() const;
    // Selection in characters from the start of the text.
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length);
    std::string SelText() const;
    // Replaces the selection (typing it, so it can be undone).
    void SetSelText(const std::string& text);
    bool CanUndo() const;
    void Undo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    NotifyEvent OnChange;

protected:
    bool wantsReturn() const override { return WantReturns; }
    bool wantsTab() const override { return WantTabs; }
    bool wantsArrows() const override { return true; }
    virtual void textChanged();

private:
    int maxLength_ = 0;
};

}  // namespace ui
