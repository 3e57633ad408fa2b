/*
 * Keeps parameter lines as free text in a memo. setLines replaces the whole text, and getLines
 * overwrites the caller's vector.
 */
#include "sqr/forms/TfrmSQRParams.h"

#include "ui/FormLoader.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

VELMORA_FORM(TfrmSQRParams);

namespace sqr {

TfrmSQRParams::TfrmSQRParams(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(paRTop, "paRTop").member(memParams, "memParams");
    ui::LoadForm(*this, velmora_forms::TfrmSQRParams, b);
}

void TfrmSQRParams::setLines(const std::vector<std::string>& lines) { memParams->SetLines(lines); }

// Only a single empty line is turned into an empty vector; two empty lines come back as two.
void TfrmSQRParams::getLines(std::vector<std::string>& lines) const
{
    lines = memParams->Lines();
    // An empty memo holds no line.
    if (lines.size() == 1 && lines[0].empty())
        lines.clear();
}

}  // namespace sqr
