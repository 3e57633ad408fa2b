/*
 * Asks for a new administrator password twice and closes with mrOk only when both entries agree
 * and are not empty. The caller sets the database path first, shows the dialog modally and reads
 * password() while the dialog still exists.
 */
#include "TfmNowaBaza.h"

#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmNowaBaza);

namespace velmora {

TfmNowaBaza::TfmNowaBaza(ui::Component* owner) : TfmBaseDlg(owner)
{
    ui::FormBinder b;
    b.member(laInfo, "laInfo")
        .member(laPassword, "laPassword")
        .member(laRetype, "laRetype")
        .member(edPassword, "edPassword")
        .member(edRetype, "edRetype")
        .member(bbOK, "bbOK")
        .member(bbCancel, "bbCancel")
        .handler("FormKeyPress", this, &TfmNowaBaza::FormKeyPress)
        .handler("bbOKClick", this, &TfmNowaBaza::bbOKClick);
    ui::LoadForm(*this, velmora_forms::TfmNowaBaza, b);
    setHeader();
    // Possible only after LoadForm has filled edPassword.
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
    // Tested before the comparison, because two empty fields agree and would pass it.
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
    // Neither early return sets a modal result, so the dialog stays open for another try.
    SetModalResult(ui::mrOk);
}

}  // namespace velmora
