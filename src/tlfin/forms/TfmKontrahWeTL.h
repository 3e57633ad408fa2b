#pragma once
// "Dane kontrahenta": edits (or shows) the current row of the contractor list in place,
// with the contractor's bank accounts. Saving numbers a new contractor from the counter
// "KNTRAH" and writes the row with the accounts typed with it in one transaction; a
// failure writes nothing and keeps what was typed. Controls: TfmKontrahWeTL.form.
#include <memory>

#include "baseforms/T_FEDITONE.h"
#include "data/DataSource.h"

namespace mng {
class ConnectionMan;
class StreamDB;
}  // namespace mng
namespace ui {
class Control;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Panel;
class SpeedButton;
}  // namespace ui

namespace tlfin {

class TfmKontrahWeTL : public T_FEDITONE {
public:
    // `kontrah`: the list's contractor stream; its current row is edited.
    TfmKontrahWeTL(ui::Component* owner, mng::ConnectionMan* connection, mng::StreamDB& kontrah);
    ~TfmKontrahWeTL() override;

    bool canClose() override { return true; }
    bool canCancel() override;
    bool save() override;

    bool readOnly = false;
    bool saved = false;

    mng::StreamDB& banki() { return *banki_; }

    ui::Panel* paDane;
    ui::DBEdit* edNr_kontrah;
    ui::DBEdit* edNazwa;
    ui::DBLookupComboBox* lcbTypid;
    ui::DBEdit* edId;
    ui::DBEdit* edNIP;
    ui::DBGrid* dgrRach;
    ui::SpeedButton* sbAddRach;
    ui::SpeedButton* sbEditRach;
    ui::SpeedButton* sbDelRach;
    ui::SpeedButton* sbWriteRach;
    ui::SpeedButton* sbCancelRach;
    ui::DBNavigator* DBNavigator1;

private:
    void FormShow(ui::Component* sender);
    void FormActivate(ui::Component* sender);
    void edTrimEnter(ui::Component* sender);
    void edKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void lcbTypidKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void bbCancelKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void bbWriteKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void sbAddRachClick(ui::Component* sender);
    void sbEditRachClick(ui::Component* sender);
    void sbDelRachClick(ui::Component* sender);
    void sbWriteRachClick(ui::Component* sender);
    void sbCancelRachClick(ui::Component* sender);

    // The contractor row is in the database (accounts can be written at once).
    bool contractorStored() const;
    int contractorNumber() const;
    // Accounts entered before the contractor was written take its number now and are
    // written in the save's transaction (kept cached until it commits); a refusal raises.
    void writeHeldAccounts(int number);
    void focusIfEnabled(ui::Control* control);

    mng::ConnectionMan* connection_;
    mng::StreamDB& kontrah_;
    std::unique_ptr<mng::StreamDB> banki_;
    std::unique_ptr<mng::StreamDB> skid_;
    data::DataSource dsKontrah;
    data::DataSource dsBanki;
    data::DataSource dsSkid;
    bool stored_ = false;
};

}  // namespace tlfin
