/*
 * Holds a couple as two person ids next to the data-aware name box. The ids follow the dataset
 * when the mode is set and change when a spouse is picked, and the read-only boxes show the
 * persons behind them. The full frame builds on the protected constructor and binding steps of the
 * short one.
 */
#pragma once
// The married-couple frames: the couple's name and the two spouses picked from the register
// (short frame); contact data, tax office and bank account besides (full frame).
#include <memory>

#include "NOMARIS/screens/TNMFrameBase.h"
#include "manager/user/PodmiotID.h"

namespace ui {
class DBEdit;
class Edit;
class FormBinder;
class GroupBox;
class SpeedButton;
}  // namespace ui

namespace nms {

class TNMGridSelect;

class TNMFrameMlzSimple : public TNMFrameBase {
public:
    explicit TNMFrameMlzSimple(ui::Component* owner);
    // Defined in the source file, where TNMGridSelect is complete; the unique_ptr below could not
    // delete a type that is merely declared here.
    ~TNMFrameMlzSimple() override;

    void SetFocus() override;
    void bindData() override;
    std::string getCaption(bool edit) override;
    void setMode(bool edit, bool upperCase) override;
    bool validate() override;
    // Empty because the name is data-aware and a chosen spouse's id is written on the spot.
    void storeControls() override {}

    // The chosen person (undefined when cancelled), loaded whole.
    mng::PodmiotID choosePerson();
    Podmiot loadPodmiot(const mng::PodmiotID& id);
    void showHusband(const Podmiot& p);
    void showWife(const Podmiot& p);
    // Null until bindData() has run with a PodmiotDB. A change of connection replaces the grid, so
    // the pointer shouldn't be kept.
    TNMGridSelect* getSelectGrid() const { return selectGrid.get(); }

    // Undefined until setMode() or a choice sets them; validate() demands both.
    mng::PodmiotID husbandID;
    mng::PodmiotID wifeID;

    data::DataSource dsMain{"dsMain"};
    ui::DBEdit* dedNazwa = nullptr;
    ui::GroupBox* gbDaneX = nullptr;
    ui::SpeedButton* sbSelectX = nullptr;
    ui::Edit* edNazwaX = nullptr;
    ui::Edit* edAdresX = nullptr;
    ui::GroupBox* gbDaneY = nullptr;
    ui::SpeedButton* sbSelectY = nullptr;
    ui::Edit* edNazwaY = nullptr;
    ui::Edit* edAdresY = nullptr;

protected:
    std::vector<data::DataSource*> sources() override { return {&dsData, &dsMain}; }
    // Tag for the constructor that loads no form, leaving that to the derived frame.
    struct Bare {};
    TNMFrameMlzSimple(ui::Component* owner, Bare);
    void bindSimple(ui::FormBinder& b);
    void fillLists();

private:
    void sbSelectXClick(ui::Component*) { chooseSpouse(husbandID, "ID_OSOBY_X", true); }
    void sbSelectYClick(ui::Component*) { chooseSpouse(wifeID, "ID_OSOBY_Y", false); }
    void chooseSpouse(mng::PodmiotID& spouse, const char* field, bool husband);
    static mng::PodmiotID spouseOf(data::DataSource& source, const char* field);

    std::unique_ptr<TNMGridSelect> selectGrid;
    // Not owned, just compared with the current connection to tell when the grid is out of date.
    ConnectionNM* gridConnection_ = nullptr;
};

class TNMFrameMlzExtend : public TNMFrameMlzSimple {
public:
    explicit TNMFrameMlzExtend(ui::Component* owner);
    ~TNMFrameMlzExtend() override;

    void setMode(bool edit, bool upperCase) override;
    bool validate() override;
    void storeControls() override;

    ui::DBEdit* dedTelefon = nullptr;
    ui::DBEdit* dedAdresEl = nullptr;
    ui::DBEdit* dedUS = nullptr;
    ui::Edit* edRachunekBank = nullptr;
};

}  // namespace nms
