#pragma once
// The list of debtors or creditors of the payment-order module, opened for choosing one:
// search by name (anywhere in it, or from its start) or by number, add and edit through
// the party editor. Controls: TfmOsWybor.form.
#include <string>

#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DBGrid;
class DBNavigator;
class Edit;
class Label;
}  // namespace ui

namespace przelewy {

class TfmOsWybor : public ui::Form {
public:
    explicit TfmOsWybor(ui::Component* owner);
    ~TfmOsWybor() override;

    // Runs the window for the kind (0 debtors, 1 creditors) with a proposed name; the chosen
    // party number, -1 when none.
    int wybierz(int kind, const std::string& proposedName);

    int rodzaj() const { return rodzaj_; }
    bool wgNumeru() const { return wgNumeru_; }
    int wybranyNumer() const { return wybranyNumer_; }

    // The settings section of the kind.
    static const char* sekcja(int kind);

    ui::Label* laSelectOn = nullptr;
    ui::Edit* edSelectVal = nullptr;
    ui::Label* laOrderBy = nullptr;
    ui::ComboBox* cbOrderBy = nullptr;
    ui::CheckBox* ckAdvanced = nullptr;
    ui::CheckBox* ckRemember = nullptr;
    ui::DBGrid* dbgOsoby = nullptr;
    ui::DBNavigator* dnaOsoby = nullptr;
    ui::Button* bbAppend = nullptr;
    ui::Button* bbEdit = nullptr;
    ui::Button* bbDelete = nullptr;
    ui::Button* bbPrint = nullptr;
    ui::Button* bbSelect = nullptr;
    ui::Button* bbAnuluj = nullptr;
    data::DataSource dsOsoby{"dsOsoby"};

private:
    void filtruj(const std::string& text);
    void szukaj(const std::string& text);
    void pokazBiezacy();
    int biezacyNumer();

    void FormShow(ui::Component*);
    void FormClose(ui::Component*, ui::CloseAction& action);
    void FormCloseQuery(ui::Component*, bool& canClose);
    void cbOrderByChange(ui::Component*);
    void ckAdvancedClick(ui::Component*);
    void edSelectValKeyPress(ui::Component*, char32_t& key);
    void dbgOsobyDblClick(ui::Component*);
    void dbgOsobyKeyPress(ui::Component*, char32_t& key);
    void bbSelectClick(ui::Component*);
    void bbAnulujClick(ui::Component*);
    void bbAppendClick(ui::Component*);
    void bbEditClick(ui::Component*);
    void bbDeleteClick(ui::Component*);
    void bbPrintClick(ui::Component*);

    int rodzaj_ = 0;
    bool wgNumeru_ = false;
    int wybranyNumer_ = -1;
    std::string ostatniTekst_;
    bool sledzWiersz_ = false;
};

}  // namespace przelewy
