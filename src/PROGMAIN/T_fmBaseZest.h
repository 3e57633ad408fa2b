#pragma once
// Base of the summary windows: a period (both days included) and a tick list of the fee
// kinds, remembered between uses in the settings file (section FRMSETTINGS, the ticked
// rows' positions as ".0.2."), and the menu "Podgląd", "Drukowanie", "Ustawienia
// drukarki..." whose first two call print(). Controls: T_fmBaseZest.form.
#include "baseforms/T_FEDITEXT.h"

#include "data/DataSource.h"

#include <memory>
#include <string>

namespace mng {
class StreamDB;
}
namespace ui {
class DateTimePicker;
class Label;
class MenuItem;
class PopupMenu;
}  // namespace ui
class TDBListFilter;

class T_fmBaseZest : public T_FEDITEXT {
public:
    explicit T_fmBaseZest(ui::Component* owner = nullptr);
    ~T_fmBaseZest() override;

    // Builds the summary and previews it (false) or prints it (true).
    virtual void print(bool toPrinter);

    // ID_OPLATY IN (...) of the ticked kinds; empty when every kind is ticked.
    std::string kindCondition();
    // (DATA >= 'mm/dd/yyyy' AND DATA <= 'mm/dd/yyyy') of the two pickers.
    std::string periodCondition() const;
    // False, after a warning, when no kind is ticked.
    bool checkKinds();
    void saveKinds(TDBListFilter& list, const std::string& key);
    void loadKinds(TDBListFilter& list, const std::string& key);
    // The settings file the chosen kinds are kept in.
    static std::string settingsFile();

    bool canClose() override;

    ui::Label* Label1;
    ui::DateTimePicker* edDataOD;
    ui::DateTimePicker* edDataDO;
    TDBListFilter* lfRodzaje;
    ui::PopupMenu* pmZestawienie;
    ui::MenuItem* pmiPodglad;
    ui::MenuItem* pmiDrukowanie;
    ui::MenuItem* pmiUstawieniaDrukarki;

protected:
    void FormShow(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, char32_t& key);

private:
    void pmiPodgladClick(ui::Component* sender);
    void pmiDrukowanieClick(ui::Component* sender);
    void pmiUstawieniaDrukarkiClick(ui::Component* sender);

    std::unique_ptr<mng::StreamDB> rodzaje_;
    data::DataSource dsRodzaje;
};
