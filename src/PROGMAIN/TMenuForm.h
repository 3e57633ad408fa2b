#pragma once
// Velmora's main window: menu, tool bar and status bar. On every activation it ends the
// program when the start-up failed, shows the register's actions by the operator's right
// codes, re-reads the program settings and lets the news panel build its frame into
// Panel1. The ledger's actions are shown where the program registered their functions
// (the full edition) and the operator holds their right codes. Every action's handler
// checks its right again.
// Controls: TMenuForm.form.
#include <string>
#include <string_view>

#include "Rights.h"
#include "ui/Form.h"

namespace ui {
class Action;
class ActionList;
class Image;
class MainMenu;
class MenuItem;
class Panel;
class SpeedButton;
class StatusBar;
}  // namespace ui

class TMenuForm : public ui::Form {
public:
    explicit TMenuForm(ui::Component* owner = nullptr);
    ~TMenuForm() override;

    void checkPlatform();
    void applyRights();

    ui::ActionList* alAkcje;
    ui::Action* acRejestruj;
    ui::Action* asDaneZKasy;
    ui::Action* acSlownikOplaty;
    ui::Action* acWykaz;
    ui::Action* acRejRozliczenia;
    ui::Action* acWykazKontrahentow;
    ui::Action* acStatystyki;
    ui::Action* acKopiaBazy;
    ui::MainMenu* SDIAppMenu;
    ui::MenuItem* miDaneZKasy;
    ui::MenuItem* Ksiegowosc1;
    ui::MenuItem* KsgKonta1;
    ui::MenuItem* KsgBudzet1;
    ui::StatusBar* StatusBar;
    ui::Panel* Panel1;
    ui::Panel* Panel2;
    ui::Panel* ControlBar1;
    ui::Panel* ControlBar2;
    ui::Panel* tbMain;
    ui::Panel* ToolBar1;
    ui::SpeedButton* tbWczytajZKasy;
    ui::SpeedButton* ToolButton12;
    ui::Image* Image1;

private:
    void FormCreate(ui::Component* sender);
    void FormActivate(ui::Component* sender);
    void ShowHint(ui::Component* sender);
    void acRejestrujExecute(ui::Component* sender);
    void asDaneZKasyExecute(ui::Component* sender);
    void acSlownikOplatyExecute(ui::Component* sender);
    void acWykazExecute(ui::Component* sender);
    void acRejRozliczeniaExecute(ui::Component* sender);
    void acWykazKontrahentowExecute(ui::Component* sender);
    void acStatystykiExecute(ui::Component* sender);
    void acKopiaBazyExecute(ui::Component* sender);
    void acKsgExecute(ui::Component* sender);
    void tbWczytajZKasyClick(ui::Component* sender);
    void Ustawieniaprogramu1Click(ui::Component* sender);
    void Ustawieniadrukarki1Click(ui::Component* sender);
    void UstawieniaDrukarkiTekstowej1Click(ui::Component* sender);
    void Zmianapracujcegooperatora1Click(ui::Component* sender);
    void Zmianahasapracujcegooperatora1Click(ui::Component* sender);
    void KoniecClick(ui::Component* sender);
    void ToolButton17Click(ui::Component* sender);
    void Przegldanieopat1Click(ui::Component* sender);
    void Tworzeniewzorcwwydrukw1Click(ui::Component* sender);
    void miZestawienieWplywowClick(ui::Component* sender);
    void miGeneratorSQRClick(ui::Component* sender);
    void Spistreci1Click(ui::Component* sender);
    void miPomoczdalnaClick(ui::Component* sender);
    void ActivityLogClick(ui::Component* sender);
    void OProgramieClick(ui::Component* sender);

    // Runs the registered function under the name when the operator holds the right code
    // (none: no right needed).
    void open(const std::string& name, std::string_view right = {});
    void open(const std::string& name, const rights::Prawo& prawo);
    bool closing_ = false;
};
