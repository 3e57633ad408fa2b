/*
 * Searches text byte by byte and runs the find and replace dialogs. Each Execute copies the
 * dialog's fields into a form's controls, installs callbacks and shows the form modally. A click
 * passes through the form's handler to the callback, which copies the controls back before calling
 * the owner, so the owner reads current values from the sender while the window is still open.
 */
#include "print/FindDialog.h"

#include "core/Text.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/RadioGroup.h"

VELMORA_FORM(FindForm);
VELMORA_FORM(ReplaceForm);

namespace prn {

namespace {

// Bytes from 0x80 up count as letters, so no part of a multi-byte UTF-8 letter is taken for a word
// boundary. The unsigned parameter matters because isalnum is undefined for negative values.
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

}  // namespace

std::size_t FindInText(const std::string& text, const std::string& what, std::size_t from, const FindOptions& o)
{
    if (what.empty())
        return std::string::npos;
    const std::string hay = o.MatchCase ? text : core::AnsiUpperCase(text);
    const std::string needle = o.MatchCase ? what : core::AnsiUpperCase(what);
    // A rejected match resumes one byte further on, so overlapping candidates are not missed. For
    // the whole word "kot" in "kotek kot", the hit at 0 fails because "e" follows, and 6 is
    // returned.
    for (std::size_t at = hay.find(needle, from); at != std::string::npos; at = hay.find(needle, at + 1))
    {
        if (!o.WholeWord)
            return at;
        const bool startOk = at == 0 || !wordChar(static_cast<unsigned char>(hay[at - 1]));
        const std::size_t end = at + needle.size();
        const bool endOk = end >= hay.size() || !wordChar(static_cast<unsigned char>(hay[end]));
        if (startOk && endOk)
            return at;
    }
    return std::string::npos;
}

FindForm::FindForm(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(edFindText, "edFindText")
        .member(cbMatchCase, "cbMatchCase")
        .member(cbWholeWord, "cbWholeWord")
        .member(rgDirection, "rgDirection")
        .handler("btnFindNextClick", this, &FindForm::btnFindNextClick);
    ui::LoadForm(*this, velmora_forms::FindForm, b);
}

void FindForm::btnFindNextClick(ui::Component*)
{
    if (OnFindNext)
        OnFindNext();
}

ReplaceForm::ReplaceForm(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(edFindText, "edFindText")
        .member(edReplaceText, "edReplaceText")
        .member(cbMatchCase, "cbMatchCase")
        .member(cbWholeWord, "cbWholeWord")
        .handler("btnFindNextClick", this, &ReplaceForm::btnFindNextClick)
        .handler("btnReplaceClick", this, &ReplaceForm::btnReplaceClick)
        .handler("btnReplaceAllClick", this, &ReplaceForm::btnReplaceAllClick);
    ui::LoadForm(*this, velmora_forms::ReplaceForm, b);
}

void ReplaceForm::btnFindNextClick(ui::Component*)
{
    if (OnFindNext)
        OnFindNext();
}

void ReplaceForm::btnReplaceClick(ui::Component*)
{
    if (OnReplace)
        OnReplace(false);
}

void ReplaceForm::btnReplaceAllClick(ui::Component*)
{
    if (OnReplace)
        OnReplace(true);
}

bool FindDialog::Execute()
{
    FindForm f;
    f.edFindText->SetCaption(FindText);
    f.cbMatchCase->SetChecked(Options.MatchCase);
    f.cbWholeWord->SetChecked(Options.WholeWord);
    // Item 0 is up and item 1 is down; when read back, anything but 0 means down.
    f.rgDirection->SetItemIndex(Options.Down ? 1 : 0);
    bool used = false;
    f.OnFindNext = [&] {
        FindText = f.edFindText->Caption();
        Options.MatchCase = f.cbMatchCase->Checked();
        Options.WholeWord = f.cbWholeWord->Checked();
        Options.Down = f.rgDirection->ItemIndex() != 0;
        used = true;
        if (OnFind)
            OnFind(*this);
    };
    f.ShowModal();
    // The modal result is not used: cancelling after one search still returns true, with the
    // fields as they were at the last click.
    return used;
}

bool ReplaceDialog::Execute()
{
    ReplaceForm f;
    f.edFindText->SetCaption(FindText);
    f.edReplaceText->SetCaption(ReplaceText);
    f.cbMatchCase->SetChecked(Options.MatchCase);
    f.cbWholeWord->SetChecked(Options.WholeWord);
    bool used = false;
    // Shared by all three action buttons. Options.Down is left alone because this form has no
    // direction control.
    auto take = [&] {
        FindText = f.edFindText->Caption();
        ReplaceText = f.edReplaceText->Caption();
        Options.MatchCase = f.cbMatchCase->Checked();
        Options.WholeWord = f.cbWholeWord->Checked();
        used = true;
    };
    f.OnFindNext = [&] {
        take();
        if (OnFind)
            OnFind(*this);
    };
    f.OnReplace = [&](bool all) {
        take();
        if (OnReplace)
            OnReplace(*this, all);
    };
    f.ShowModal();
    return used;
}

}  // namespace prn
