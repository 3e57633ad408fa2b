// The interest engine and the payment split on values in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kalk/KalkOdsetek.h"
#include "kalk/WplOdsDist.h"
#include "utils/Varia.h"

using kalk::KalkOdsetek;
using kalk::StopyProc;

namespace {

core::TDateTime d(int y, int m, int dd) { return core::EncodeDate(y, m, dd); }
core::Currency zl(const char* t) { return core::Currency::parse(t); }

StopyProc tabela(char skala, std::vector<std::pair<core::TDateTime, double>> stopy, int rokDlg = -1,
                 int miesDlg = -1, bool zmst = false) {
    StopyProc t;
    t.setKod(1);
    t.setSkala(skala);
    StopyProc::Ustawienia u;
    u.setRokDlg(rokDlg);
    u.setMiesDlg(miesDlg);
    u.setZmstZaokr(zmst);
    t.setUstawienia(u);
    for (auto [data, procent] : stopy) t.dodajStope({procent * 0.01, skala, data});
    return t;
}

StopyProc dwieStopy(int rokDlg = -1, bool zmst = false) {
    return tabela('R', {{d(2009, 1, 1), 13}, {d(2010, 7, 1), 10}}, rokDlg, -1, zmst);
}

KalkOdsetek::Odsetki licz(const StopyProc& t, const char* kwota, core::TDateTime od, core::TDateTime do_,
                          int zaokr = 2) {
    KalkOdsetek k;
    k.setStopyProc(t);
    k.setZaokr(zaokr);
    return k.oblicz(zl(kwota), od, do_, true);
}

TEST(InterestEngine, CasesOfRateTables) {
    struct Case {
        const char* nazwa;
        StopyProc tabela;
        core::TDateTime od, do_;
        int zaokr;
        const char* odsetki;
    };
    const StopyProc mies = tabela('M', {{d(2009, 1, 1), 1}});
    const std::vector<Case> cases{
        {"raz zaokrąglane", dwieStopy(), d(2010, 3, 15), d(2010, 9, 14), 2, "73.19"},
        {"na każdym odcinku", dwieStopy(-1, true), d(2010, 3, 15), d(2010, 9, 14), 2, "73.20"},
        {"do złotego", dwieStopy(), d(2010, 3, 15), d(2010, 9, 14), 0, "73.00"},
        {"rok 360 dni", dwieStopy(360), d(2010, 3, 15), d(2010, 9, 14), 2, "74.21"},
        {"miesięczna", mies, d(2010, 1, 15), d(2010, 3, 14), 2, "24.69"},
        {"miesiąc 30 dni", tabela('M', {{d(2009, 1, 1), 1}}, -1, 30), d(2010, 1, 15), d(2010, 3, 14), 2, "24.28"},
        {"dzienna", tabela('D', {{d(2009, 1, 1), 0.05}}), d(2010, 1, 15), d(2010, 3, 14), 2, "36.42"},
        {"rok przestępny przed stopami", dwieStopy(), d(2008, 1, 1), d(2008, 6, 30), 2, "79.81"},
        {"przez koniec roku", dwieStopy(), d(2008, 12, 1), d(2009, 1, 31), 2, "27.22"},
        {"odwrócony zakres", dwieStopy(), d(2010, 9, 14), d(2010, 3, 15), 2, "0"},
        {"pusta tabela", StopyProc(), d(2010, 3, 15), d(2010, 9, 14), 2, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(licz(c.tabela, "1234.56", c.od, c.do_, c.zaokr).getKwota(), zl(c.odsetki)) << c.nazwa;
}

TEST(InterestEngine, FactorDaysSplitAndDetailsOfTheWorkedExample) {
    const KalkOdsetek::Odsetki r = licz(dwieStopy(), "1234.56", d(2010, 3, 15) + 0.75, d(2010, 9, 14));
    EXPECT_NEAR(r.getProcent(), 73.19 / 1234.56, 1e-12);
    EXPECT_EQ(r.getLbDni(), 184);
    EXPECT_EQ(r.getDataOd(), d(2010, 3, 15));  // time of day dropped
    EXPECT_EQ(r.getNaZaleglosc(), zl("1165.47"));
    EXPECT_EQ(r.getNaOdsetki(), zl("69.09"));
    EXPECT_EQ(r.getSkala(), 'R');
    ASSERT_TRUE(r.getWyliczenia());
    const auto& it = r.getWyliczenia()->items();
    ASSERT_EQ(it.size(), 2u);
    EXPECT_EQ(it[0].dataDo, d(2010, 6, 30));
    EXPECT_NEAR(it[0].czynnik, 0.13 * 108 / 365, 1e-15);
    EXPECT_EQ(it[1].dataOd, d(2010, 7, 1));
    EXPECT_NEAR(it[1].czynnik, 0.10 * 76 / 365, 1e-15);
    const KalkOdsetek::Odsetki kopia = r;
    EXPECT_EQ(kopia.getWyliczenia()->items().size(), 2u);

    const KalkOdsetek::Odsetki pusty = licz(dwieStopy(), "1234.56", d(2010, 9, 14), d(2010, 3, 15));
    EXPECT_EQ(pusty.getProcent(), 0);
    EXPECT_EQ(pusty.getLbDni(), 0);
    EXPECT_TRUE(pusty.getNaZaleglosc().isZero());
    EXPECT_TRUE(pusty.getNaOdsetki().isZero());

    const KalkOdsetek::Odsetki zero = licz(dwieStopy(), "0", d(2010, 3, 15), d(2010, 9, 14));
    EXPECT_TRUE(zero.getKwota().isZero());
    EXPECT_NEAR(zero.getProcent(), 0.13 * 108 / 365 + 0.10 * 76 / 365, 1e-15);
    EXPECT_TRUE(zero.getNaZaleglosc().isZero());
    EXPECT_TRUE(licz(dwieStopy(), "-50", d(2010, 3, 15), d(2010, 9, 14)).getKwota().isZero());
    EXPECT_EQ(licz(tabela('D', {{d(2009, 1, 1), 1}}), "100", d(2010, 3, 15), d(2010, 3, 15)).getLbDni(), 1);
}

TEST(InterestEngine, RateInForceDigitsAndRounding) {
    const StopyProc t = dwieStopy();
    EXPECT_EQ(t.getStopa(d(2010, 6, 30))->data, d(2009, 1, 1));
    EXPECT_EQ(t.getStopa(d(2010, 7, 1))->data, d(2010, 7, 1));
    EXPECT_EQ(t.getStopa(d(2008, 5, 5))->data, d(2009, 1, 1));
    EXPECT_EQ(t.getStopa(d(2030, 1, 1))->data, d(2010, 7, 1));
    StopyProc dup = t;
    dup.dodajStope({0.5, 'R', d(2009, 1, 1)});
    EXPECT_DOUBLE_EQ(dup.getStopa(d(2009, 2, 1))->stopa, 0.13);

    KalkOdsetek k;
    k.setZaokr(7);
    EXPECT_EQ(k.getZaokr(), 4);
    k.setZaokr(-9);
    EXPECT_EQ(k.getZaokr(), -4);

    EXPECT_EQ(varia::roundTo(1.0049991, 2), 1.01);
    EXPECT_EQ(varia::roundTo(1.0049981, 2), 1.00);

    for (auto [tekst, skala] : std::vector<std::pair<std::string, char>>{
             {"", 'R'}, {"r", 'R'}, {"X", 'R'}, {"Dzienna", 'D'}, {"M", 'M'}})
        EXPECT_EQ(kalk::skalaZTekstu(tekst), skala) << tekst;
    EXPECT_EQ(kalk::nazwaSkali('M'), "Miesięczna");
    EXPECT_EQ(kalk::nazwaSkali('U'), "");
}

TEST(InterestEngine, CalendarUnitsOfADay) {
    struct Case {
        char litera;
        core::TDateTime od, do_;
    };
    const core::TDateTime dzien = d(2024, 8, 14);
    for (const Case& c : {Case{'R', d(2024, 1, 1), d(2024, 12, 31)}, Case{'P', d(2024, 7, 1), d(2024, 12, 31)},
                          Case{'K', d(2024, 7, 1), d(2024, 9, 30)}, Case{'M', d(2024, 8, 1), d(2024, 8, 31)},
                          Case{'D', dzien, dzien}}) {
        const kalk::Period p = kalk::okresJednostki(dzien, c.litera);
        EXPECT_EQ(p.getOd(), c.od) << c.litera;
        EXPECT_EQ(p.getDo(), c.do_) << c.litera;
    }
    const kalk::Periods miesiace(d(2024, 1, 15), d(2024, 3, 14), 'M');
    ASSERT_EQ(miesiace.size(), 3u);
    EXPECT_EQ(miesiace[1].getLbDni(), 29);
    EXPECT_EQ(miesiace.dniJednostki(d(2023, 2, 10)), 28);
    EXPECT_EQ(kalk::Periods(d(2024, 1, 15), d(2024, 3, 14), 'D').size(), 1u);
    EXPECT_TRUE(kalk::Periods(d(2024, 3, 15), d(2024, 3, 14), 'M').empty());
}

// The Minister of Finance's rule for tax arrears: arrears x days x annual rate / 365 per
// rate period, only the sum rounded to whole złoty. Computed here in exact integers.
TEST(InterestEngine, TaxArrearsAsTheMinistersFormula) {
    const long long grosze = 1000000;                               // 10 000.00
    const long long stopaDni = 1500LL * 19 + 1450LL * 163;          // (rate in 1/100 %) x days
    const long long licznik = grosze * stopaDni, mianownik = 10000LL * 365;  // interest in grosze
    const long long zlote = (licznik + mianownik * 50) / (mianownik * 100);  // half up
    ASSERT_EQ(zlote, 726);

    const StopyProc t = tabela('R', {{d(2023, 9, 7), 15.00}, {d(2023, 10, 5), 14.50}}, 365);
    const KalkOdsetek::Odsetki r = licz(t, "10000.00", d(2023, 9, 16), d(2024, 3, 15), 0);
    EXPECT_EQ(r.getKwota(), core::Currency::fromInt(zlote));
    EXPECT_EQ(r.getLbDni(), 19 + 163);
    // Calendar years (ROK_ST "N") count 2024 at 366 days, as the table says.
    EXPECT_EQ(licz(tabela('R', {{d(2023, 9, 7), 15.00}, {d(2023, 10, 5), 14.50}}), "10000.00", d(2023, 9, 16),
                   d(2024, 3, 15), 0)
                  .getKwota(),
              core::Currency::fromInt(725));
}

TEST(PaymentSplit, PrincipalAndInterestOverInstalments) {
    kalk::WplOdsDist pusty;
    EXPECT_EQ(pusty.podziel(zl("50")).naleznosc, zl("50"));

    kalk::WplOdsDist w;
    w.setZaokr(2);
    w.dodaj(1, zl("100.00"), zl("10.00"));
    w.dodaj(2, zl("20.00"), zl("2.00"));
    kalk::WplOds r = w.podziel(zl("130.00"));
    EXPECT_EQ(r.naleznosc, zl("118.18"));
    EXPECT_EQ(r.odsetki, zl("11.82"));
    r = w.podziel(zl("500.00"));  // beyond the last instalment stays principal
    EXPECT_EQ(r.odsetki, zl("12.00"));
    EXPECT_EQ(r.naleznosc, zl("488.00"));

    kalk::WplOdsDist m;
    m.setOdsetkiOd(zl("5.00"));
    m.setZaokr(2);
    m.dodaj(1, zl("50"), zl("5.00"));
    m.dodaj(2, zl("50"), zl("5.01"));
    m.stosujMinimum();
    EXPECT_TRUE(m.at(1).odsetki.isZero());
    EXPECT_EQ(m.at(2).odsetki, zl("5.01"));
    m.setPomijanie(1);
    m.setOdsZKonta(zl("5.00"));
    m.stosujMinimum();
    EXPECT_TRUE(m.at(2).odsetki.isZero());

    kalk::WplOdsDist zero;
    zero.dodaj(1, zl("0"), zl("0"));
    r = zero.podziel(zl("-5"));  // nothing in the entry: no share of interest
    EXPECT_EQ(r.naleznosc, zl("-5"));
    EXPECT_TRUE(r.odsetki.isZero());
    r = zero.podziel(zl("0"));
    EXPECT_TRUE(r.naleznosc.isZero() && r.odsetki.isZero());
}

}  // namespace
