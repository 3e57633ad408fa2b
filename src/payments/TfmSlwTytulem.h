#pragma once
// The dictionary of ready-made payment titles (the settings' twenty titles): edited in the
// list, written back to the settings in memory when closed with "Zapisz".
#include "ui/Form.h"

namespace ui {
class Button;
class Edit;
class ListBox;
}  // namespace ui

namespace przelewy {

class TfmSlwTytulem : public ui::Form {
public:
    explicit TfmSlwTytulem(ui::Component* owner);

    // Shows the titles of przelewy::ustawienia; true (titles replaced) when closed with OK.
    bool edytuj();
    void ustawPrzyciski(bool edited);

    ui::ListBox* lbSlownik;
    ui::Edit* edTytulem;
    ui::Button* btAdd;
    ui::Button* btReplace;
    ui::Button* btDelete;
    ui::Button* bbWrite;
    ui::Button* bbCancel;

private:
    void FormShow(ui::Component* sender);
    void lbSlownikClick(ui::Component* sender);
    void edTytulemChange(ui::Component* sender);
    void btAddClick(ui::Component* sender);
    void btReplaceClick(ui::Component* sender);
    void btDeleteClick(ui::Component* sender);
};

} // namespace przelewy
