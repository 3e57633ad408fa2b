#include "T_FBASE.h"

#include "core/Text.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/Types.h"

VELMORA_FORM(T_FBASE);

namespace {

// Where the caret stands in a text box: at its end, at its start, or neither.
struct Caret {
    bool atEnd;
    bool atStart;
};

template <class Box> Caret caretOf(const Box& box)
{
    const int length = int(core::charLength(box.Caption()));
    const int start = box.SelStart();
    const int selected = box.SelLength();
    const bool small = selected <= 1;
    return {small && start + selected >= length, small && start == 0};
}

}  // namespace

T_FBASE::T_FBASE(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paMain, "paMain").member(paBottom, "paBottom");
    ui::LoadForm(*this, velmora_forms::T_FBASE, b);
}

bool T_FBASE::keyNavigate(ui::Form* form, ui::Control* control, int& key)
{
    try {
        if (!form || !control || (key != ui::VK_RIGHT && key != ui::VK_LEFT && key != ui::VK_RETURN))
            return true;
        // A button keeps Enter (it is pressed) and its arrows.
        if (dynamic_cast<ui::Button*>(control))
            return true;
        bool forward = key != ui::VK_LEFT;
        bool move = true;
        if (key != ui::VK_RETURN) {
            if (auto* e = dynamic_cast<ui::Edit*>(control)) {
                const Caret c = caretOf(*e);
                move = forward ? c.atEnd : c.atStart;
            } else if (auto* cb = dynamic_cast<ui::ComboBox*>(control)) {
                const Caret c = caretOf(*cb);
                move = forward ? c.atEnd : c.atStart;
            }
        }
        if (!move)
            return true;
        key = 0;
        form->SelectNext(control, forward, true);
        return true;
    } catch (...) {
        key = 0;
        return false;
    }
}

void T_FBASE::upperKey(char32_t& key)
{
    if (core::isLetter(key))
        key = core::upperChar(key);
}
