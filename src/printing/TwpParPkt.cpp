/*
 * Asks for a list style through one radio group and returns the chosen index, with no selection
 * counted as 0.
 */
#include "printing/TwpParPkt.h"

#include "ui/FormLoader.h"
#include "ui/RadioGroup.h"

VELMORA_FORM(TwpParPkt);

namespace prn {

TwpParPkt::TwpParPkt(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(rgStyle, "rgStyle");
    ui::LoadForm(*this, velmora_forms::TwpParPkt, b);
}

int TwpParPkt::style() const { return rgStyle->ItemIndex() < 0 ? 0 : rgStyle->ItemIndex(); }

}  // namespace prn
