/*
 * Edits a page setup in whole millimetres, while PageSetup holds twips; setPage converts into the
 * fields and page() converts back. The paper list and the two size fields mirror each other:
 * choosing a paper fills in the sizes, and changing a size looks up the matching paper.
 * settingPaper_ keeps the second reaction quiet while the first is writing.
 */
#include "printing/TwpPageProp.h"

#include "ui/ComboBox.h"
#include "ui/FormLoader.h"
#include "ui/MessageBox.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <cmath>

VELMORA_FORM(TwpPageProp);

namespace prn {

namespace {

struct Paper {
    int width, height;  // mm
};
// The order must match the entries of cbPaper, whose index is used here directly. kCustom is the
// index after the last paper, so a fifth one needs kCustom raised as well.
const Paper kPapers[] = {{210, 297}, {148, 210}, {216, 279}, {216, 356}};
constexpr int kCustom = 4;
// The least room the text keeps between the margins.
constexpr int kMinText = 20;

// A millimetre is 1440 / 25.4 = 56.6929 twips. Both directions round to the nearest whole number,
// so 210 mm becomes 11906 twips and comes back as 210.
int mm(int twips) { return int(std::lround(twips / 56.6929)); }
int twips(int mm) { return int(std::lround(mm * 56.6929)); }

}  // namespace

TwpPageProp::TwpPageProp(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(cbPaper, "cbPaper")
        .member(edWidth, "edWidth")
        .member(edHeight, "edHeight")
        .member(rgOrientation, "rgOrientation")
        .member(edLeft, "edLeft")
        .member(edRight, "edRight")
        .member(edTop, "edTop")
        .member(edBottom, "edBottom")
        .handler("cbPaperChange", this, &TwpPageProp::cbPaperChange)
        .handler("edSizeChange", this, &TwpPageProp::edSizeChange)
        .handler("bbOKClick", this, &TwpPageProp::bbOKClick);
    ui::LoadForm(*this, velmora_forms::TwpPageProp, b);
    for (ui::SpinEdit* e : {edWidth, edHeight})
        e->SetRange(50, 1000);
    for (ui::SpinEdit* e : {edLeft, edRight, edTop, edBottom})
        e->SetRange(0, 200);
    setPage({});
}

void TwpPageProp::setPage(const RichEditor::PageSetup& p)
{
    settingPaper_ = true;
    edWidth->SetValue(mm(p.paperWidth));
    edHeight->SetValue(mm(p.paperHeight));
    settingPaper_ = false;
    // The handler ignored both writes above, so it is called once now that the pair is complete; a
    // half-set pair could match the wrong paper.
    edSizeChange(this);
    rgOrientation->SetItemIndex(p.landscape ? 1 : 0);
    edLeft->SetValue(mm(p.left));
    edRight->SetValue(mm(p.right));
    edTop->SetValue(mm(p.top));
    edBottom->SetValue(mm(p.bottom));
}

RichEditor::PageSetup TwpPageProp::page() const
{
    RichEditor::PageSetup p;
    p.paperWidth = twips(edWidth->Value());
    p.paperHeight = twips(edHeight->Value());
    p.landscape = rgOrientation->ItemIndex() == 1;
    p.left = twips(edLeft->Value());
    p.right = twips(edRight->Value());
    p.top = twips(edTop->Value());
    p.bottom = twips(edBottom->Value());
    return p;
}

void TwpPageProp::cbPaperChange(ui::Component*)
{
    const int i = cbPaper->ItemIndex();
    if (i < 0 || i >= kCustom)
        return;
    settingPaper_ = true;
    edWidth->SetValue(kPapers[i].width);
    edHeight->SetValue(kPapers[i].height);
    settingPaper_ = false;
}

void TwpPageProp::edSizeChange(ui::Component*)
{
    if (settingPaper_)
        return;
    int i = 0;
    // Without an exact match of both sides i ends at kCustom, the entry for other sizes.
    while (i < kCustom && (kPapers[i].width != edWidth->Value() || kPapers[i].height != edHeight->Value()))
        ++i;
    cbPaper->SetItemIndex(i);
}

void TwpPageProp::bbOKClick(ui::Component*)
{
    const bool landscape = rgOrientation->ItemIndex() == 1;
    // Landscape swaps the sides for the check: on 210 by 297 paper, left and right margins of 100
    // each leave 97 of the 297 mm.
    const int w = landscape ? edHeight->Value() : edWidth->Value();
    const int h = landscape ? edWidth->Value() : edHeight->Value();
    if (w - edLeft->Value() - edRight->Value() < kMinText || h - edTop->Value() - edBottom->Value() < kMinText)
    {
        ui::MessageBox("Marginesy nie zostawiają miejsca na tekst: między nimi musi zostać co najmniej " +
                           std::to_string(kMinText) + " mm.",
                       "Ustawienia strony", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    SetModalResult(ui::mrOk);
}

}  // namespace prn
