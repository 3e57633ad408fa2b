/*
 * Asks canClose before the form closes, moves the focus on Enter, and reports a failed data
 * operation as one message built from a prefix, the exception's text and a framework error's
 * description.
 */
#include "kalk/GUI/TBaseForm.h"

#include <string>

#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TBaseForm);

TBaseForm::TBaseForm(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.handler("FormCloseQuery", this, &TBaseForm::FormCloseQuery).handler("FormKeyPress", this, &TBaseForm::FormKeyPress);
    ui::LoadForm(*this, velmora_forms::TBaseForm, b);
}

bool TBaseForm::canClose() { return true; }

void TBaseForm::reportError(const std::exception& e, int kind)
{
    static const char* const prefiksy[] = {
        "Próba dodania rekordu zakończona niepowodzeniem\n", "Próba edycji danych zakończonoa niepowodzeniem\n",
        "Próba usunięcia rekordu zakończona niepowodzeniem\n", "Próba zapisu zmian zakończona niepowodzeniem\n",
        "Próba zapisu rekordu zakończona niepowodzeniem\n"};
    // Kinds count from 1 and the array from 0, so kind 5 reads index 4; the range test keeps other
    // kinds from reading outside it.
    const std::string prefiks = kind >= 1 && kind <= 5 ? prefiksy[kind - 1] : "";
    std::string tekst = prefiks + e.what();
    // A framework error carries the server's message in its description.
    if (auto* vk = dynamic_cast<const mng::VKException*>(&e); vk && !vk->getDescription().empty())
        tekst += "\n" + vk->getDescription();
    mng::showError(tekst, Caption());
}

void TBaseForm::FormCloseQuery(ui::Component*, bool& mozna)
{
    // canClose is asked even when its answer will not count, so whatever an override does there
    // still happens.
    const bool odp = canClose();
    mozna = checkOnClose ? odp : true;
}

void TBaseForm::FormKeyPress(ui::Component* sender, char32_t& key)
{
    if (key != U'\r') return;
    auto* c = dynamic_cast<ui::Control*>(sender);
    // When the sender is the form itself or no control, the focused control is taken as the
    // starting point.
    if (!c || c == this) c = ActiveControl();
    if (!c || c == this) return;
    SelectNext(c);
    key = 0;
}
