#pragma once
// The interest calculator's windows and their owner: the simple window, the full window with
// the rate-table selector, the rate data module (made on first need) and the rate-table
// editor. Controls: TfmKalkOdsetekProsty.form, TKalkOdsetekPelny.form.
#include <memory>

#include "kalk/KalkOdsetek.h"
#include "ui/Form.h"

namespace ui {
class Panel;
}

namespace kalk {

class TKalkOdsetekExt;
class TKalkOdsetekFrm;
class TStopyProcDM;
class TStopyProcDlg;

class TfmKalkOdsetekProsty : public ui::Form {
public:
    explicit TfmKalkOdsetekProsty(ui::Component* owner = nullptr);
    bool setZaokr(int zaokr);

    ui::Panel *paTitle, *paFrame;
    TKalkOdsetekFrm* frmKalkOds;

private:
    void FormShow(ui::Component*);
};

class TKalkOdsetekPelny : public ui::Form {
public:
    explicit TKalkOdsetekPelny(ui::Component* owner = nullptr);

    // Opens the module for the showing (and closes it again when it was closed before).
    void pokaz(TStopyProcDM& dm, bool zamykanie);
    bool setZaokr(int zaokr);
    void ustaw(core::Currency kwota, core::TDateTime od, bool terminPlatnosci, core::TDateTime do_);
    KalkOdsetek::Odsetki oblicz(bool wyliczenia) const;

    ui::Panel* paFrame;
    TKalkOdsetekExt* frmKalkOds;

private:
    void FormShow(ui::Component*);
};

class KalkOdsetekGUI {
public:
    KalkOdsetekGUI();
    ~KalkOdsetekGUI();
    KalkOdsetekGUI(const KalkOdsetekGUI&) = delete;
    KalkOdsetekGUI& operator=(const KalkOdsetekGUI&) = delete;

    bool setZaokraglenie(int zaokr);
    // The full window preset and shown; the result of the inputs it shows when it closed,
    // with details, however it was closed.
    KalkOdsetek::Odsetki pokazPelny(core::Currency kwota, core::TDateTime od, core::TDateTime do_, bool zamykanie,
                                    bool terminPlatnosci);
    TStopyProcDM& getDataModule();

    TfmKalkOdsetekProsty& prosty() { return *prosty_; }
    TKalkOdsetekPelny& pelny() { return *pelny_; }
    TStopyProcDlg& edytor() { return *edytor_; }

private:
    std::unique_ptr<TfmKalkOdsetekProsty> prosty_;
    std::unique_ptr<TKalkOdsetekPelny> pelny_;
    std::unique_ptr<TStopyProcDM> dm_;
    std::unique_ptr<TStopyProcDlg> edytor_;
};

}  // namespace kalk
