#include "manager/formatki/TMessageButtonsYesNoCancel.h"

#include "ui/Button.h"

namespace mng {

TMessageButtonsYesNoCancel::TMessageButtonsYesNoCancel(ui::Component* owner) : TMessageButtonsStd(owner)
{
    btYes = makeButton("btYes", 8);
    btNo = makeButton("btNo", 8 + (kButtonWidth + 8));
    btCancel = makeButton("btCancel", 8 + 2 * (kButtonWidth + 8));
    setButtons(3);
    btCancel->Cancel = true;  // Esc
}

void TMessageButtonsYesNoCancel::setup(ui::Control* parent, int style)
{
    SetAlign(ui::Align::None);
    SetBounds(0, 0, parent->ClientWidth(), parent->ClientHeight());
    const int shift = (Width() - btCancel->Width() - btYes->Left() - btCancel->Left()) / 2;
    for (ui::Button* b : {btYes, btNo, btCancel})
        b->SetLeft(b->Left() + shift);
    PlaceInto(parent, ui::Align::Client);
    setButtons(style);
    setDefaultFocus(style);
}

void TMessageButtonsYesNoCancel::setButtons(int style)
{
    if ((style & 0x0F) == 2)
    {
        btYes->SetCaption("Przerwij");
        btYes->ModalResult = 3;
        btNo->SetCaption("Ponów");
        btNo->ModalResult = 4;
        btCancel->SetCaption("Ignoruj");
        btCancel->ModalResult = 5;
        setGlyph(glCancel, btYes);
        setGlyph(glRetry, btNo);
        setGlyph(glIgnore, btCancel);
    }
    else
    {
        btYes->SetCaption("Tak");
        btYes->ModalResult = 6;
        btNo->SetCaption("Nie");
        btNo->ModalResult = 7;
        btCancel->SetCaption("Anuluj");
        btCancel->ModalResult = 2;
        setGlyph(glYes, btYes);
        setGlyph(glNo, btNo);
        setGlyph(glCancel, btCancel);
    }
}

void TMessageButtonsYesNoCancel::setDefaultFocus(int style)
{
    switch (style & 0xF00)
    {
    case 0x100: btNo->SetFocus(); break;
    case 0x200: btCancel->SetFocus(); break;
    default: btYes->SetFocus(); break;
    }
}

}  // namespace mng
