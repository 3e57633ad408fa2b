#pragma once
// The write of the old-method window: the costs row first (on the first tax sub-account),
// then per listed tax sub-account its principal and interest, every row of the amount
// table that is not 0, under one payment number in one transaction. After the commit the
// rows go to the register, the reserved values are confirmed and the receipt lines are
// collected; then the numbers message, the receipts, the decision and the reminder check.
// A write that fails before the commit leaves no row, no reserved value and no receipt line.
#include <memory>
#include <vector>

#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "konta/TIdK.h"

namespace ksiegowy {

class T_FRozKsgWpl1;

class ZapisRozKsgWpl1 : public KsgZapis {
public:
    explicit ZapisRozKsgWpl1(T_FRozKsgWpl1& okno);
    ~ZapisRozKsgWpl1() override;

    // The counters of the window's payment.
    void ustawLiczniki();
    // Rows written and committed, then what follows the commit; a failure before the commit
    // raises (nothing stays written), what follows it reports its own errors.
    int write();
    Pokwitowania& pokwitowania() { return *pokw_; }

private:
    void prepareSP();
    void ksieguj(const konta::TIdKK& idKK, char rodzaj);
    bool completeSP(const konta::TIdKK& idKK, char rodzaj);
    konta::TIdKK cel(const konta::TIdKK& idKK) const;
    int getRata(const konta::TIdKK& cel) const;
    int getKontrKsg(const konta::TIdKK& cel) const;
    void send2Printer();
    int print();
    // The receipt's current-instalment flag: a current payment on dues not yet overdue,
    // with no interest and no costs paid.
    bool rataBiezaca() const;
    void message();
    void printPOR();
    void checkUp();

    T_FRozKsgWpl1& okno_;
    std::unique_ptr<Pokwitowania> pokw_;
    std::unique_ptr<KontrolaUpomnien> kontrola_;
    // The receipt lines of the rows written, handed to the receipts after the commit.
    std::vector<LiniaKwitu> linie_;
};

}  // namespace ksiegowy
