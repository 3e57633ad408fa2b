#include "TfmGlowne.h"

#include "manager/Manager.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/StatusBar.h"

namespace velmora {

TfmGlowne::TfmGlowne(ui::Component* owner) : ui::Form(owner)
{
    SetName("fmGlowne");
    SetCaption("Rejestr Velmora");
    SetPosition(ui::Position::ScreenCenter);
    SetClientSize(800, 560);

    mmMain = new ui::MainMenu(this);
    mmMain->SetName("mmMain");
    auto item = [this](const char* name, const char* caption) {
        auto* i = new ui::MenuItem(this);
        i->SetName(name);
        i->SetCaption(caption);
        return i;
    };
    miProgram = item("miProgram", "&Program");
    miOProgramie = item("miOProgramie", "&O programie...");
    miZakoncz = item("miZakoncz", "&Zakończ");
    mmMain->Items()->Add(miProgram);
    miProgram->Add(miOProgramie);
    miProgram->Add(miZakoncz);
    miOProgramie->OnClick = [](ui::Component*) { mng::Manager::getInstance().showAbout(); };
    miZakoncz->OnClick = [this](ui::Component*) { Close(); };

    sbStatus = new ui::StatusBar(this, this);
    sbStatus->SetName("sbStatus");
    sbStatus->SetAlign(ui::Align::Bottom);
    sbStatus->AddPanel(260);
    sbStatus->AddPanel(500);
}

void TfmGlowne::setStatus(const std::string& operatorName, const std::string& database)
{
    sbStatus->SetPanelText(0, "Operator: " + operatorName);
    sbStatus->SetPanelText(1, "Baza danych: " + database);
}

}  // namespace velmora
