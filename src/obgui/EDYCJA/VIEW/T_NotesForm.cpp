/*
 * Sets up a one-memo dialog that gives the memo focus when shown and handles Enter and Escape for
 * the form.
 */
#include "obgui/EDYCJA/VIEW/T_NotesForm.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"

VELMORA_FORM(T_NotesForm);

T_NotesForm::T_NotesForm(ui::Component* owner) : T_FEDITONE(owner) {
    ui::FormBinder b;
    b.member(m_Notes, "m_Notes")
        .handler("FormShow", this, &T_NotesForm::FormShow)
        .handler("FormKeyPress", this, &T_NotesForm::FormKeyPress);
    ui::LoadForm(*this, velmora_forms::T_NotesForm, b);
}

void T_NotesForm::FormShow(ui::Component*) { m_Notes->SetFocus(); }

void T_NotesForm::FormKeyPress(ui::Component*, char32_t& key) {
    if (key == U'\r') {
        key = 0;
        SelectNext(ActiveControl(), true, true);
    } else if (key == 27) {
        key = 0;
        // Escape goes through the button's own Click, so it takes the same path as pressing
        // bbCancel.
        bbCancel->Click();
    }
}
