#include "ui/MessageBox.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {
struct ButtonDef {
    const char* name;
    const char* caption;
    int result;
};
}  // namespace

MessageDlg::MessageDlg(const std::string& text, const std::string& caption, int style)
    : Form(nullptr), text_(text), style_(style)
{
    SetName("MessageDlg");
    SetCaption(caption);
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(biSystemMenu);
    SetPosition(Position::ScreenCenter);

    const int icon = style & 0xF0;
    auto* img = new Image(this, this);
    img->SetName("imgImage");
    img->SetBounds(14, 16, 32, 32);
    img->SetIcon(icon == MB_ICONERROR      ? StdIcon::Error
                 : icon == MB_ICONQUESTION ? StdIcon::Question
                 : icon == MB_ICONWARNING  ? StdIcon::Warning
                                           : StdIcon::Information);

    auto* lab = new Label(this, this);
    lab->SetName("laMessage");
    lab->SetLeft(60);
    lab->SetTop(18);
    lab->SetCaption(text);
    if (lab->Width() > 500)
    {
        lab->SetWordWrap(true);
        lab->SetWidth(500);
        lab->SetCaption(text);
    }
    const int textW = std::max(lab->Width(), 240);
    const int textH = std::min(std::max(lab->Height(), 32), 400);

    std::vector<ButtonDef> defs;
    switch (style & 0x0F)
    {
    case MB_OKCANCEL: defs = {{"btOk", "OK", IDOK}, {"btCancel", "Anuluj", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        defs = {{"btAbort", "Przerwij", IDABORT}, {"btRetry", "Ponów", IDRETRY}, {"btIgnore", "Ignoruj", IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        defs = {{"btYes", "Tak", IDYES}, {"btNo", "Nie", IDNO}, {"btCancel", "Anuluj", IDCANCEL}};
        break;
    case MB_YESNO: defs = {{"btYes", "Tak", IDYES}, {"btNo", "Nie", IDNO}}; break;
    case MB_RETRYCANCEL: defs = {{"btRetry", "Ponów", IDRETRY}, {"btCancel", "Anuluj", IDCANCEL}}; break;
    default: defs = {{"btOk", "OK", IDOK}}; break;
    }
    const int defIndex = std::min<int>((style >> 8) & 0x0F, int(defs.size()) - 1);
    const int bw = 90, bh = 27, gap = 8;
    const int rowW = int(defs.size()) * bw + (int(defs.size()) - 1) * gap;
    const int clientW = std::max(textW + 60 + 16, rowW + 32);
    const int clientH = 18 + textH + 20 + bh + 12;
    SetClientSize(clientW, clientH);
    int x = (clientW - rowW) / 2;
    for (int i = 0; i < int(defs.size()); ++i)
    {
        auto* b = new Button(this, this);
        b->SetName(defs[std::size_t(i)].name);
        b->SetCaption(defs[std::size_t(i)].caption);
        b->ModalResult = defs[std::size_t(i)].result;
        b->SetBounds(x, clientH - bh - 12, bw, bh);
        b->Cancel = b->ModalResult == IDCANCEL || defs.size() == 1;
        b->Default = i == defIndex;
        if (i == defIndex)
            SetActiveControl(b);
        x += bw + gap;
    }
}

void MessageDlg::describeModal(ModalRecord& record) const
{
    record.text = text_;
    record.style = style_;
}

bool MessageDlg::CloseQuery()
{
    // Without Cancel (Yes/No, Abort/Retry/Ignore) only a button closes the box.
    return ModalResult() != mrCancel || CancelButton() != nullptr;
}

int MessageBox(const std::string& text, const std::string& caption, int style)
{
    MessageBeep(style & 0xF0);
    MessageDlg dlg(text, caption, style);
    const int r = dlg.ShowModal();
    return r == mrNone ? IDCANCEL : r;
}

void ShowMessage(const std::string& text)
{
    MessageBox(text, Application::instance().Title(), MB_OK);
}

}  // namespace ui
