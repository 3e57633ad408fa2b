#pragma once
// The interest calculator's frame: two dates, the amount of arrears and the rounding in,
// the interest, days, percentage and the split of the amount out; and its variant with a
// rate-table selector over the rate data module. Controls: TKalkOdsetekFrm.form,
// TKalkOdsetekExt.form.
#include <memory>

#include "kalk/GUI/SlwSkalaOds.h"
#include "kalk/KalkOdsetek.h"
#include "ui/Frame.h"

class TNumEdit;
namespace ui {
class Bevel;
class ComboBox;
class DateTimePicker;
class Label;
class Panel;
class SpeedButton;
}  // namespace ui

namespace kalk {

class TStopyProcDM;

class TKalkOdsetekFrm : public ui::Frame {
public:
    explicit TKalkOdsetekFrm(ui::Component* owner = nullptr);
    ~TKalkOdsetekFrm() override;

    void SetFocus() override;

    void setStopyProc(const StopyProc& stopy);
    // False when the combo offers no such rounding (the engine still uses it).
    bool setZaokr(int zaokr);
    void setZamykanie(bool z) { zamykanie = z; }
    void ustaw(core::Currency kwota, core::TDateTime od, bool terminPlatnosci, core::TDateTime do_);
    KalkOdsetek::Odsetki oblicz(bool wyliczenia) const;
    void przelicz();
    void pokazWynik(const KalkOdsetek::Odsetki& o);
    void ustawEtykiety();
    void zamknijAnuluj();
    void zamknijOK();
    ui::Form* getTopForm() const;
    const KalkOdsetek& silnik() const { return kalk_; }

    ui::Panel *paMain, *paInfo;
    ui::Label *laDataPocz, *laDataKon, *laKwota, *Label2, *Label5, *Label6, *Label7, *Label8, *Label9;
    ui::DateTimePicker *dtDataPocz, *dtDataKon;
    TNumEdit* neKwota;
    ui::ComboBox* cbZaokr;
    ui::SpeedButton* sbCount;
    TNumEdit *neOdsetki, *neLbDni, *neProcent, *neNaZaleglosc, *neNaOdsetki;
    ui::Bevel* Bevel1;

protected:
    void on_key_press(ui::Component* sender, char32_t& key);

private:
    void on_date_change(ui::Component*);
    void neKwotaEnter(ui::Component*);
    void neKwotaExit(ui::Component*);
    void neKwotaKeyPress(ui::Component*, char32_t& key);
    void cbZaokrChange(ui::Component*);
    void sbCountClick(ui::Component*);

    KalkOdsetek kalk_;
    std::unique_ptr<SlwZaokraglen::Combo> zaokr_;
    bool zamykanie = false;
    int licznikEnter = 0;
    bool terminPlatnosci = false;
};

class TKalkOdsetekExt : public TKalkOdsetekFrm {
public:
    explicit TKalkOdsetekExt(ui::Component* owner = nullptr);

    // The module is not owned; the selector is filled with its tables.
    void setDataModule(TStopyProcDM* dm);
    void wczytajSlownik();

    ui::Panel* paDicts;
    ui::ComboBox* cbSelector;

private:
    void cbSelectorChange(ui::Component*);

    TStopyProcDM* dm_ = nullptr;
};

}  // namespace kalk
