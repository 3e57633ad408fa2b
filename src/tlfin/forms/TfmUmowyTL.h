#pragma once
// "Słownik umów": the contracts of one budgetary unit by status, filtered by task and by
// date, with the annexes of the current contract below; gives the chosen contract's NUMER
// (also when an annex is chosen). Controls: TfmUmowyTL.form.
#include "baseforms/T_FGRID.h"

#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"

#include <memory>
#include <string>

namespace mng {
class ConnectionMan;
class QueryDB;
}  // namespace mng
namespace ui {
class CheckBox;
class DBText;
class Edit;
class GroupBox;
class Label;
class MaskEdit;
class SpeedButton;
}  // namespace ui

namespace tlfin {

class TfmUmowyTL : public T_FGRID {
public:
    TfmUmowyTL(ui::Component* owner, mng::ConnectionMan* connection);
    ~TfmUmowyTL() override;

    // Puts the task into the task field and ticks the task filter.
    void restrictToTask(const std::string& text);
    // The chosen contract's NUMER; empty when the operator left without choosing.
    std::string select(int year, int unitCode);

    bool canClose() override { return true; }
    bool save() override;
    bool append() override { return false; }
    bool edit() override { return false; }
    bool remove() override { return false; }

    // "O" open contracts, "Z" closed ones.
    std::string status() const { return std::string(1, status_); }

    ui::GroupBox* gbStatus;
    ui::SpeedButton* sbO;
    ui::SpeedButton* sbZ;
    ui::GroupBox* gbSzukaj;
    ui::SpeedButton* sbNextU;
    ui::SpeedButton* sbPriorU;
    ui::SpeedButton* sbNext;
    ui::Edit* edFindText;
    ui::GroupBox* gbFiltr;
    ui::CheckBox* ckDDok;
    ui::CheckBox* ckDReal;
    ui::MaskEdit* edDataOd;
    ui::MaskEdit* edDataDo;
    ui::CheckBox* ckZadanie;
    ui::Edit* edZad;
    ui::SpeedButton* sbZadanieOd;
    ui::SpeedButton* sbFiltruj;
    ui::DBGrid* dgrUmowy;
    ui::DBNavigator* DBNavigator1;
    ui::Label* Label1;
    ui::DBText* DBText1;
    ui::DBNavigator* DBNavigator2;

    data::ClientDataSet cdsUmowy;
    data::ClientDataSet cdsAneksy;

private:
    void showList();
    void reloadContracts();
    void reloadAnnexes();
    void setChoosingButtons();
    void openClient(data::ClientDataSet& cds, mng::QueryDB& query);

    void FormShow(ui::Component* sender);
    void sbOClick(ui::Component* sender);
    void sbZClick(ui::Component* sender);
    void sbFiltrujClick(ui::Component* sender);
    void rbDDokKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void sbZadanieOdClick(ui::Component* sender);
    void edFindTextChange(ui::Component* sender);
    void edFindTextKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void sbNextUClick(ui::Component* sender);
    void sbNextClick(ui::Component* sender);
    void dgrUmowyTitleClick(ui::Component* sender, ui::Column& column);
    void dgrUmowyCellClick(ui::Component* sender, ui::Column& column);
    void dgrUmowyDblClick(ui::Component* sender);
    void dgrDataCellClick(ui::Component* sender, ui::Column& column);
    void dgrDataDblClick(ui::Component* sender);
    void dgrDataKeyPress(ui::Component* sender, char32_t& key);
    void DBNavigator1Click(ui::Component* sender, ui::NavigateButton button);
    void DBNavigator2Click(ui::Component* sender, ui::NavigateButton button);
    void dsUmowyDataChange(data::DataSource& source, data::Field* field);

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::QueryDB> umowy_;
    std::unique_ptr<mng::QueryDB> aneksy_;
    data::DataSetProvider dspUmowy;
    data::DataSetProvider dspAneksy;
    data::DataSource dsUmowy;
    data::DataSource dsAneksy;
    int year_ = 0;
    int unitCode_ = 0;
    char status_ = 'O';
    std::string filterText_;
    int filterTask_ = 0;  // the task number the filter's condition binds
    std::string chosenNumber_;
};

}  // namespace tlfin
