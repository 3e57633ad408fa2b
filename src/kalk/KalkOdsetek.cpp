/*
 * Computes interest by walking the rates in force between two dates and adding up one piece per
 * rate. KalkOdsetek::oblicz picks the pieces, liczOdcinek turns each into a factor (rate times
 * number of units) and adds it to the result, and podzial finally splits the amount by the total
 * factor. Where the table sets no fixed month or year length, the calendar cutting of Periods and
 * PeriodsBuilder supplies the number of units. The running sums live in the Odsetki object, which
 * must therefore start from zero.
 */
#include "kalk/KalkOdsetek.h"

#include <algorithm>
#include <cmath>

#include "utils/Varia.h"

namespace kalk {

namespace {

core::TDateTime dzien(core::TDateTime d) { return std::trunc(d); }

core::Currency naWalute(double x) { return core::Currency::fromDouble(x); }

double zaokraglij(core::Currency c, int cyfry) {
    return varia::roundTo(double(c.raw()) / core::Currency::kScale, cyfry);
}

// The calendar variants ignore the limit in koniec, so a unit's end can lie past the range; buduj
// does the cutting.
struct Rok : PeriodsBuilder {
    core::TDateTime poczatek(core::TDateTime d) const override { return core::EncodeDate(core::YearOf(d), 1, 1); }
    core::TDateTime koniec(core::TDateTime d, core::TDateTime) const override {
        return core::EncodeDate(core::YearOf(d), 12, 31);
    }
};

struct Polrocze : PeriodsBuilder {
    core::TDateTime poczatek(core::TDateTime d) const override {
        return core::EncodeDate(core::YearOf(d), core::MonthOf(d) <= 6 ? 1 : 7, 1);
    }
    core::TDateTime koniec(core::TDateTime d, core::TDateTime) const override {
        return core::MonthOf(d) <= 6 ? core::EncodeDate(core::YearOf(d), 6, 30) : core::EncodeDate(core::YearOf(d), 12, 31);
    }
};

struct Kwartal : PeriodsBuilder {
    // Quarter 1 to 4: May gives (5 - 1) / 3 + 1 = 2, hence a start in month 3 * 2 - 2 = 4 and an
    // end in month 6.
    static int kw(core::TDateTime d) { return (core::MonthOf(d) - 1) / 3 + 1; }
    core::TDateTime poczatek(core::TDateTime d) const override {
        return core::EncodeDate(core::YearOf(d), 3 * kw(d) - 2, 1);
    }
    core::TDateTime koniec(core::TDateTime d, core::TDateTime) const override {
        const int y = core::YearOf(d), m = 3 * kw(d);
        return core::EncodeDate(y, m, core::DaysInAMonth(y, m));
    }
};

struct Miesiac : PeriodsBuilder {
    core::TDateTime poczatek(core::TDateTime d) const override {
        return core::EncodeDate(core::YearOf(d), core::MonthOf(d), 1);
    }
    core::TDateTime koniec(core::TDateTime d, core::TDateTime) const override {
        const int y = core::YearOf(d), m = core::MonthOf(d);
        return core::EncodeDate(y, m, core::DaysInAMonth(y, m));
    }
};

// The end is whatever limit is passed: buduj then yields the whole range as one period, and
// dniJednostki, which passes the day itself, yields 1.
struct Dowolny : PeriodsBuilder {
    core::TDateTime poczatek(core::TDateTime d) const override { return d; }
    core::TDateTime koniec(core::TDateTime, core::TDateTime limit) const override { return limit; }
};

// Days of each calendar unit of the piece divided by the days of that unit.
double ulamekJednostek(core::TDateTime od, core::TDateTime do_, char litera) {
    double s = 0;
    const Periods p(od, do_, litera);
    // Each piece lies within one unit, so its first day is enough to find the unit's length. For
    // 'M', 16 January to 10 February 2023 gives 16/31 + 10/28, about 0.873.
    for (const Period& c : p) s += double(c.getLbDni()) / p.dniJednostki(c.getOd());
    return s;
}

}  // namespace

// The public constructor makes a wrapper that forwards to a variant. The variants themselves use
// the protected default constructor, which leaves wariant_ null and so ends the nesting. An
// unknown letter also leaves it null, and the wrapper then behaves like 'D'.
PeriodsBuilder::PeriodsBuilder(char litera) : wariant_(utworz(litera)) {}

PeriodsBuilder::~PeriodsBuilder() = default;

std::unique_ptr<PeriodsBuilder> PeriodsBuilder::utworz(char litera) {
    switch (litera) {
        case 'R': return std::make_unique<Rok>();
        case 'P': return std::make_unique<Polrocze>();
        case 'K': return std::make_unique<Kwartal>();
        case 'M': return std::make_unique<Miesiac>();
        case 'D': return std::make_unique<Dowolny>();
        default: return nullptr;
    }
}

core::TDateTime PeriodsBuilder::poczatek(core::TDateTime d) const { return wariant_ ? wariant_->poczatek(d) : d; }

core::TDateTime PeriodsBuilder::koniec(core::TDateTime d, core::TDateTime limit) const {
    return wariant_ ? wariant_->koniec(d, limit) : limit;
}

void PeriodsBuilder::buduj(const Period& zakres, std::vector<Period>& lista) const {
    lista.clear();
    if (zakres.isEmpty()) return;
    core::TDateTime p = zakres.getOd();
    core::TDateTime u = koniec(p, zakres.getDo());
    // For 'M', 15 January to 10 March becomes 15-31 January, the whole of February and 1-10 March;
    // the last piece is added after the loop, cut at the range's end.
    while (u < zakres.getDo()) {
        lista.emplace_back(p, u);
        p = u + 1;
        // The limit passed here has no effect: a builder that returns its limit gets the range's
        // end at once and does not enter the loop.
        u = koniec(p, u);
    }
    lista.emplace_back(p, zakres.getDo());
}

Periods::Periods(core::TDateTime od, core::TDateTime do_, char litera) : litera_(litera), builder_(litera) {
    buduj(od, do_);
}

// The object is itself the vector being filled, and builder_ must already be constructed when this
// runs.
void Periods::buduj(core::TDateTime od, core::TDateTime do_) { builder_.buduj(Period(od, do_), *this); }

int Periods::dniJednostki(core::TDateTime d) const {
    return Period(builder_.poczatek(d), builder_.koniec(d, d)).getLbDni();
}

Period okresJednostki(core::TDateTime d, char litera) {
    const PeriodsBuilder b(litera);
    return Period(b.poczatek(d), b.koniec(d, d));
}

// --- result -------------------------------------------------------------------------

KalkOdsetek::Odsetki::Odsetki(core::Currency kwota, core::TDateTime od, core::TDateTime do_, bool wyliczenia)
    : kwota_(kwota.raw() < 0 ? core::Currency() : kwota), dataOd_(dzien(od)), dataDo_(dzien(do_)) {
    if (wyliczenia) wyliczenia_ = std::make_unique<Wyliczenia>();
}

// The breakdown is copied in depth, so two results do not share one list.
KalkOdsetek::Odsetki::Odsetki(const Odsetki& o)
    : kwota_(o.kwota_), dataOd_(o.dataOd_), dataDo_(o.dataDo_), odsetki_(o.odsetki_), procent_(o.procent_),
      naZaleglosc_(o.naZaleglosc_), naOdsetki_(o.naOdsetki_), skala_(o.skala_),
      wyliczenia_(o.wyliczenia_ ? std::make_unique<Wyliczenia>(*o.wyliczenia_) : nullptr) {}

KalkOdsetek::Odsetki& KalkOdsetek::Odsetki::operator=(const Odsetki& o) {
    if (this != &o) {
        kwota_ = o.kwota_;
        dataOd_ = o.dataOd_;
        dataDo_ = o.dataDo_;
        odsetki_ = o.odsetki_;
        procent_ = o.procent_;
        naZaleglosc_ = o.naZaleglosc_;
        naOdsetki_ = o.naOdsetki_;
        skala_ = o.skala_;
        wyliczenia_ = o.wyliczenia_ ? std::make_unique<Wyliczenia>(*o.wyliczenia_) : nullptr;
    }
    return *this;
}

KalkOdsetek::Odsetki::~Odsetki() = default;

void KalkOdsetek::Odsetki::reset(bool wyliczenia) {
    kwota_ = odsetki_ = naZaleglosc_ = naOdsetki_ = core::Currency();
    procent_ = 0;
    // An end before the start marks the empty range, for which getLbDni returns 0.
    dataOd_ = 1.0;
    dataDo_ = 0.0;
    if (!wyliczenia)
        wyliczenia_.reset();
    else if (wyliczenia_)
        wyliczenia_->clear();
    else
        wyliczenia_ = std::make_unique<Wyliczenia>();
}

void KalkOdsetek::Odsetki::podzial() {
    // At a factor of 0.05, 1000.00 splits into 952.38 principal and 47.62 interest. Taking the
    // interest by subtraction makes the two parts add up to the amount exactly.
    naZaleglosc_ = naWalute(varia::roundTo(kwota_.toDouble() / (1 + procent_), 2));
    naOdsetki_ = kwota_ - naZaleglosc_;
}

// --- engine -------------------------------------------------------------------------

void liczOdcinek(const StopyProc::Stopa& stopa, core::TDateTime od, core::TDateTime do_,
                 const StopyProc::Ustawienia& u, KalkOdsetek::Odsetki& r) {
    // Stays 0 for a unit other than 'D', 'M' or 'R'.
    double f = 0;
    switch (stopa.skala) {
        case 'D': f = stopa.stopa * dni(od, do_); break;
        case 'M':
            f = u.getMiesDlg() > 0 ? stopa.stopa * dni(od, do_) / double(u.getMiesDlg())
                                   : stopa.stopa * ulamekJednostek(od, do_, 'M');
            break;
        case 'R':
            // With a fixed year of 365 days, 73 days at 0.10 give 0.10 * 73 / 365 = 0.02.
            f = u.getRokDlg() > 0 ? stopa.stopa * dni(od, do_) / double(u.getRokDlg())
                                  : stopa.stopa * ulamekJednostek(od, do_, 'R');
            break;
        default: break;
    }
    r.procent_ += f;
    // Rounding per piece can change the total: two pieces worth 0.004 each add 0.00 here, while
    // their sum rounded once would be 0.01.
    if (u.getZmstZaokr()) r.odsetki_ += naWalute(varia::roundTo(r.kwota_.toDouble() * f, 2));
    if (r.wyliczenia_) r.wyliczenia_->add({od, do_, f, stopa.stopa, stopa.skala, stopa.data});
}

KalkOdsetek::Odsetki KalkOdsetek::oblicz(core::Currency kwota, core::TDateTime od, core::TDateTime do_,
                                         bool wyliczenia) const {
    Odsetki r(kwota, od, do_, wyliczenia);
    r.skala_ = stopy_.getSkala();
    // With a reversed range or no rates the interest, factor and split all stay 0.
    if (r.dataDo_ < r.dataOd_ || stopy_.isEmpty()) return r;
    const StopyProc::Ustawienia& u = stopy_.getUstawienia();
    auto s = stopy_.getStopa(r.dataOd_);
    const auto e = stopy_.getStopa(r.dataDo_);
    // getStopa gives the first rate for a day before all rates, so that rate also covers the days
    // ahead of its own date.
    if (s->data > r.dataOd_) liczOdcinek(*s, r.dataOd_, std::min(r.dataDo_, s->data - 1), u, r);
    // Each rate runs to the day before the next. With 0.10 from 1 January and 0.12 from 1 March
    // 2023, 15 February to 10 March is 14 days at 0.10, then 10 days at 0.12 below.
    while (s != e) {
        const auto nastepna = std::next(s);
        liczOdcinek(*s, std::max(s->data, r.dataOd_), nastepna->data - 1, u, r);
        s = nastepna;
    }
    // The test fails when the whole range precedes the first rate; the piece above has then
    // covered it.
    if (e != stopy_.end() && r.dataDo_ >= e->data) liczOdcinek(*e, std::max(r.dataOd_, e->data), r.dataDo_, u, r);
    r.odsetki_ = u.getZmstZaokr() ? naWalute(zaokraglij(r.odsetki_, zaokr_))
                                  : naWalute(varia::roundTo(r.kwota_.toDouble() * r.procent_, zaokr_));
    // The factor is taken back from the rounded interest so that podzial, which must come after,
    // splits by what is really charged. A zero amount keeps the summed factor and avoids dividing
    // by zero.
    if (r.kwota_.raw() > 0) r.procent_ = r.odsetki_.toDouble() / r.kwota_.toDouble();
    r.podzial();
    return r;
}

}  // namespace kalk
