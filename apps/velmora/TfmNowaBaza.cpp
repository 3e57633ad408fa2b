#include "TfmNowaBaza.h"

#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace velmora {

TfmNowaBaza::TfmNowaBaza(ui::Component* owner) : TfmBaseDlg(owner)
{
    SetName("fmNowaBaza");
    SetCaption("Nowa baza danych");
    SetPosition(ui::Position::ScreenCenter);
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetClientSize(420, kHeaderHeight + kBottomHeight + 130);
    setHeader();

    const int top = kHeaderHeight + 10;
    laInfo = new ui::Label(this, paMain);
    laInfo->SetName("laInfo");
    laInfo->SetBounds(16, top, 390, 48);
    laInfo->SetWordWrap(true);

    auto label = [this](const char* name, const char* text, int y) {
        auto* l = new ui::Label(this, paMain);
        l->SetName(name);
        l->SetCaption(text);
        l->SetBounds(16, y + 4, 170, 16);
        return l;
    };
    auto edit = [this](const char* name, int y) {
        auto* e = new ui::Edit(this, paMain);
        e->SetName(name);
        e->SetBounds(196, y, 200, 22);
        e->SetPasswordChar(U'*');
        e->OnKeyPress = [this](ui::Component* s, char32_t& key) { FormKeyPress(s, key); };
        return e;
    };
    laPassword = label("laPassword", "Hasło administratora", top + 60);
    laRetype = label("laRetype", "Potwierdzenie hasła", top + 90);
    edPassword = edit("edPassword", top + 60);
    edRetype = edit("edRetype", top + 90);

    bbOK = new ui::Button(this, paBottom);
    bbOK->SetName("bbOK");
    bbOK->SetCaption("Utwórz");
    bbOK->Default = true;
    bbOK->SetBounds(236, 6, 84, 26);
    bbOK->OnClick = [this](ui::Component* s) { bbOKClick(s); };

    bbCancel = new ui::Button(this, paBottom);
    bbCancel->SetName("bbCancel");
    bbCancel->SetCaption("Anuluj");
    bbCancel->Cancel = true;
    bbCancel->ModalResult = ui::mrCancel;
    bbCancel->SetBounds(328, 6, 84, 26);
    SetActiveControl(edPassword);
}

void TfmNowaBaza::setDatabase(const std::string& path)
{
    laInfo->SetCaption("Baza danych " + path +
                       " nie istnieje i zostanie utworzona. Podaj hasło administratora (operator ADMIN).");
}

std::string TfmNowaBaza::password() const { return edPassword->Text(); }

void TfmNowaBaza::bbOKClick(ui::Component*)
{
    if (edPassword->Text().empty()) {
        mng::showWarning("Hasło administratora nie może być puste.");
        edPassword->SetFocus();
        return;
    }
    if (edPassword->Text() != edRetype->Text()) {
        mng::showWarning("Hasło i jego potwierdzenie nie są zgodne.");
        edRetype->SetFocus();
        return;
    }
    SetModalResult(ui::mrOk);
}

}  // namespace velmora
