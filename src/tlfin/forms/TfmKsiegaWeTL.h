#pragma once
// "Dekretacja": one budget-ledger entry edited (or its ledger posting found without
// showing anything). The form writes nothing to the database; its queries run on the
// budget connection of the TLData given. Controls: TfmKsiegaWeTL.form.
#include <map>
#include <string>

#include "baseforms/T_FEDITONE.h"
#include "core/StringList.h"
#include "tlfin/TLDekret.h"

class TNumEdit;
namespace ui {
class CheckBox;
class ComboBox;
class Edit;
class GroupBox;
class Label;
class MaskEdit;
class SpeedButton;
}  // namespace ui

namespace tlfin {

class TLData;

class TfmKsiegaWeTL : public T_FEDITONE {
public:
    explicit TfmKsiegaWeTL(ui::Component* owner = nullptr);
    ~TfmKsiegaWeTL() override;

    // 1 browse (set at construction and on close), 2 edit; 3 and 4 act as 2.
    void setMode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }
    // The modal edit; true when saved (the entry then holds the form's values). An entry
    // whose description names a ledger posting is refreshed from it whatever the operator does.
    bool edit(TLData& data, TLDekret& entry, int year);
    // The ledger posting named by the marker in the entry's description, without showing.
    bool findBudgetPosting(TLData& data, TLDekret& entry);
    bool loadFromLedger(TLDekret& entry);
    void showEntry(TLDekret& entry);
    void applyDescriptionHints(const TLDekret& entry);
    void storeEntry(TLDekret& entry);

    bool canClose() override { return true; }
    bool canCancel() override;
    bool save() override;

    ui::ComboBox* cbRok;
    ui::ComboBox* cbRej;
    ui::GroupBox* gbSchem;
    ui::ComboBox* cbSchem;
    ui::MaskEdit* edDataO;
    ui::Edit* edKontoWn;
    ui::Edit* edKontrahWn;
    ui::Label* lbKontrahWn;
    ui::Edit* edKontoMa;
    ui::Edit* edKontrahMa;
    ui::Label* lbKontrahMa;
    ui::ComboBox* cbZrodlo;
    ui::ComboBox* cbWZP;
    ui::MaskEdit* edDzial;
    ui::MaskEdit* edRozdz;
    ui::MaskEdit* edPar;
    ui::MaskEdit* edPoz;
    ui::CheckBox* ckBP;
    ui::MaskEdit* edZad;
    ui::MaskEdit* edPodzad;
    ui::ComboBox* edTresc;
    ui::Edit* Edit1;
    TNumEdit* nedKwota;
    ui::SpeedButton* sbKontoWn;
    ui::SpeedButton* sbKontoMa;
    ui::SpeedButton* sbKontrahWn;
    ui::SpeedButton* sbKontrahMa;
    ui::SpeedButton* sbKlasyf;
    ui::SpeedButton* sbZad;
    ui::SpeedButton* sbPodzad;
    ui::SpeedButton* sbKalk;

private:
    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void cbSchemChange(ui::Component* sender);
    void cbRokExit(ui::Component* sender);
    void sbKontoWnClick(ui::Component* sender);
    void sbKontoMaClick(ui::Component* sender);
    void sbKontrahWnClick(ui::Component* sender);
    void sbKontrahMaClick(ui::Component* sender);
    void sbKlasyfClick(ui::Component* sender);
    void sbZadClick(ui::Component* sender);
    void sbPodzadClick(ui::Component* sender);
    void sbKalkClick(ui::Component* sender);
    void edKontrahWnChange(ui::Component* sender);
    void edKontrahMaChange(ui::Component* sender);
    void nothing(ui::Component* sender);
    void navKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edKontoWnKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edKontoMaKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edKontrahWnKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edKontrahMaKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void klasyfKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edZadKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edPodzadKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void nedKwotaKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void cbZrodloKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void bbWriteKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);

    void navigate(ui::Component* sender, int& key);
    void loadUnits();
    int pickerYear() const;
    int pickerUnit() const;
    void pickKonto(ui::Edit* konto, ui::Edit* kontrah);
    void pickKontrahent(ui::Edit* kontrah);
    void showKontrahName(ui::Edit* kontrah, ui::Label* name);
    static std::string presetsFile();
    void readPresets();
    void writePresets();

    int mode_ = 1;
    int presetCount_ = 100;
    bool saved_ = false;
    TLData* data_ = nullptr;
    std::map<std::string, std::string> schemes_;  // shown text -> scheme id
    TLDekret working_;
    // The lists the lookups fill (they keep pointing at them).
    core::StringList wzpItems_;
    core::StringList zrodloItems_;
    core::StringList unitItems_;
};

}  // namespace tlfin
