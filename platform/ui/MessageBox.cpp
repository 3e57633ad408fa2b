/*
 * Builds a modal box from a style word, runs it and returns the chosen button's ID. MessageBox()
 * makes a MessageDlg on the stack and blocks in ShowModal(). The dialog's constructor loads the
 * form, picks the icon, drops the buttons the style does not use and sizes the window to fit.
 */
#include "ui/MessageBox.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

#include <algorithm>
#include <vector>

VELMORA_FORM(MessageDlg);

namespace ui {

// A style of 0x123 splits into 3 (Yes, No, Cancel), 0x20 (question icon) and 1 (the second button,
// btNo, is the default).
MessageDlg::MessageDlg(const std::string& text, const std::string& caption, int style)
    : Form(nullptr), text_(text), style_(style)
{
    Image* img = nullptr;
    Label* lab = nullptr;
    Panel* buttons = nullptr;
    FormBinder b;
    b.member(img, "imgImage").member(lab, "laMessage").member(buttons, "paButtons");
    LoadForm(*this, velmora_forms::MessageDlg, b);
    SetCaption(caption);

    // A missing or unknown icon value ends up as the information icon.
    const int icon = style & 0xF0;
    img->SetIcon(icon == MB_ICONERROR      ? StdIcon::Error
                 : icon == MB_ICONQUESTION ? StdIcon::Question
                 : icon == MB_ICONWARNING  ? StdIcon::Warning
                                           : StdIcon::Information);

    lab->SetCaption(text);
    if (lab->Width() > 500)
    {
        lab->SetWordWrap(true);
        lab->SetWidth(500);
        lab->SetCaption(text);
    }
    // The text area is at least 240 wide and between 32 and 400 high: a label 20 high counts as
    // 32, one 900 high as 400.
    const int textW = std::max(lab->Width(), 240);
    const int textH = std::min(std::max(lab->Height(), 32), 400);

    std::vector<const char*> shown;
    switch (style & 0x0F)
    {
    case MB_OKCANCEL: shown = {"btOk", "btCancel"}; break;
    case MB_ABORTRETRYIGNORE: shown = {"btAbort", "btRetry", "btIgnore"}; break;
    case MB_YESNOCANCEL: shown = {"btYes", "btNo", "btCancel"}; break;
    case MB_YESNO: shown = {"btYes", "btNo"}; break;
    case MB_RETRYCANCEL: shown = {"btRetry", "btCancel"}; break;
    default: shown = {"btOk"}; break;
    }
    // Buttons of other styles go, so that only the style's buttons answer Esc and Enter.
    for (const char* name : {"btOk", "btYes", "btNo", "btAbort", "btRetry", "btIgnore", "btCancel"})
        if (std::find_if(shown.begin(), shown.end(), [&](const char* n) { return std::string(n) == name; }) ==
            shown.end())
            delete Find<Button>(name);
    // The index is held to the last button: 0x200 asks for index 2, but with a lone OK min(2, 0)
    // picks 0.
    const int defIndex = std::min<int>((style >> 8) & 0x0F, int(shown.size()) - 1);
    int rowW = 0;
    for (int i = 0; i < int(shown.size()); ++i)
    {
        auto* button = Find<Button>(shown[std::size_t(i)]);
        button->SetVisible(true);
        button->Cancel = button->ModalResult == IDCANCEL || shown.size() == 1;
        button->Default = i == defIndex;
        if (i == defIndex)
            SetActiveControl(button);
        // The gap of 8 counts from the second button on: three buttons 75 wide give 75 + 83 + 83 =
        // 241.
        rowW += button->Width() + (i ? 8 : 0);
    }
    SetClientSize(std::max(textW + lab->Left() + 16, rowW + 32), lab->Top() + textH + 8 + buttons->Height());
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
    // A showing that ends without a result counts as Cancel.
    return r == mrNone ? IDCANCEL : r;
}

void ShowMessage(const std::string& text)
{
    MessageBox(text, Application::instance().Title(), MB_OK);
}

}  // namespace ui
