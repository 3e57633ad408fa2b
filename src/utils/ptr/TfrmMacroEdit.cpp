/*
 * Shows one value under its caption in a memo and gives the edited text back. Line ends are split
 * on the way in and joined as LF on the way out, so a value that came with CR LF returns with LF.
 */
#include "utils/ptr/TfrmMacroEdit.h"

#include <vector>

#include "core/Text.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

VELMORA_FORM(TfrmMacroEdit);

namespace ptr {

TfrmMacroEdit::TfrmMacroEdit(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(paMacro, "paMacro").member(lTitle, "lTitle").member(mValue, "mValue");
    ui::LoadForm(*this, velmora_forms::TfrmMacroEdit, b);
}

void TfrmMacroEdit::setValue(const std::string& value, const std::string& description)
{
    lTitle->SetCaption(description);
    mValue->Clear();
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t lf; (lf = value.find('\n', from)) != std::string::npos; from = lf + 1) {
        std::string line = value.substr(from, lf - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    // The rest after the last LF is added even when empty: "a\r\nb\n" gives "a", "b" and "", and
    // an empty value gives one empty line.
    lines.push_back(value.substr(from));
    mValue->SetLines(lines);
}

std::string TfrmMacroEdit::getValue() const
{
    return core::StringReplaceAll(core::Trim(mValue->Caption()), "\r\n", "\n");
}

} // namespace ptr
