#pragma once
// Editor of one debtor or creditor: a new one ("NOWY") or a stored one, saved through the
// module's data module. Controls: TfmEdOsoby.form.
#include "payments/Przelew.h"
#include "ui/Form.h"

namespace ui {
class Button;
class Edit;
class Label;
}  // namespace ui

namespace przelewy {

class TfmEdOsoby : public ui::Form {
public:
    explicit TfmEdOsoby(ui::Component* owner);

    // Shows the party; true when it was saved (the party then holds what was saved).
    bool edytuj(TOsoba& party);

    ui::Label* laRodzajOs = nullptr;
    ui::Edit* edIdOsoby = nullptr;
    ui::Button* bbVuv = nullptr;
    ui::Edit* edNazwa1 = nullptr;
    ui::Edit* edBank = nullptr;
    ui::Edit* edRachunek = nullptr;
    ui::Edit* edLK = nullptr;
    ui::Edit* edUwagi = nullptr;
    ui::Button* bbWrite = nullptr;
    ui::Button* bbCancel = nullptr;

private:
    void FormShow(ui::Component*);
    void FormCloseQuery(ui::Component*, bool& canClose);
    void on_data_change(ui::Component*);
    void btAnulujClick(ui::Component*);
    void btWriteClick(ui::Component*);
    void bbVuvClick(ui::Component*);

    TOsoba osoba_;
};

}  // namespace przelewy
