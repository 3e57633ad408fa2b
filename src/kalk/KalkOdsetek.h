#pragma once
// The interest engine: interest on an amount of arrears between two dates (both counted)
// against one rate table, cut where the rate changes, each piece turned into a time
// fraction of its rate's unit, rounded by the table's rules; and the result with the
// split of the amount, taken as a payment, into principal and interest.
#include <memory>
#include <vector>

#include "kalk/StopyProc.h"
#include "core/Currency.h"
#include "core/DateTime.h"

namespace kalk {

// Calendar days from start to end, both counted.
inline int dni(core::TDateTime od, core::TDateTime do_) { return int(do_ - od) + 1; }

class Period {
public:
    Period(core::TDateTime od, core::TDateTime do_) : od_(od), do_(do_) {}
    core::TDateTime getOd() const { return od_; }
    core::TDateTime getDo() const { return do_; }
    bool isEmpty() const { return od_ > do_; }
    int getLbDni() const { return isEmpty() ? 0 : dni(od_, do_); }

private:
    core::TDateTime od_;
    core::TDateTime do_;
};

// Cuts a range into calendar units: 'R' years, 'P' half-years, 'K' quarters, 'M' months,
// 'D' no cutting.
class PeriodsBuilder {
public:
    explicit PeriodsBuilder(char litera);
    virtual ~PeriodsBuilder();
    virtual core::TDateTime poczatek(core::TDateTime dzien) const;
    virtual core::TDateTime koniec(core::TDateTime dzien, core::TDateTime limit) const;
    void buduj(const Period& zakres, std::vector<Period>& lista) const;
    static std::unique_ptr<PeriodsBuilder> utworz(char litera);

protected:
    PeriodsBuilder() = default;

private:
    std::unique_ptr<PeriodsBuilder> wariant_;
};

class Periods : public std::vector<Period> {
public:
    Periods(core::TDateTime od, core::TDateTime do_, char litera);
    // Days of the calendar unit that holds the day.
    int dniJednostki(core::TDateTime dzien) const;
    char getLitera() const { return litera_; }

private:
    void buduj(core::TDateTime od, core::TDateTime do_);
    char litera_;
    PeriodsBuilder builder_;
};

Period okresJednostki(core::TDateTime dzien, char litera);

class Wyliczenia {
public:
    struct Item {
        core::TDateTime dataOd = 0, dataDo = 0;
        double czynnik = 0;
        double stopa = 0;
        StopyProc::Skala skala = 'U';
        core::TDateTime dataStopy = 0;
    };
    void add(const Item& i) { items_.push_back(i); }
    void clear() { items_.clear(); }
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

class KalkOdsetek {
public:
    class Odsetki {
    public:
        Odsetki() = default;
        // A negative amount becomes 0, the dates lose their time of day.
        Odsetki(core::Currency kwota, core::TDateTime od, core::TDateTime do_, bool wyliczenia);
        Odsetki(const Odsetki& o);
        Odsetki& operator=(const Odsetki& o);
        ~Odsetki();

        core::Currency getZaleglosc() const { return kwota_; }
        core::Currency getKwota() const { return odsetki_; }
        core::Currency getNaZaleglosc() const { return naZaleglosc_; }
        core::Currency getNaOdsetki() const { return naOdsetki_; }
        double getProcent() const { return procent_; }
        core::TDateTime getDataOd() const { return dataOd_; }
        core::TDateTime getDataDo() const { return dataDo_; }
        StopyProc::Skala getSkala() const { return skala_; }
        int getLbDni() const { return dataDo_ < dataOd_ ? 0 : int(dataDo_ - dataOd_ + 1); }
        const Wyliczenia* getWyliczenia() const { return wyliczenia_.get(); }

        void reset(bool wyliczenia);
        void clear() { reset(wyliczenia_ != nullptr); }
        // The amount taken as a payment: principal kwota / (1 + procent) at 2 digits, the rest interest.
        void podzial();

    private:
        friend class KalkOdsetek;
        friend void liczOdcinek(const StopyProc::Stopa&, core::TDateTime, core::TDateTime,
                                const StopyProc::Ustawienia&, Odsetki&);

        core::Currency kwota_;
        core::TDateTime dataOd_ = 1.0;
        core::TDateTime dataDo_ = 0.0;
        core::Currency odsetki_;
        double procent_ = 0;
        core::Currency naZaleglosc_;
        core::Currency naOdsetki_;
        StopyProc::Skala skala_ = 'U';
        std::unique_ptr<Wyliczenia> wyliczenia_;
    };

    void setStopyProc(const StopyProc& s) { stopy_ = s; }
    const StopyProc& getStopyProc() const { return stopy_; }
    // Clamped to -4..4.
    void setZaokr(int z) { zaokr_ = z < -4 ? -4 : z > 4 ? 4 : z; }
    int getZaokr() const { return zaokr_; }
    Odsetki oblicz(core::Currency kwota, core::TDateTime od, core::TDateTime do_, bool wyliczenia) const;

private:
    StopyProc stopy_;
    int zaokr_ = 2;
};

// One piece at its own rate: adds rate x time fraction to the factor (and, when the table
// rounds per piece, the piece's interest at 1 grosz to the interest).
void liczOdcinek(const StopyProc::Stopa& stopa, core::TDateTime od, core::TDateTime do_,
                 const StopyProc::Ustawienia& ustawienia, KalkOdsetek::Odsetki& wynik);

}  // namespace kalk
