/*
 * Edits borders and shading. setFrame spreads a bit mask of sides over four check boxes and a
 * colour over a radio list whose entry 0 means no shading. sides() and shading() read the same
 * controls back, so the controls are the only state.
 */
#include "printing/TwpParObr.h"

#include "ui/CheckBox.h"
#include "ui/FormLoader.h"
#include "ui/RadioGroup.h"

#include <iterator>

VELMORA_FORM(TwpParObr);

namespace prn {

namespace {
// The shades of the list after "Brak".
const ui::Color kShades[] = {ui::RGB(230, 230, 230), ui::RGB(191, 191, 191), ui::RGB(255, 255, 153),
                             ui::RGB(204, 236, 255)};
}  // namespace

TwpParObr::TwpParObr(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(chTop, "chTop")
        .member(chBottom, "chBottom")
        .member(chLeft, "chLeft")
        .member(chRight, "chRight")
        .member(rgShading, "rgShading")
        .handler("bbAllClick", this, &TwpParObr::bbAllClick)
        .handler("bbNoneClick", this, &TwpParObr::bbNoneClick);
    ui::LoadForm(*this, velmora_forms::TwpParObr, b);
}

void TwpParObr::setFrame(int s, std::optional<ui::Color> shade)
{
    // Each side is one bit: 5 checks top (1) and left (4), and sides() adds them up to 5 again.
    chTop->SetChecked(s & 1);
    chBottom->SetChecked(s & 2);
    chLeft->SetChecked(s & 4);
    chRight->SetChecked(s & 8);
    int i = 0;
    if (shade)
    {
        // List entries run one ahead of kShades because of entry 0, so the shade at index 2 is
        // entry 3; shading() takes the 1 off again.
        i = 1;
        for (std::size_t k = 0; k < std::size(kShades); ++k)
            if (kShades[k] == *shade)
                i = int(k) + 1;
    }
    rgShading->SetItemIndex(i);
}

int TwpParObr::sides() const
{
    return (chTop->Checked() ? 1 : 0) | (chBottom->Checked() ? 2 : 0) | (chLeft->Checked() ? 4 : 0) |
           (chRight->Checked() ? 8 : 0);
}

std::optional<ui::Color> TwpParObr::shading() const
{
    const int i = rgShading->ItemIndex();
    // No selection, a negative index, counts as no shading just like entry 0.
    if (i <= 0 || i > int(std::size(kShades)))
        return std::nullopt;
    return kShades[i - 1];
}

void TwpParObr::bbAllClick(ui::Component*)
{
    for (ui::CheckBox* c : {chTop, chBottom, chLeft, chRight})
        c->SetChecked(true);
}

void TwpParObr::bbNoneClick(ui::Component*)
{
    for (ui::CheckBox* c : {chTop, chBottom, chLeft, chRight})
        c->SetChecked(false);
}

}  // namespace prn
