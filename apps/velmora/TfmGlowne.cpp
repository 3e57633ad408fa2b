/*
 * Builds a small main window from its stored form layout and shows who works on which database.
 * LoadForm fills the control pointers through the binder, so they hold nothing usable before it
 * returns.
 */
#include "TfmGlowne.h"

#include "manager/Manager.h"
#include "ui/Application.h"
#include "ui/FormLoader.h"
#include "ui/Menu.h"
#include "ui/StatusBar.h"

VELMORA_FORM(TfmGlowne);

namespace velmora {

TfmGlowne::TfmGlowne(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(mmMain, "mmMain")
        .member(miProgram, "miProgram")
        .member(miOProgramie, "miOProgramie")
        .member(miZakoncz, "miZakoncz")
        .member(sbStatus, "sbStatus")
        .handler("miOProgramieClick", this, &TfmGlowne::miOProgramieClick)
        .handler("miZakonczClick", this, &TfmGlowne::miZakonczClick);
    ui::LoadForm(*this, velmora_forms::TfmGlowne, b);
}

void TfmGlowne::miOProgramieClick(ui::Component*) { mng::Manager::getInstance().showAbout(); }

void TfmGlowne::miZakonczClick(ui::Component*) { Close(); }

void TfmGlowne::setStatus(const std::string& operatorName, const std::string& database)
{
    // The panels go by position, so the form must define at least two.
    sbStatus->SetPanelText(0, "Operator: " + operatorName);
    sbStatus->SetPanelText(1, "Baza danych: " + database);
}

}  // namespace velmora
