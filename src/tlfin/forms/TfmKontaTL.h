#pragma once
// "Słownik kont ": the chart of accounts of one budget year and unit, basic accounts or
// contractor-settlement accounts by tab, filtered by organ or unit; gives the chosen
// account's text (as 201-1-5/123). Controls: TfmKontaTL.form.
#include "baseforms/T_FGRID.h"

#include "data/DataSource.h"
#include "ui/DBGrid.h"

#include <memory>
#include <string>

namespace mng {
class ConnectionMan;
class StreamDB;
}  // namespace mng
namespace ui {
class CheckBox;
class DBNavigator;
class Edit;
class GroupBox;
class Label;
class Panel;
class RadioGroup;
class SpeedButton;
class TabControl;
}  // namespace ui

namespace tlfin {

class TfmKontaTL : public T_FGRID {
public:
    TfmKontaTL(ui::Component* owner, mng::ConnectionMan* connection);
    ~TfmKontaTL() override;

    // The text of the chosen account; empty when the operator left without choosing.
    std::string select(int year, int unitCode);

    // The SELECT and ORDER BY of one load (tab 0: basic accounts, 1: contractor ones).
    static std::string listSQL(int year, int unitCode, int tab, const std::string& sortColumn);

    bool canClose() override { return true; }
    bool save() override;
    bool append() override { return false; }
    bool edit() override { return false; }
    bool remove() override { return false; }

    mng::StreamDB& stream() { return *stream_; }
    const std::string& sortColumn() const { return sortColumn_; }

    ui::RadioGroup* rgKonta;
    ui::GroupBox* GroupBox1;
    ui::Edit* edKonto;
    ui::SpeedButton* sbNext;
    ui::SpeedButton* sbPrior;
    ui::DBNavigator* DBNavigator1;
    ui::TabControl* TabControl;
    ui::Panel* paRight;
    ui::Label* lbOJ;
    ui::Label* lbSum;
    ui::Label* lbBil;
    ui::Label* lbBlok;
    ui::Label* lbDwustronne;
    ui::CheckBox* cbDane;

private:
    void reload();
    void setChoosingButtons();
    void showDetails();
    // Forward or backward; from the current row (included) or from its neighbour.
    void findAccount(bool forward, bool fromCurrent);

    void FormShow(ui::Component* sender);
    void TabControlChange(ui::Component* sender);
    void dgrDataTitleClick(ui::Component* sender, ui::Column& column);
    void rgKontaClick(ui::Component* sender);
    void edKontoChange(ui::Component* sender);
    void edKontoKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void sbNextClick(ui::Component* sender);
    void sbPriorClick(ui::Component* sender);
    void dgrDataKeyPress(ui::Component* sender, char32_t& key);
    void dgrDataDblClick(ui::Component* sender);
    void dgrDataCellClick(ui::Component* sender, ui::Column& column);
    void dgrDataDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol, ui::Column& column,
                               ui::GridDrawState state);
    void dsKontaDataChange(data::DataSource& source, data::Field* field);
    void cbDaneClick(ui::Component* sender);

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::StreamDB> stream_;
    data::DataSource dsKonta;
    int year_ = 0;
    int unitCode_ = 0;
    std::string sortColumn_;
    std::string chosenText_;
};

}  // namespace tlfin
