#include "manager/formatki/TfmOProgramie.h"

#include "manager/formatki/DialogContext.h"
#include "manager/formatki/FormatkiSettings.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"

namespace mng {

namespace {
constexpr int kWidth = 417;
constexpr int kLogoHeight = 196;
constexpr ui::Color kLogoColor = ui::RGB(24, 54, 104);
}  // namespace

TfmOProgramie::TfmOProgramie(ui::Component* owner) : ui::Form(owner)
{
    SetName("fmOProgramie");
    SetCaption("O programie");
    // No title bar; the sunken frame stands for the client edge.
    SetBorderStyle(ui::BorderStyle::None);
    SetPosition(ui::Position::ScreenCenter);

    auto* frame = new ui::Panel(this, this);
    frame->SetName("paFrame");
    frame->SetBevelOuter(ui::BevelCut::Lowered);
    frame->SetAlign(ui::Align::Client);

    paLogo = new ui::Panel(this, frame);
    paLogo->SetName("paLogo");
    paLogo->SetBevelOuter(ui::BevelCut::None);
    paLogo->SetColor(kLogoColor);
    paLogo->SetBounds(2, 2, kWidth, kLogoHeight);

    imgLogo = new ui::Image(this, paLogo);
    imgLogo->SetName("imgLogo");
    imgLogo->SetStretch(true);
    imgLogo->SetTransparent(true);
    imgLogo->SetAlign(ui::Align::Client);

    int y = kLogoHeight + 12;
    auto line = [&](const char* name, bool bold, int gapAfter) {
        auto* l = new ui::Label(this, frame);
        l->SetName(name);
        l->SetAutoSize(false);
        l->SetAlignment(ui::Alignment::Center);
        l->SetBounds(2, y, kWidth, 16);
        if (bold)
            l->SetFontBold(true);
        y += 18 + gapAfter;
        return l;
    };
    auto bevel = [&](const char* name) {
        auto* b = new ui::Bevel(this, frame);
        b->SetName(name);
        b->SetShape(ui::Bevel::Shape::TopLine);
        b->SetBounds(12, y, kWidth - 20, 2);
        y += 10;
    };
    lbNazwaSystemu = line("lbNazwaSystemu", true, 0);
    lbProducent = line("lbProducent", true, 4);
    bevel("Bevel1");
    lbOperator = line("lbOperator", true, 4);
    bevel("Bevel2");
    lbPelnaNazwa = line("lbPelnaNazwa", false, 0);
    lbAdres = line("lbAdres", false, 0);
    lbKontakt = line("lbKontakt", false, 4);
    bevel("Bevel3");

    btClose = new ui::Button(this, frame);
    btClose->SetName("btClose");
    btClose->SetCaption("Zamknij");
    btClose->ModalResult = ui::mrOk;
    btClose->Default = true;
    btClose->Cancel = true;
    btClose->SetBounds((kWidth + 4 - 90) / 2, y, 90, 27);
    y += 27 + 12;

    SetClientSize(kWidth + 4, y);
    OnShow = [this](ui::Component* sender) { FormShow(sender); };
}

void TfmOProgramie::FormShow(ui::Component*)
{
    const DialogContext& ctx = DialogContext::current();
    lbNazwaSystemu->SetCaption(ctx.systemName() + ", wersja " + ctx.programVersion());
    lbProducent->SetCaption(FormatkiSettings::makerName());
    lbOperator->SetCaption(literalCaption("Operator: " + ctx.userName() + "  (" + ctx.userDescription() + ")"));
    lbPelnaNazwa->SetCaption(FormatkiSettings::makerFullName());
    lbAdres->SetCaption(FormatkiSettings::makerAddress());
    lbKontakt->SetCaption(FormatkiSettings::makerContact());
    btClose->SetFocus();
}

}  // namespace mng
