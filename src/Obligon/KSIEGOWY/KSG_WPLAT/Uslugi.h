#pragma once
// What the settlement writers hand on to: the receipt window, the receipt test of a payment
// form, the reminder check and the decision editor. The real windows install their makers;
// until then a writer works with the plain ones below (receipts kept in memory, nothing
// shown, no check, no decision).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TIdK.h"

namespace ksiegowy {

// One receipt line: the values of a written posting row.
struct LiniaKwitu {
    char typ = 'W';
    int numerWpl = 0;
    konta::TIdKW idKW;
    core::TDateTime dataKsg = 0;
    int idZobow = 0;
    core::Currency kwota;
    int rata = 0;
    std::string notes;
    std::string razem;
};

class Pokwitowania {
public:
    virtual ~Pokwitowania() = default;
    virtual void setWinien(core::Currency kwota) { winien = kwota; }
    virtual void setForma(const std::string& forma) { this->forma = forma; }
    // Lines with one payment number form one receipt.
    virtual void AddKwit(const LiniaKwitu& linia);
    virtual void setRataOd(int r) { rataOd = r; }
    virtual void setRataDo(int r) { rataDo = r; }
    // Shows the window (1, 1: modally, in print mode); 2 on cancel.
    virtual int execute(int /*pokaz*/, int /*druk*/) { return 2; }

    int liczbaKwitow() const { return static_cast<int>(kwity.size()); }
    // The payment numbers message: each receipt's liability (its first line's, with the
    // joint flag of the line or else razem) and number/rok.
    std::string tekstNumerow(int rok, const std::string& razem) const;
    struct Kwit {
        int numerWpl = 0;
        std::vector<LiniaKwitu> linie;
    };
    std::vector<Kwit> kwity;
    core::Currency winien;
    std::string forma;
    bool rataBiezaca = false;
    bool biezace = false;  // the payment concerns the current year
    std::string typ;       // the posting type the receipts name ("@NazZob"); empty: none
    int rataOd = 0;
    int rataDo = 0;
};

class KontrolaUpomnien {
public:
    virtual ~KontrolaUpomnien() = default;
    // 2 without showing anything when the account has no open reminders.
    virtual int execute(const konta::TIdKW& /*konto*/) { return 2; }
};

// The decision on a payment's distribution.
class PostanowienieORoz {
public:
    virtual ~PostanowienieORoz() = default;
    virtual void setWplata(core::Currency v) { wplata = v; }
    virtual void setOds(core::Currency v) { ods = v; }
    virtual void setKoszty(core::Currency v) { koszty = v; }
    virtual void setDataKsg(core::TDateTime v) { dataKsg = v; }
    virtual void setDataWyk(core::TDateTime v) { dataWyk = v; }
    virtual void setZobow(int v) { zobow = v; }
    virtual void setOkres(const std::string& v) { okres = v; }
    virtual void setIdKW(const konta::TIdKW& v) { idKW = v; }
    virtual void edytuj() {}
    virtual void drukuj() {}

    core::Currency wplata, ods, koszty;
    core::TDateTime dataKsg = 0, dataWyk = 0;
    int zobow = 0;
    std::string okres;
    konta::TIdKW idKW;
};

// "Raty: od - do/rok", the period of a distribution decision.
std::string okresRat(int od, int doRaty, int rok);

struct Uslugi {
    std::function<std::unique_ptr<Pokwitowania>()> pokwitowania;
    std::function<std::unique_ptr<KontrolaUpomnien>()> kontrola;
    // Whether receipts are printed for a payment form.
    std::function<bool(const std::string& forma)> czyDrukowac;
    // The process-wide editor (null: none).
    std::function<PostanowienieORoz*()> postanowienie;
};

// The services in use; a member left empty falls back to the plain one.
Uslugi& uslugi();
std::unique_ptr<Pokwitowania> nowePokwitowania();
std::unique_ptr<KontrolaUpomnien> nowaKontrola();
// "Druk kwitu" of "ZAAWANSOWANE" (default on) and the form's KWIT not "N".
bool czyDrukowacKwit(const std::string& forma);
PostanowienieORoz& postanowienie();

}  // namespace ksiegowy
