#pragma once
// "Kontrahenci": the budget ledger's contractors searched by number, name, short name, NIP,
// place, street and group; chosen (pickContractor), added and changed through
// TfmKontrahWeTL, shown with their group memberships, and printed. Controls:
// TfmKontrahTL.form.
#include <map>
#include <memory>
#include <string>

#include "baseforms/T_FGRID.h"
#include "data/DataSource.h"
#include "manager/db/StreamDB.h"
#include "tlfin/TLKontrahent.h"

namespace mng {
class ConnectionMan;
}
namespace ui {
class CheckBox;
class Column;
class ComboBox;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class Panel;
class SpeedButton;
}  // namespace ui

namespace tlfin {

class TfmqrListaKontrahTL;

class TfmKontrahTL : public T_FGRID {
public:
    // Writes only B_GRKH for the membership rows (their OPIS comes from the join).
    class GrKhEvent : public mng::StreamDB::EventsDefault {
    public:
        void beforeUpdateRecord(mng::StreamDB&, data::DataSet* source, data::DataSet& delta, data::UpdateKind kind,
                                bool& applied) override;
        void getTableName(mng::StreamDB&, data::DataSet* dataSet, std::string& tableName) override;
    };

    TfmKontrahTL(ui::Component* owner, mng::ConnectionMan* connection);
    ~TfmKontrahTL() override;

    bool canClose() override { return true; }
    bool canCancel() override;
    bool save() override;
    bool append() override;
    bool edit() override;
    bool remove() override { return false; }

    // 1 choose only, 2 maintain, 3 choose with adding and changing.
    int mode = 2;
    std::string orderColumn = "NR_KONTRAH";
    TLKontrahent chosen;

    void setTemplate(const TLKontrahent& pattern);
    void presetSearch(const std::string& value, const std::string& column);
    // The search of the fields; true when rows came back. A number field that is not a
    // number is refused with a message and nothing is read.
    bool openList();
    void search();
    void applyLayout(int layout);
    void view();
    void refresh();

    // The printed list as the print buttons set it up: the chosen group, the range of
    // "Nr od:" and "do:" (0 and 99999 when empty or not a number), the order column.
    std::unique_ptr<TfmqrListaKontrahTL> listReport(bool full) const;

    mng::StreamDB& kontrah() { return *kontrah_; }
    mng::StreamDB& grupy() { return *grupy_; }
    const std::map<std::string, std::string>& grupyMap() const { return grupyMap_; }

    ui::Edit* edNr;
    ui::Edit* edNazwa;
    ui::Edit* edNazwaS;
    ui::Edit* edNIP;
    ui::Edit* edMiejscowosc;
    ui::Edit* edUlica;
    ui::SpeedButton* sbFind;
    ui::ComboBox* cbGrupy;
    ui::CheckBox* cbEdGrupy;
    ui::Edit* edOd;
    ui::Edit* edDo;
    ui::SpeedButton* sbDrukuj;
    ui::SpeedButton* sbKrotki;
    ui::Panel* paGrupy;
    ui::DBGrid* dgrGrupy;
    ui::Panel* paGrupyButtons;
    ui::SpeedButton* sbDAdd;
    ui::SpeedButton* sbDDel;
    ui::SpeedButton* sbDPost;
    ui::SpeedButton* sbDCancel;
    ui::DBLookupComboBox* lcbGrupy;
    ui::Button* bbView;
    ui::SpeedButton* sbRefresh;
    ui::DBNavigator* DBNavigator1;

private:
    void afterShow();
    void edNrExit(ui::Component* sender);
    void edSearchKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void sbFindClick(ui::Component* sender);
    void cbGrupyChange(ui::Component* sender);
    void cbEdGrupyClick(ui::Component* sender);
    void sbDrukujClick(ui::Component* sender);
    void sbKrotkiClick(ui::Component* sender);
    void dgrDataDblClick(ui::Component* sender);
    void dgrDataKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void dgrDataKeyPress(ui::Component* sender, char32_t& key);
    void dgrDataTitleClick(ui::Component* sender, ui::Column& column);
    void bbViewClick(ui::Component* sender);
    void sbRefreshClick(ui::Component* sender);
    void sbDAddClick(ui::Component* sender);
    void sbDDelClick(ui::Component* sender);
    void sbDPostClick(ui::Component* sender);
    void sbDCancelClick(ui::Component* sender);

    void print(bool full);
    bool listHasRows() const;
    int currentNumber() const;
    // Re-reads the memberships of the current contractor.
    void refreshGroups();
    void flipGroupButtons();
    // Writes the membership changes; a refused one is shown and dropped.
    void applyGroups();
    void dropPending();
    void readLayout();
    void writeLayout();
    std::string chosenGroupCode() const;

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::StreamDB> kontrah_;
    std::unique_ptr<mng::StreamDB> grupy_;
    std::unique_ptr<mng::StreamDB> sloGrKh_;
    data::DataSource dsKontrah;
    data::DataSource dsGrupy;
    data::DataSource dsSloGrKh;
    std::map<std::string, std::string> grupyMap_;
    std::string presetValue_;
    std::string presetColumn_;
    bool usePreset_ = false;
    bool useTemplate_ = false;
    TLKontrahent template_;
    int groupsOf_ = -1;
};

// The contractor list shown modally on the budget connection; the result's number is
// above 0 for a contractor chosen, -1 after "Anuluj", 0 after "Wybierz" with no row.
TLKontrahent pickContractor(mng::ConnectionMan* connection, int mode, const std::string& presetValue = {},
                            const std::string& presetColumn = {}, const TLKontrahent* pattern = nullptr);
TLKontrahent pickContractorReadOnly(mng::ConnectionMan* connection, const std::string& presetValue = {},
                                    const std::string& presetColumn = {}, const TLKontrahent* pattern = nullptr);
TLKontrahent pickContractorEditable(mng::ConnectionMan* connection, const std::string& presetValue = {},
                                    const std::string& presetColumn = {}, const TLKontrahent* pattern = nullptr);

}  // namespace tlfin
