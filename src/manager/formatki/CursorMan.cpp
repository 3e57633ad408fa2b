/*
 * Swaps the screen cursor and restores the saved one once, so nested guards should end in reverse
 * order.
 */
#include "manager/formatki/CursorMan.h"

#include "ui/Screen.h"

namespace mng {

CursorMan::CursorMan(int cursor) : saved_(ui::Screen::Cursor())
{
    ui::Screen::SetCursor(cursor);
}

CursorMan::~CursorMan() { restore(); }

void CursorMan::restore()
{
    if (released_)
        return;
    released_ = true;
    ui::Screen::SetCursor(saved_);
}

}  // namespace mng
