#pragma once
// The program's main window while its own windows are not in place: the title, the
// "Program" menu (about box, end) and a status bar with the operator and the database.
#include <string>

#include "ui/Form.h"

namespace ui {
class MainMenu;
class MenuItem;
class StatusBar;
}  // namespace ui

namespace velmora {

class TfmGlowne : public ui::Form {
public:
    explicit TfmGlowne(ui::Component* owner = nullptr);

    void setStatus(const std::string& operatorName, const std::string& database);

    ui::MainMenu* mmMain;
    ui::MenuItem* miProgram;
    ui::MenuItem* miOProgramie;
    ui::MenuItem* miZakoncz;
    ui::StatusBar* sbStatus;

private:
    void miOProgramieClick(ui::Component* sender);
    void miZakonczClick(ui::Component* sender);
};

}  // namespace velmora
