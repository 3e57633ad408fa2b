#pragma once
// The rulers of a rich-text editor, in centimetres at the editor's zoom. The horizontal
// one shows the cursor's paragraph's tab stops (and the default stops after them) and, at
// its left end, the tab selector: a click there turns the kind of the next tab stop (left,
// centred, right), a click on the scale sets a tab stop of that kind there. Kind "Ruler"
// of form descriptions ("Vertical = true" for the one beside the text).
#include "ui/Control.h"

namespace prn {

class RichEditor;

class Ruler : public ui::Control {
public:
    explicit Ruler(ui::Component* owner, ui::Control* parent = nullptr);
    static void RegisterKind();

    void SetEditor(RichEditor* editor);
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on);

    // The kind the selector shows: 'l', 'c' or 'r'.
    char TabKind() const { return tabKind_; }
    // The ruler's x (pixels) of a place in the text column (twips from its left edge), and
    // back.
    int XOf(int twips) const;
    int TwipsAt(int x) const;
    // What a click at x does: on the selector, the next kind; on the scale, a tab stop.
    void ClickAt(int x);
    // Width of the selector at the left end (pixels).
    static constexpr int kSelector = 20;

private:
    friend class RulerWidget;
    RichEditor* editor_ = nullptr;
    bool vertical_ = false;
    char tabKind_ = 'l';
};

}  // namespace prn
