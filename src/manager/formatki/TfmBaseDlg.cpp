#include "manager/formatki/TfmBaseDlg.h"

#include "ui/Button.h"

#include "manager/formatki/DialogContext.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/FormLoader.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmBaseDlg);

namespace mng {

TfmBaseDlg::TfmBaseDlg(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paMain, "paMain")
        .member(paImage, "paImage")
        .member(imgLogo, "imgLogo")
        .member(laSysName, "laSysName")
        .member(laVersion, "laVersion")
        .member(paBottom, "paBottom");
    ui::LoadForm(*this, velmora_forms::TfmBaseDlg, b);
}

void TfmBaseDlg::setHeader(const std::string& systemName, const std::string& version)
{
    laSysName->SetCaption(literalCaption(systemName));
    laVersion->SetCaption(literalCaption(version));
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
    key = 0;
    // Enter moves on; from the last field onto the default button it presses the button.
    SelectNext(ActiveControl(), true, true);
    if (ui::Button* def = DefaultButton(); def && ActiveControl() == def)
        def->Click();
}

}  // namespace mng
