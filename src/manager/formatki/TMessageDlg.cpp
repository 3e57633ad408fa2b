#include "manager/formatki/TMessageDlg.h"

#include <algorithm>

#include "manager/formatki/TMessageButtonsStd.h"
#include "ui/FormLoader.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

VELMORA_FORM(TMessageDlg);

namespace mng {

namespace {
// One style per program; only MessageDialogSetter changes it.
char g_alignment = 'L';
char g_fontStyle = 'N';

ui::StdIcon iconOf(char kind)
{
    switch (kind)
    {
    case 'Q': return ui::StdIcon::Question;
    case 'W': return ui::StdIcon::Warning;
    case 'C': return ui::StdIcon::Error;
    default: return ui::StdIcon::Information;
    }
}

int withIcon(int style, int iconBits) { return (style & ~0xF0) | iconBits; }
}  // namespace

std::string literalCaption(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

MessageDialogSetter::MessageDialogSetter(char fontStyle)
    : savedAlignment_(g_alignment), savedFontStyle_(g_fontStyle)
{
    g_fontStyle = fontStyle;
}

MessageDialogSetter::~MessageDialogSetter()
{
    g_alignment = savedAlignment_;
    g_fontStyle = savedFontStyle_;
}

char MessageDialogSetter::currentAlignment() { return g_alignment; }
char MessageDialogSetter::currentFontStyle() { return g_fontStyle; }

// ---------------------------------------------------------------------------------------

TMessageDlg::TMessageDlg(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paMessage, "paMessage")
        .member(imgImage, "imgImage")
        .member(laMessage, "laMessage")
        .member(paBottom, "paBottom")
        .handler("FormShow", this, &TMessageDlg::FormShow);
    ui::LoadForm(*this, velmora_forms::TMessageDlg, b);
}

void TMessageDlg::FormShow(ui::Component*) { placeButtons(); }

TMessageDlg::~TMessageDlg() = default;

std::unique_ptr<TMessageButtonsStd> TMessageDlg::createButtons(int style)
{
    return createMessageButtons(style, nullptr);
}

void TMessageDlg::placeButtons()
{
    delete buttons_;
    buttons_ = nullptr;
    if (std::unique_ptr<TMessageButtonsStd> frame = createButtons(style_))
    {
        frame->SetOwner(this);
        buttons_ = frame.release();
        buttons_->setup(paBottom, style_);
    }
    ui::MessageBeep(style_);
}

void TMessageDlg::layoutText(const std::string& text)
{
    ui::Font f = laMessage->GetFont();
    f.Bold = g_fontStyle == 'B';
    f.Italic = g_fontStyle == 'I';
    laMessage->SetFont(f);
    laMessage->SetAlignment(ui::Alignment::Left);

    int w = kMinTextWidth;
    int h = kMinTextHeight;
    if (!text.empty())
    {
        laMessage->SetCaption("");
        laMessage->SetWordWrap(false);
        laMessage->SetAutoSize(true);
        laMessage->SetHeight(13);
        laMessage->SetCaption(literalCaption(text));
        if (laMessage->Width() > kMaxTextWidth)
        {
            laMessage->SetWidth(kMaxTextWidth);
            laMessage->SetWordWrap(true);
            laMessage->SetCaption(literalCaption(text));
        }
        if (laMessage->Height() > kMaxTextHeight)
        {
            laMessage->SetAutoSize(false);
            laMessage->SetHeight(kMaxTextHeight);
        }
        w = std::max(laMessage->Width(), kMinTextWidth);
        h = std::max(laMessage->Height(), kMinTextHeight);
    }
    else
    {
        laMessage->SetCaption("");
    }
    SetClientSize(w + laMessage->Left() + 10, h + laMessage->Top() + paBottom->Height() + 21);
    if (laMessage->Width() < kMinTextWidth)
    {
        laMessage->SetAutoSize(false);
        laMessage->SetWidth(ClientWidth() - laMessage->Left() - 4);
    }
}

int TMessageDlg::execute(const std::string& text, const std::string& caption, char kind, int style)
{
    SetCaption(caption);
    style_ = style;
    text_ = text;
    imgImage->SetIcon(iconOf(kind), 32);
    // A dialog without buttons keeps its close box, so that it can be closed at all.
    if ((style & 0x0F) > 5)
        SetBorderIcons(ui::biSystemMenu);
    layoutText(text);
    const int result = ShowModal();
    switch (result)
    {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: return result;
    default: return 1;
    }
}

void TMessageDlg::describeModal(ui::ModalRecord& record) const
{
    record.text = text_;
    record.style = style_;
}

// ---------------------------------------------------------------------------------------

int showMessageDlg(const std::string& text, const std::string& caption, char kind, int style)
{
    TMessageDlg dlg;
    return dlg.execute(text, caption, kind, style);
}

int messageBox(const std::string& text, const std::string& caption, int style)
{
    char kind = 'I';
    switch (style & 0xF0)
    {
    case 0x10: kind = 'C'; break;
    case 0x20: kind = 'Q'; break;
    case 0x30: kind = 'W'; break;
    default: break;
    }
    return showMessageDlg(text, caption, kind, style);
}

int showInfo(const std::string& text, const std::string& caption, int style)
{
    return showMessageDlg(text, caption, 'I', withIcon(style, 0x40));
}

int showQuestion(const std::string& text, const std::string& caption, int style)
{
    return showMessageDlg(text, caption, 'Q', withIcon(style, 0x30));
}

int showWarning(const std::string& text, const std::string& caption, int style)
{
    return showMessageDlg(text, caption, 'W', withIcon(style, 0x30));
}

int showError(const std::string& text, const std::string& caption, int style)
{
    return showMessageDlg(text, caption, 'C', withIcon(style, 0x10));
}

}  // namespace mng
