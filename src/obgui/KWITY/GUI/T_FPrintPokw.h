#pragma once
// "Pokwitowania do wydruku": the receipts of a posted payment, numbered and shown with the
// payer (taken from the account's first owner, changed by hand or from the entity register),
// printed, written to the cash desk's queue, or both, by the payment form's receipt kind.
// Controls: T_FPrintPokw.form; the printout and its macros: KwityDruk.
#include <memory>
#include <set>
#include <string>

#include "baseforms/T_FBASE.h"
#include "data/DataSource.h"
#include "obgui/KWITY/GUI/KwityDruk.h"

namespace data {
class DataSet;
class Params;
}  // namespace data
namespace konta {
class OsobyDS;
}
namespace mng {
class StoredProcDB;
}
namespace ui {
class Button;
class DBLookupComboBox;
class Edit;
class Label;
class SpeedButton;
class StringGrid;
}  // namespace ui

namespace kwity {
class IOb2Cx;
}

class T_FPrintPokw : public T_FBASE, public kwity::KwityDruk {
public:
    explicit T_FPrintPokw(ui::Component* owner = nullptr);
    ~T_FPrintPokw() override;

    // KWIT of the payment form in OB_FORMY: its first letter is the receipt kind ('K' queue
    // only, 'T' print and queue, another letter print only; 'D' when empty or no row).
    void setForma(const std::string& forma);
    char rodzajKwitu() const { return m_RodzajKwitu; }

    // Shows the window (show and print) and gives its modal result; else fills the reprint
    // buffer (printing too when print is set) and gives 2. Errors are reported: 2.
    int execute(bool show, bool print);
    // The posting window's entry: the dataset's current row (with the procedure's
    // parameters when one is given), then the window. 2 when receipts are switched off.
    int PrintFromDataSet(data::DataSet* dataSet, mng::StoredProcDB* proc, bool biezaca);
    // The older posting form's entry.
    int PrintFromParams(data::DataSet& dataSet, const data::Params& params, bool biezaca);
    // The receipts printed last, printed again with their numbers; never queued.
    void PrintLastKwit();

    data::DataSource dsOsoby;

    ui::StringGrid* gGrid;
    ui::Label* lbNazwa;
    ui::Label* lbAdres;
    ui::Label* lbNip;
    ui::Edit* edNazwaED;
    ui::Edit* edAdresED;
    ui::Edit* edNipED;
    ui::SpeedButton* bbOsoba;
    ui::DBLookupComboBox* cbOsoby;
    ui::Button* bbPrint;
    ui::Button* bbWrite;
    ui::Button* bbCancel;
    ui::Button* m_QueueBB;

protected:
    std::string edNazwa() const override;
    std::string edAdres() const override;
    std::string edNip() const override;

private:
    void PrepareData();
    void MalujGrid();
    void InitQueue();
    void OpenOsoby();
    void StoreEdits();
    void WriteQueue();
    // Printing (and the queue for kind 'T'); the modal result on success.
    void drukuj(int wynik);
    void koniecPrzebiegu();

    void FormShow(ui::Component*);
    void FormClose(ui::Component*, ui::CloseAction& action);
    void FKeyPress(ui::Component*, char32_t& key);
    void bbPrintClick(ui::Component*);
    void m_QueueBB1Click(ui::Component*);
    void bbWriteClick(ui::Component*);
    void m_QueueBBClick(ui::Component*);
    void bbCancelClick(ui::Component*);
    void bbOsobaClick(ui::Component*);
    void cbOsobyCloseUp(ui::Component*);
    void edNazwaExit(ui::Component*);
    void edAdresExit(ui::Component*);
    void edNipExit(ui::Component*);
    void edNazwaKeyDown(ui::Component*, int& key, ui::ShiftState);

    std::string m_Forma;
    char m_RodzajKwitu = 'D';
    kwity::IOb2Cx& m_Kolejka;
    bool m_KolejkaGotowa = false;
    bool m_DwaTryby = false;
    std::unique_ptr<konta::OsobyDS> m_Osoby;
    bool m_OsobyOtwarte = false;
    // Receipts of this run the cash desk has taken: never handed over again.
    std::set<kwity::TKwitKey> m_Wyslane;
};

// Whether a payment form gets a receipt at all.
class CzyDrKw {
public:
    static CzyDrKw& instance();
    // False with [ZAAWANSOWANE] "Druk kwitu" off, or when KWIT of the form is "N".
    bool czyDrukowac(const std::string& forma);

private:
    CzyDrKw() = default;
};
