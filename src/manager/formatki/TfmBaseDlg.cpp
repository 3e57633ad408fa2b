#include "manager/formatki/TfmBaseDlg.h"

#include "manager/formatki/DialogContext.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace mng {

namespace {
// Shown behind the white header texts when the build brings no header picture.
constexpr ui::Color kHeaderColor = ui::RGB(24, 54, 104);
constexpr int kHeaderMargin = 12;
}  // namespace

TfmBaseDlg::TfmBaseDlg(ui::Component* owner) : ui::Form(owner)
{
    SetName("fmBaseDlg");
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::Position::ScreenCenter);
    ui::Font f = GetFont();
    f.Size = 8;
    SetFont(f);
    SetClientSize(420, kHeaderHeight + kBottomHeight + 60);

    paBottom = new ui::Panel(this, this);
    paBottom->SetName("paBottom");
    paBottom->SetBevelOuter(ui::BevelCut::None);
    paBottom->SetHeight(kBottomHeight);
    paBottom->SetAlign(ui::Align::Bottom);

    paMain = new ui::Panel(this, this);
    paMain->SetName("paMain");
    paMain->SetBevelOuter(ui::BevelCut::None);
    paMain->SetAlign(ui::Align::Client);

    paImage = new ui::Panel(this, paMain);
    paImage->SetName("paImage");
    paImage->SetBevelOuter(ui::BevelCut::None);
    paImage->SetHeight(kHeaderHeight);
    paImage->SetAlign(ui::Align::Top);
    paImage->SetColor(kHeaderColor);

    imgLogo = new ui::Image(this, paImage);
    imgLogo->SetName("imgLogo");
    imgLogo->SetStretch(true);
    imgLogo->SetTransparent(true);
    imgLogo->SetAlign(ui::Align::Client);

    laSysName = new ui::Label(this, paImage);
    laSysName->SetName("laSysName");
    laSysName->SetTransparent(true);
    ui::Font nf = laSysName->GetFont();
    nf.Size = 14;
    nf.Color = ui::clWhite;
    laSysName->SetFont(nf);
    laSysName->SetFontColor(ui::clWhite);

    laVersion = new ui::Label(this, paImage);
    laVersion->SetName("laVersion");
    laVersion->SetTransparent(true);
    ui::Font vf = laVersion->GetFont();
    vf.Name = "Arial";
    vf.Size = 7;
    vf.Color = ui::clWhite;
    laVersion->SetFont(vf);
    laVersion->SetFontColor(ui::clWhite);

    paImage->OnResize = [this](ui::Component*) { placeHeaderLabels(); };
    placeHeaderLabels();

    EnterAsTab = true;
}

void TfmBaseDlg::placeHeaderLabels()
{
    // Right-aligned: the labels size themselves to the text and keep the right margin.
    laSysName->SetTop(8);
    laSysName->SetLeft(paImage->Width() - kHeaderMargin - laSysName->Width());
    laVersion->SetTop(32);
    laVersion->SetLeft(paImage->Width() - kHeaderMargin - laVersion->Width());
    laSysName->BringToFront();
    laVersion->BringToFront();
}

void TfmBaseDlg::setHeader(const std::string& systemName, const std::string& version)
{
    laSysName->SetCaption(literalCaption(systemName));
    laVersion->SetCaption(literalCaption(version));
    placeHeaderLabels();
}

void TfmBaseDlg::setHeader()
{
    const DialogContext& ctx = DialogContext::current();
    setHeader(ctx.systemName(), ctx.programVersion());
}

void TfmBaseDlg::FormKeyPress(ui::Component*, char32_t& key)
{
    if (key != 13)
        return;
    SelectNext(ActiveControl(), true, true);
    key = 0;
}

}  // namespace mng
