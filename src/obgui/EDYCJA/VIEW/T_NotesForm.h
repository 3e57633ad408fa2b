#pragma once
// "Notes": one memo for the account's accounting remarks (UWAGI_KSG); the caller puts the
// text in, shows the dialog and reads the memo back on OK.
#include "baseforms/T_FEDITONE.h"

namespace ui {
class Memo;
}

class T_NotesForm : public T_FEDITONE {
public:
    explicit T_NotesForm(ui::Component* owner = nullptr);

    ui::Memo* m_Notes;

private:
    void FormShow(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, char32_t& key);
};
