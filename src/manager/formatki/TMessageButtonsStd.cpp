#include "manager/formatki/TMessageButtonsStd.h"

#include "manager/formatki/TMessageButtonsYesNoCancel.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TMessageButtonsStd);
VELMORA_FORM(TMessageButtonsOK);
VELMORA_FORM(TMessageButtonsYesNo);

namespace mng {

TMessageButtonsStd::TMessageButtonsStd(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TMessageButtonsStd, b);
}

void TMessageButtonsStd::setGlyph(int index, ui::Button* button)
{
    if (!button)
        return;
    ui::ButtonKind kind = ui::ButtonKind::Custom;
    switch (index)
    {
    case glDone: kind = ui::ButtonKind::OK; break;
    case glCancel: kind = ui::ButtonKind::Cancel; break;
    case glYes: kind = ui::ButtonKind::Yes; break;
    case glNo: kind = ui::ButtonKind::No; break;
    case glIgnore: kind = ui::ButtonKind::Ignore; break;
    case glRetry: kind = ui::ButtonKind::Retry; break;
    default: return;
    }
    // The standard kind brings the picture; caption, result and key roles stay ours.
    const std::string caption = button->Caption();
    const int result = button->ModalResult;
    const bool isDefault = button->Default;
    const bool isCancel = button->Cancel;
    button->SetKind(kind);
    button->SetCaption(caption);
    button->ModalResult = result;
    button->Default = isDefault;
    button->Cancel = isCancel;
}

void TMessageButtonsStd::placeInto(ui::Control* parent, ui::Button* first, ui::Button* last)
{
    SetAlign(ui::Align::None);
    SetBounds(0, 0, parent->ClientWidth(), parent->ClientHeight());
    const int leftSpace = first->Left();
    const int rightSpace = Width() - (last->Left() + last->Width());
    const int shift = (rightSpace - leftSpace) / 2;  // toward zero
    for (ui::Control* c : Controls())
        if (auto* b = dynamic_cast<ui::Button*>(c))
            b->SetLeft(b->Left() + shift);
    PlaceInto(parent, ui::Align::Client);
}

// ---------------------------------------------------------------------------------------

TMessageButtonsOK::TMessageButtonsOK(ui::Component* owner) : TMessageButtonsStd(owner)
{
    ui::FormBinder b;
    b.member(btOk, "btOk");
    ui::LoadForm(*this, velmora_forms::TMessageButtonsOK, b);
}

void TMessageButtonsOK::setup(ui::Control* parent, int)
{
    SetAlign(ui::Align::None);
    SetBounds(0, 0, parent->ClientWidth(), parent->ClientHeight());
    btOk->SetLeft((Width() - btOk->Width()) / 2);
    PlaceInto(parent, ui::Align::Client);
    btOk->SetCaption("Gotowe");
    btOk->ModalResult = 1;
    setGlyph(glDone, btOk);
    btOk->SetFocus();
}

// ---------------------------------------------------------------------------------------

TMessageButtonsYesNo::TMessageButtonsYesNo(ui::Component* owner) : TMessageButtonsStd(owner)
{
    ui::FormBinder b;
    b.member(btYes, "btYes").member(btNo, "btNo");
    ui::LoadForm(*this, velmora_forms::TMessageButtonsYesNo, b);
}

void TMessageButtonsYesNo::setup(ui::Control* parent, int style)
{
    placeInto(parent, btYes, btNo);
    switch (style & 0x0F)
    {
    case 1:
        btYes->SetCaption("Gotowe");
        btYes->ModalResult = 1;
        btNo->SetCaption("Anuluj");
        btNo->ModalResult = 2;
        setGlyph(glDone, btYes);
        setGlyph(glCancel, btNo);
        break;
    case 5:
        btYes->SetCaption("Ponów");
        btYes->ModalResult = 4;
        btNo->SetCaption("Anuluj");
        btNo->ModalResult = 2;
        setGlyph(glRetry, btYes);
        setGlyph(glCancel, btNo);
        break;
    default:
        btYes->SetCaption("Tak");
        btYes->ModalResult = 6;
        btNo->SetCaption("Nie");
        btNo->ModalResult = 7;
        setGlyph(glYes, btYes);
        setGlyph(glNo, btNo);
        break;
    }
    if ((style & 0xF00) == 0x100)
        btNo->SetFocus();
    else
        btYes->SetFocus();
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<TMessageButtonsStd> createMessageButtons(int style, ui::Component* owner)
{
    switch (style & 0x0F)
    {
    case 0: return std::make_unique<TMessageButtonsOK>(owner);
    case 1:
    case 4:
    case 5: return std::make_unique<TMessageButtonsYesNo>(owner);
    case 2:
    case 3: return std::make_unique<TMessageButtonsYesNoCancel>(owner);
    default: return nullptr;
    }
}

}  // namespace mng
