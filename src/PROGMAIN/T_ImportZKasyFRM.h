#pragma once
// The cash-desk queue "VM_KOL.DBF" shown under the operator's conditions and turned into
// fees of the register: the whole selection in one run or the current row; rows deleted
// without registering; the queue program started; a bank statement appended through the
// statement window. Controls: T_ImportZKasyFRM.form.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "baseforms/T_FGRID.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/DataSource.h"
#include "dbf/Query.h"

class ImportZKasyModel;
namespace mng {
class StreamDB;
}
namespace ui {
class CheckBox;
class ComboBox;
class DateTimePicker;
class Edit;
class GroupBox;
class Label;
class MenuItem;
class PopupMenu;
class ProgressBar;
class RadioButton;
}  // namespace ui

class T_ImportZKasyFRM : public T_FGRID {
public:
    explicit T_ImportZKasyFRM(ui::Component* owner = nullptr, bool reducedEdition = false);
    ~T_ImportZKasyFRM() override;

    // Not while a run registers (its "Przerwij" ends it between two rows).
    bool canClose() override { return !running_; }
    void loadFeeKinds();
    std::string buildFilter(core::TDateTime date);
    void openQueue(core::TDateTime date);
    void describeSelection();
    // True when the fee of the current row was written.
    bool registerCurrent();

    ImportZKasyModel& model() { return *model_; }
    int selectedCount() const { return selected_; }
    int runCount() const { return runCount_; }
    core::Currency runTotal() const { return runTotal_; }
    int session() const { return session_; }
    // How long the queue file's lock is waited for (milliseconds).
    void setLockTimeout(int ms);

    ui::CheckBox* cbSprawdzNIP;
    ui::ProgressBar* mePostep;
    ui::Label* lbCnt;
    ui::Label* lbOpisWyboru;
    ui::GroupBox* gbParametry;
    ui::RadioButton* rbRazem;
    ui::RadioButton* rbKasa;
    ui::RadioButton* rbInkaso;
    ui::RadioButton* rbWyciag;
    ui::CheckBox* cdWyborDaty;
    ui::DateTimePicker* edDataZKolejki;
    ui::CheckBox* cbFiltrOpisu;
    ui::Edit* edTekstOpisu;
    ui::CheckBox* cbIdOplaty;
    ui::ComboBox* cbRodzaje;
    ui::CheckBox* cbZapisDaty;
    ui::DateTimePicker* edNowaData;
    ui::DateTimePicker* edDataDok;
    ui::Button* btPrzerwij;
    ui::Button* btRejestruj;
    ui::Button* btDopiszWyciag;
    ui::Button* Button1;
    ui::PopupMenu* pmObslugaKolejki;
    ui::MenuItem* miZarejestrujOplate;
    ui::MenuItem* miUsunJedno;
    ui::MenuItem* miUsunWszystkie;

    dbf::Query m_Query;
    dbf::Query m_CountQ;
    data::DataSource m_DS;

    // Handlers (public so that the menu and tests reach them as the operator would).
    void btRejestrujClick(ui::Component* sender);
    void btPrzerwijClick(ui::Component* sender);
    void miZarejestrujOplateClick(ui::Component* sender);
    void miUsunJednoClick(ui::Component* sender);
    void miUsunWszystkieClick(ui::Component* sender);
    void btDopiszWyciagClick(ui::Component* sender);
    void Button1Click(ui::Component* sender);

private:
    void FormActivate(ui::Component* sender);
    void rbRazemClick(ui::Component* sender);
    void cdWyborDatyClick(ui::Component* sender);
    void edDataZKolejkiExit(ui::Component* sender);
    void cbFiltrOpisuClick(ui::Component* sender);
    void edTekstOpisuExit(ui::Component* sender);
    void cbIdOplatyClick(ui::Component* sender);
    void cbRodzajeChange(ui::Component* sender);
    void cbZapisDatyClick(ui::Component* sender);

    // A missing queue: made empty when its folder exists and the operator agrees; else the
    // message says where the folder is set. True when it is to be made.
    bool offerNewQueue();
    core::TDateTime selectionDate() const;
    void setFilterParams(dbf::Query& q);
    void renewEmptyQueue();
    // Moves past the row of the record index (after a failed deletion put it back).
    void skipRecord(int64_t index);
    // The row of a stored fee leaves the queue and is forgotten; a row that cannot leave
    // stays remembered (a later run only deletes it) and the operator is warned.
    void removeRegistered(int rememberedId, const std::string& nazwa, const std::string& adres);
    // The kinds of the dictionary, read before registering.
    void loadKindIds();
    // One warning for the rows left in the queue because their kind is not in the
    // dictionary (counted by registerCurrent).
    void reportMissingKinds();
    // The open batch of a run committed, then its rows deleted from the queue together and
    // forgotten; a commit that fails leaves them all in the queue (raised after the rows'
    // counts are taken back), a deletion that fails leaves them remembered.
    void finishBatch();
    // A stop asked for: "Przerwij" or a termination signal.
    bool stopAsked() const;
    void setRunning(bool running);

    // A queue row of the open batch: registered (or known registered) and deleted from the
    // dataset, its deletion not yet written to the file.
    struct Pending {
        int64_t index;
        int remembered;
        std::string nazwa, adres;
        bool counted;
        core::Currency kwota;
    };
    std::vector<Pending> pending_;
    bool running_ = false;
    bool stop_ = false;

    bool reduced_;
    bool activated_ = false;
    std::unique_ptr<ImportZKasyModel> model_;
    std::unique_ptr<mng::StreamDB> kinds_;
    std::string filter_;
    int selected_ = 0;
    int kind_ = 0;
    int session_ = 0;
    int runCount_ = 0;
    core::Currency runTotal_;
    // Record indices of the rows a run tried and left in the queue: each is tried once.
    std::set<int64_t> tried_;
    int lockTimeout_ = 10000;
    std::set<int> kindIds_;
    std::map<std::optional<int>, int> missingKinds_;
};
