#pragma once
// The payer of a transfer slip as a pane: name, address and NIP the slip prints, the
// account's owners to choose from and the register search. Controls: T_DaneOsobyFRA.form.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"
#include "ui/Frame.h"
#include "ui/Types.h"

namespace ui {
class DBLookupComboBox;
class Edit;
class Label;
class Panel;
class SpeedButton;
}  // namespace ui

namespace ksiegowy {

class DaneOsobyCtrl;

class T_DaneOsobyFRA : public ui::Frame {
public:
    explicit T_DaneOsobyFRA(ui::Component* owner);
    ~T_DaneOsobyFRA() override;

    void setKsg(const konta::TKsiegowanie& ksg);
    void showDane();
    // The account of the owner last chosen: check digits then number.
    const std::string& getRachunek() const { return rachunek_; }
    void close();
    DaneOsobyCtrl& ctrl() { return *ctrl_; }

    void cbOsobyCloseUp(ui::Component*);
    void bbOsobaClick(ui::Component*);
    void edNazwaKeyDown(ui::Component*, int& key, ui::ShiftState shift);

    data::DataSource dsOsoby;
    ui::Panel* paTop;
    ui::Edit* edNazwa;
    ui::Edit* edAdres;
    ui::Edit* edNip;
    ui::DBLookupComboBox* cbOsoby;
    ui::SpeedButton* bbOsoba;

private:
    std::string rachunek_;
    std::unique_ptr<DaneOsobyCtrl> ctrl_;
};

}  // namespace ksiegowy
