#include "print/FindDialog.h"

#include "core/Text.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"

namespace prn {

namespace {

bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

struct Common {
    ui::Form f;
    ui::Edit* find = nullptr;
    ui::CheckBox* matchCase = nullptr;
    ui::CheckBox* wholeWord = nullptr;
    ui::Button* next = nullptr;
    ui::Button* cancel = nullptr;
    bool used = false;

    Common(const char* name, const char* caption, int height, const std::string& text, const FindOptions& o)
    {
        f.SetName(name);
        f.SetCaption(caption);
        f.SetBorderStyle(ui::BorderStyle::Dialog);
        f.SetPosition(ui::Position::OwnerFormCenter);
        f.SetClientSize(440, height);
        auto* l = new ui::Label(&f, &f);
        l->SetCaption("Znajdź:");
        l->SetBounds(10, 14, 90, 17);
        find = new ui::Edit(&f, &f);
        find->SetName("edFindText");
        find->SetCaption(text);
        find->SetBounds(100, 11, 210, 22);
        matchCase = new ui::CheckBox(&f, &f);
        matchCase->SetName("cbMatchCase");
        matchCase->SetCaption("Uwzględniaj wielkość liter");
        matchCase->SetChecked(o.MatchCase);
        matchCase->SetBounds(10, height - 50, 200, 19);
        wholeWord = new ui::CheckBox(&f, &f);
        wholeWord->SetName("cbWholeWord");
        wholeWord->SetCaption("Tylko całe wyrazy");
        wholeWord->SetChecked(o.WholeWord);
        wholeWord->SetBounds(10, height - 28, 200, 19);
        next = new ui::Button(&f, &f);
        next->SetName("btnFindNext");
        next->SetCaption("Znajdź &następny");
        next->SetBounds(320, 10, 110, 25);
        cancel = new ui::Button(&f, &f);
        cancel->SetName("btnCancel");
        cancel->SetCaption("Anuluj");
        cancel->SetKind(ui::ButtonKind::Cancel);
        cancel->SetBounds(320, height - 35, 110, 25);
    }
    void read(std::string& text, FindOptions& o) const
    {
        text = find->Caption();
        o.MatchCase = matchCase->Checked();
        o.WholeWord = wholeWord->Checked();
    }
};

}  // namespace

std::size_t FindInText(const std::string& text, const std::string& what, std::size_t from, const FindOptions& o)
{
    if (what.empty())
        return std::string::npos;
    const std::string hay = o.MatchCase ? text : core::AnsiUpperCase(text);
    const std::string needle = o.MatchCase ? what : core::AnsiUpperCase(what);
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

bool FindDialog::Execute()
{
    Common c("FindDialog", "Znajdź", 130, FindText, Options);
    auto* dir = new ui::RadioGroup(&c.f, &c.f);
    dir->SetName("rgDirection");
    dir->SetCaption("Kierunek");
    dir->SetItems({"W górę", "W dół"});
    dir->SetColumns(1);
    dir->SetItemIndex(Options.Down ? 1 : 0);
    dir->SetBounds(215, 40, 95, 80);
    c.next->OnClick = [&](ui::Component*) {
        c.read(FindText, Options);
        Options.Down = dir->ItemIndex() != 0;
        c.used = true;
        if (OnFind)
            OnFind(*this);
    };
    c.f.ShowModal();
    return c.used;
}

bool ReplaceDialog::Execute()
{
    Common c("ReplaceDialog", "Zamień", 150, FindText, Options);
    auto* l = new ui::Label(&c.f, &c.f);
    l->SetCaption("Zamień na:");
    l->SetBounds(10, 44, 90, 17);
    auto* repl = new ui::Edit(&c.f, &c.f);
    repl->SetName("edReplaceText");
    repl->SetCaption(ReplaceText);
    repl->SetBounds(100, 41, 210, 22);
    auto* one = new ui::Button(&c.f, &c.f);
    one->SetName("btnReplace");
    one->SetCaption("&Zamień");
    one->SetBounds(320, 40, 110, 25);
    auto* all = new ui::Button(&c.f, &c.f);
    all->SetName("btnReplaceAll");
    all->SetCaption("Zamień &wszystko");
    all->SetBounds(320, 70, 110, 25);
    auto take = [&] {
        c.read(FindText, Options);
        ReplaceText = repl->Caption();
        c.used = true;
    };
    c.next->OnClick = [&](ui::Component*) {
        take();
        if (OnFind)
            OnFind(*this);
    };
    one->OnClick = [&](ui::Component*) {
        take();
        if (OnReplace)
            OnReplace(*this, false);
    };
    all->OnClick = [&](ui::Component*) {
        take();
        if (OnReplace)
            OnReplace(*this, true);
    };
    c.f.ShowModal();
    return c.used;
}

}  // namespace prn
