#include "manager/formatki/TMessageButtonsYesNoCancel.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TMessageButtonsYesNoCancel);

namespace mng {

TMessageButtonsYesNoCancel::TMessageButtonsYesNoCancel(ui::Component* owner) : TMessageButtonsStd(owner)
{
    ui::FormBinder b;
    b.member(btYes, "btYes").member(btNo, "btNo").member(btCancel, "btCancel");
    ui::LoadForm(*this, velmora_forms::TMessageButtonsYesNoCancel, b);
    setButtons(3);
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
