#pragma once
// "Rozksięgowanie na konta księgowe": a joint-liability account's charges and payments per tax
// (property 14, agricultural 15, forest 16) over a range of instalments, a proposed correction
// per tax and their booking as correcting payments that add up to zero. Built on the
// re-booking window: the same data module, counters, appended postings and hand-offs.
// Controls: T_FRozKsgZob.form.
#include "obgui/KSIEG/ROZKSG/T_FRozKsg.h"

namespace konta {
class TKonto;
}

class T_FRozKsgZob : public T_FRozKsg {
public:
    explicit T_FRozKsgZob(ui::Component* owner = nullptr);
    explicit T_FRozKsgZob(TDM_INTF& dm);
    ~T_FRozKsgZob() override;

    // The account's sub-accounts of the three taxes (0: none).
    void setKontaK(int kontoK14, int kontoK15, int kontoK16);
    // The loaded account whose groups give the sums; the caller's.
    void setKonto(konta::TKonto* konto) { konto_ = konto; }

    bool save() override;

    ui::Panel *paBilans, *paKorekty;
    ui::Label *lbBilans, *lbNieruchomosc, *lbRolny, *lbLesny, *lbPrzypisy, *lbWplaty, *lbThird, *lbRata, *lbRataDo,
        *lbInfo1, *lb10;
    TNumEdit *ed6, *ed7, *ed8, *edFifth, *edThird, *edRata, *edRataDo, *edInfo1;
    ui::Edit* ed10;

protected:
    void FormShow(ui::Component* sender) override;
    void cbDotyczyChange(ui::Component* sender) override;
    void zapiszLog(mng::TransactionDB& transakcja) override;

private:
    void wiazZob(ui::FormBinder& b);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void edRataChange(ui::Component* sender);
    void loadSums(int od, int do_);
    void suggest();
    void ksiegujKorekte(int idZobow, int idKontaK, core::Currency kwota);

    int kontoK14_ = 0, kontoK15_ = 0, kontoK16_ = 0;
    konta::TKonto* konto_ = nullptr;
    bool wczytywanie_ = false;
    core::Currency logNier_, logRolny_, logLesny_;
};
