// The loaded account: filing by kind and flag, balancing, balances and the statement.
#include <gtest/gtest.h>

#include "KontaFixtures.h"
#include "core/DateTimeFormat.h"
#include "data/Field.h"
#include "konta/TKonto.h"

using namespace konta;
using kt::d;
using kt::ksg;
using kt::zl;

namespace {

struct Konto : ::testing::Test {
    kt::NazwyZobow nazwy;
    std::unique_ptr<data::ClientDataSet> ds = kt::obKsieg();
    TKonto konto;

    void add(TKsiegowanie k, const std::string& status = "N", const std::string& wym = "R") {
        k.setStatus(status);
        k.setObWym(wym);
        kt::dopisz(*ds, k);
    }
    void load() {
        konto.WczytajKonto(ds.get(), "_");
        konto.UstawDate(d(2024, 12, 31));
    }
};

}  // namespace

TEST_F(Konto, ChargeAndPaymentNamingItAreBalancedAndStated) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    add(ksg(2, 'W', 30, 1, d(2024, 3, 20), true, 1, 100, 1));
    load();
    konto.Bilansuj(false, true);
    ASSERT_EQ(konto.m_Zaleglosc.size(), 1u);
    EXPECT_EQ(konto.m_Zaleglosc.getKsg(1).GetKwota(), zl(70));
    EXPECT_EQ(konto.m_Nadplata.getKsg(2).GetKwota(), zl(0));
    EXPECT_EQ(konto.SaldoKoncowe(), zl(-70));
    EXPECT_EQ(konto.WplatyBiezace(), zl(30));
    konto.WykazWgRat();
    ASSERT_EQ(konto.m_WierszeBiez.size(), 1u);
    const TStringRow& w = konto.m_WierszeBiez[0];
    ASSERT_EQ(w.size(), 9u);
    const std::vector<std::string> expected{"1",  "PW\n", "20.03.2024\n", "30,00 zł\n", "",
                                            "PP\n", "15.03.2024\n", "100,00 zł\n", "70,00 zł"};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(w[i], expected[i]) << i;
    EXPECT_EQ(w.LiczbaLinii, 1u);
    ASSERT_EQ(konto.m_WierszeZal.size(), 1u);
    EXPECT_EQ(konto.m_WierszeZal[0][8], "");
}

TEST_F(Konto, FilingByKindFlagAndStatus) {
    add(ksg(1, 'P', 40, 1, d(2024, 3, 1), false), "O");  // pending: only among pending charges
    add(ksg(2, 'W', 10, 1, d(2024, 3, 1)), "O");          // pending payment: nowhere
    add(ksg(3, 'P', -50, 2, d(2024, 3, 1)), "N", "A");    // a negative charge is a write-off
    add(ksg(4, 'W', -20, 1, d(2023, 3, 1), false));        // balance repayment turned round
    add(ksg(5, 'D', 5, 1, d(2023, 3, 1), false));
    add(ksg(6, 'E', 7, 1, d(2023, 3, 1), false));
    add(ksg(7, 'R', 9, 7, d(2024, 3, 1)));                 // filed nowhere, yet counts for m_MaxRata
    add(ksg(8, 'P', 99, 1, d(2024, 3, 1)), "S");          // reversed: skipped
    load();
    EXPECT_EQ(konto.m_PrzypisyOcz.size(), 1u);
    EXPECT_TRUE(konto.m_PrzypisyZal.empty());
    EXPECT_EQ(konto.m_OdpisyBiez.getKsg(3).GetKwota(), zl(50));
    EXPECT_EQ(konto.m_OdpisyWymBiez.size(), 1u);
    EXPECT_EQ(konto.m_SaldoZal.getKsg(4).GetKwota(), zl(-20));
    EXPECT_EQ(konto.m_WplatyUjZal.getKsg(4).GetKwota(), zl(20));
    EXPECT_EQ(konto.m_Odsetki.size(), 1u);
    EXPECT_EQ(konto.m_SaldoZal.ZnajdzKsg(5), konto.m_SaldoZal.end());
    EXPECT_EQ(konto.m_OplatyRestr.size(), 1u);
    EXPECT_NE(konto.m_SaldoZal.ZnajdzKsg(6), konto.m_SaldoZal.end());
    EXPECT_EQ(konto.m_MaxRata, 7);
    EXPECT_TRUE(konto.m_PrzypisyBiez.empty());
    EXPECT_FALSE(ds->Active() == false);
}

TEST_F(Konto, BalancesRefundsAndOverpayment) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    add(ksg(2, 'P', 50, 2, d(2025, 3, 15)));  // due after the as-of date
    add(ksg(3, 'W', 200, 1, d(2024, 3, 10)));
    add(ksg(4, 'Z', 20, 1, d(2024, 4, 10)));
    load();
    EXPECT_EQ(konto.SaldoDnia(), zl(80));
    EXPECT_EQ(konto.SaldoKoncowe(), zl(30));
    konto.Bilansuj(false, true);
    EXPECT_EQ(konto.m_Zaleglosc.Suma(), zl(0));
    EXPECT_EQ(konto.m_Nadplata.Suma(), zl(30));
    EXPECT_EQ(konto.m_Wplaty.Suma(), zl(180));
}

// The window's sums taken in one walk per group are the balances' own: every current kind,
// some due after the as-of date, a previous-years balance.
TEST_F(Konto, TheSumsTakenTogetherAreTheBalancesOwn) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    add(ksg(2, 'P', 50, 2, d(2025, 3, 15)));
    add(ksg(3, 'O', 30, 1, d(2024, 4, 1)));
    add(ksg(4, 'B', 40, 1, d(2024, 5, 1)));
    add(ksg(5, 'W', 200, 1, d(2024, 3, 10)));
    add(ksg(6, 'W', 25, 2, d(2025, 1, 10)));
    add(ksg(7, 'Z', 20, 1, d(2024, 4, 10)));
    add(ksg(8, 'W', -15, 1, d(2024, 6, 1)));
    add(ksg(9, 'M', 10, 2, d(2025, 2, 1)));
    add(ksg(10, 'S', 60, 1, d(2023, 12, 31), false));
    load();
    const TKonto::TSumy s = konto.Sumy();
    EXPECT_EQ(s.przypisy, zl(150));
    EXPECT_EQ(s.odpisy, zl(30));
    EXPECT_EQ(s.umorzenia, zl(10));
    EXPECT_EQ(s.zwroty, zl(20));
    EXPECT_EQ(s.wplatyBiezace, zl(40 + 225 - 15));
    EXPECT_EQ(s.saldoDnia, zl(-100 + 30 + 40 + 200 - 20 - 15));
    EXPECT_EQ(s.saldoKoncowe, zl(60 - 150 + 30 + 40 + 225 - 20 - 15 + 10));
    EXPECT_EQ(s.wplatyBiezace, konto.WplatyBiezace());
    EXPECT_EQ(s.saldoDnia, konto.SaldoDnia());
    EXPECT_EQ(s.saldoKoncowe, konto.SaldoKoncowe());
}

TEST_F(Konto, ALoadedRowWithAnUnknownTypeFailsWithItsText) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    ds->First();
    ds->Edit();
    ds->FieldByName("TYP").SetAsString("X");
    ds->Post();
    EXPECT_THROW(load(), EZlyTypKsg);
}

// Loaded as of a limit date: a payment keeps only what its named charge due later does not
// take, a charge due later stays out, a payment counts whatever its date.
TEST_F(Konto, AsOfADateAPaymentLosesItsChargeDueLater) {
    const core::TDateTime granica = d(2024, 5, 31);
    add(ksg(1, 'P', 30, 1, d(2024, 6, 30)));                     // due after the limit
    add(ksg(2, 'W', 100, 1, d(2024, 5, 10), true, 1, 100, 1));   // names it: 70.00 left
    add(ksg(3, 'P', 100, 2, d(2024, 7, 31)));                    // due after the limit
    add(ksg(4, 'W', 100, 2, d(2024, 5, 12), true, 1, 100, 3));   // names it: nothing left
    add(ksg(5, 'P', 20, 3, d(2024, 5, 1)));                      // due before the limit
    add(ksg(6, 'W', 50, 3, d(2024, 8, 15)));                     // paid after the limit
    load();
    TKonto naDzien;
    naDzien.WczytajNaDzien(ds.get(), konto, granica);
    EXPECT_EQ(naDzien.m_WplatyBiez.getKsg(2).GetKwota(), zl(70));
    EXPECT_EQ(naDzien.m_WplatyBiez.ZnajdzKsg(4), naDzien.m_WplatyBiez.end());
    EXPECT_EQ(naDzien.m_WplatyBiez.getKsg(6).GetKwota(), zl(50));
    EXPECT_EQ(naDzien.m_WplatyBiez.Suma(), zl(120));
    EXPECT_EQ(naDzien.m_PrzypisyBiez.Suma(), zl(20));
    EXPECT_NE(naDzien.m_PrzypisyBiez.ZnajdzKsg(5), naDzien.m_PrzypisyBiez.end());
}

// Balances 'S' that cancel out (+50.00 and -50.00) give way, when asked, to the payments and
// charges of previous years; otherwise all four are settled together.
TEST_F(Konto, CancellingBalancesGiveWayToPreviousYearsPostingsWhenAsked) {
    add(ksg(1, 'S', 50, 1, d(2023, 12, 31), false));
    add(ksg(2, 'S', -50, 1, d(2023, 12, 31), false));
    add(ksg(3, 'W', 30, 1, d(2023, 6, 30), false));
    add(ksg(4, 'P', 80, 1, d(2023, 3, 31), false));
    const struct {
        bool zastap;
        double wplaty, naleznosci;
    } cases[] = {{true, 30, 80}, {false, 50 + 30, 50 + 80}};
    for (const auto& c : cases) {
        TKonto k;
        k.WczytajKonto(ds.get(), "_");
        k.UstawDate(d(2024, 12, 31));
        k.Bilansuj(c.zastap, false);
        EXPECT_EQ(k.m_Wplaty.Suma(), zl(c.wplaty)) << c.zastap;
        EXPECT_EQ(k.m_Naleznosci.Suma(), zl(c.naleznosci)) << c.zastap;
        EXPECT_EQ(k.m_Zaleglosc.Suma(), zl(50)) << c.zastap;   // 130 - 80 or 80 - 30
    }
}

// A balance credit left after the balance debits are settled: with ratyZal it is moved to
// instalment 1 on the first day of its year; without, it keeps its own.
TEST_F(Konto, ABalanceCreditLeftOverMovesToTheFirstInstalmentOfItsYearWhenAsked) {
    TKsiegowanie nadplata = ksg(1, 'S', 100, 3, d(2009, 6, 30), false);
    nadplata.SetRok(2009);
    add(nadplata);
    add(ksg(2, 'S', -40, 1, d(2009, 3, 31), false));
    for (bool ratyZal : {true, false}) {
        TKonto k;
        k.WczytajKonto(ds.get(), "_");
        k.UstawDate(d(2024, 12, 31));
        k.Bilansuj(false, ratyZal);
        const TKsiegowanie n = k.m_Nadplata.getKsg(1);
        EXPECT_EQ(n.GetKwota(), zl(60)) << ratyZal;
        EXPECT_EQ(n.GetRata(), ratyZal ? 1 : 3);
        EXPECT_EQ(n.GetDataWyk(), ratyZal ? d(2009, 1, 1) : d(2009, 6, 30));
        EXPECT_EQ(k.m_Zaleglosc.Suma(), zl(0)) << ratyZal;
    }
}

// The last settlement takes the credits as the refunds left them (a payment refunded whole
// drops out) and a previous years' credit left over (60.00), also when no current credit is
// left: 100.00 due less 30.00 and 60.00, or less 60.00 alone.
TEST_F(Konto, ChargesAreSettledByWhatRefundsLeaveAndByAPreviousYearsCredit) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    add(ksg(2, 'W', 50, 1, d(2024, 3, 10)));
    add(ksg(3, 'Z', 50, 1, d(2024, 3, 12), true, 1, 100, 2));
    add(ksg(5, 'S', 100, 1, d(2023, 12, 31), false));
    add(ksg(6, 'S', -40, 1, d(2023, 12, 31), false));
    for (const double wplata : {0, 30}) {
        if (wplata > 0) add(ksg(4, 'W', wplata, 1, d(2024, 3, 20)));
        TKonto k;
        k.WczytajKonto(ds.get(), "_");
        k.UstawDate(d(2024, 12, 31));
        k.Bilansuj(false, false);
        EXPECT_EQ(k.m_Zaleglosc.getKsg(1).GetKwota(), zl(100 - wplata - 60)) << wplata;
        EXPECT_EQ(k.m_Nadplata.Suma(), zl(0)) << wplata;
        EXPECT_EQ(k.m_Nadplata.ZnajdzKsg(2), k.m_Nadplata.end()) << wplata;
        EXPECT_EQ(k.m_Wplaty.Suma(), zl(wplata + 100)) << wplata;
        EXPECT_EQ(k.m_Naleznosci.Suma(), zl(100 + 40)) << wplata;
    }
}

// A write-off of arrears above the balance debits leaves its rest as a balance credit; the
// write-off group is lowered by what it settled, and the refunds of previous years are
// retyped 'S', as a second balancing without reloading finds them.
TEST_F(Konto, AWriteOffAboveTheBalanceLeavesItsRestAsACredit) {
    add(ksg(1, 'S', -40, 1, d(2023, 12, 31), false));
    add(ksg(2, 'O', 100, 1, d(2023, 6, 30), false));
    add(ksg(3, 'Z', 15, 1, d(2023, 7, 31), false));
    load();
    konto.Bilansuj(false, true);
    EXPECT_EQ(konto.m_NadplataZal.getKsg(2).GetKwota(), zl(100 - 40 - 15));
    EXPECT_EQ(konto.m_Nadplata.getKsg(2).GetKwota(), zl(100 - 40 - 15));
    EXPECT_EQ(konto.m_OdpisyZal.getKsg(2).GetKwota(), zl(100 - 40 - 15));
    ASSERT_EQ(konto.m_ZwrotyZal.size(), 1u);
    EXPECT_EQ(konto.m_ZwrotyZal.getKsg(3).getTyp(), 'S');
    EXPECT_TRUE(konto.m_Naleznosci.empty());  // the balance debit and the refund, both settled to 0
}

// Balancing works on the loaded groups themselves: a second balancing without reloading
// settles the lowered write-off against the balance debits and the retyped refund again.
TEST_F(Konto, ASecondBalancingWithoutReloadingStartsFromTheChangedGroups) {
    add(ksg(1, 'S', -40, 1, d(2023, 12, 31), false));
    add(ksg(2, 'O', 100, 1, d(2023, 6, 30), false));
    add(ksg(3, 'Z', 15, 1, d(2023, 7, 31), false));
    load();
    konto.Bilansuj(false, true);
    EXPECT_EQ(konto.m_Zaleglosc.Suma(), zl(0));
    konto.Bilansuj(false, true);
    EXPECT_EQ(konto.m_ZwrotyZal.getKsg(3).getTyp(), 'S');
    EXPECT_EQ(konto.m_OdpisyZal.Suma(), zl(0));
    EXPECT_EQ(konto.m_Zaleglosc.Suma(), zl((40 + 15) - (100 - 40 - 15)));
    EXPECT_EQ(konto.m_NadplataZal.Suma(), zl(0));
}

// An account emptied and loaded again (and a second account loaded from the same rows) holds
// and settles the same postings: arrears and balance against the sums of the rows in grosze.
TEST_F(Konto, AnAccountLoadedAgainSettlesAsTheFirstTime) {
    std::int64_t przypisy = 0, wplaty = 0;
    for (int i = 1; i <= 400; ++i) {
        const int zob = 1 + i % 2;
        TKsiegowanie p = ksg(i, 'P', 0, 1 + i % 4, d(2024, 1 + i % 12, 1 + i % 28), true, zob, 100 + zob);
        p.SetKwota(core::Currency::fromRaw(((i % 5 + 1) * 1001) * 100));
        przypisy += (i % 5 + 1) * 1001;
        add(p);
        if (i % 3 == 0) {
            // A payment of part of the charge, under the charge's id in another instalment.
            TKsiegowanie w = ksg(i, 'W', 0, 1 + (i + 1) % 4, d(2024, 1 + i % 12, 1 + i % 28), true, zob, 100 + zob);
            w.SetKwota(core::Currency::fromRaw(((i % 5 + 1) * 500) * 100));
            wplaty += (i % 5 + 1) * 500;
            add(w);
        }
    }
    auto stan = [this] {
        konto.Bilansuj(true, true);
        std::vector<std::pair<TKeyGrupyKsg, core::Currency>> s;
        for (const auto& [k, v] : konto.m_Zaleglosc) s.emplace_back(k, v.GetKwota());
        return s;
    };
    load();
    const auto pierwszy = stan();
    EXPECT_EQ(konto.m_Zaleglosc.Suma(), core::Currency::fromRaw((przypisy - wplaty) * 100));
    EXPECT_EQ(konto.SaldoKoncowe(), core::Currency::fromRaw((wplaty - przypisy) * 100));
    EXPECT_EQ(konto.m_Nadplata.Suma(), zl(0));
    konto.Wyczysc();
    EXPECT_TRUE(konto.m_PrzypisyBiez.empty());
    EXPECT_TRUE(konto.m_Zaleglosc.empty());
    load();
    EXPECT_EQ(stan(), pierwszy);
    TKonto drugie;
    drugie.WczytajKonto(ds.get(), "_");
    drugie.UstawDate(d(2024, 12, 31));
    drugie.Bilansuj(true, true);
    std::vector<std::pair<TKeyGrupyKsg, core::Currency>> s;
    for (const auto& [k, v] : drugie.m_Zaleglosc) s.emplace_back(k, v.GetKwota());
    EXPECT_EQ(s, pierwszy);
}

// A previous years' credit left over leads the current list's first instalment: its line
// before the payment's, counted with it for "Razem:" and the sum.
TEST_F(Konto, APreviousYearsCreditLeadsTheFirstInstalmentsCredits) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    add(ksg(2, 'W', 30, 1, d(2024, 3, 20)));
    add(ksg(3, 'S', 100, 1, d(2023, 12, 31), false));
    add(ksg(4, 'S', -40, 1, d(2023, 12, 31), false));
    load();
    konto.Bilansuj(false, false);
    konto.WykazWgRat();
    ASSERT_EQ(konto.m_WierszeBiez.size(), 1u);
    const TStringRow& w = konto.m_WierszeBiez[0];
    const std::string styczen = core::FormatDateTime("dd.mm.yyyy", core::EncodeDate(core::YearOf(core::Date()), 1, 1));
    EXPECT_EQ(w[1], "PS\nPW\n");
    EXPECT_EQ(w[2], styczen + "\n20.03.2024\nRazem:");
    EXPECT_EQ(w[3], "60,00 zł\n30,00 zł\n90,00 zł");
    EXPECT_EQ(w[8], "10,00 zł");
    EXPECT_EQ(w.LiczbaLinii, 2u);
}

// Lines of equal amounts, dates and kinds on two liabilities, current and previous-years
// postings in one instalment: each line names its own liability, each list its year.
TEST_F(Konto, StatementLinesNameEachPostingsOwnLiabilityAndYear) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15), true, 1, 100));
    add(ksg(2, 'P', 100, 1, d(2024, 3, 15), true, 2, 200));
    add(ksg(3, 'P', 50, 1, d(2024, 3, 20), true, 1, 100));
    add(ksg(4, 'P', 100, 1, d(2023, 3, 15), false, 2, 200));
    load();
    konto.Bilansuj(false, true);
    konto.WykazWgRat();
    // Texts 5 to 8 of the one row of each list.
    const std::pair<const TStringRows*, std::vector<std::string>> listy[] = {
        {&konto.m_WierszeBiez,
         {"PP\nŁP\nPP\n", "15.03.2024\n15.03.2024\n20.03.2024\nRazem:", "100,00 zł\n100,00 zł\n50,00 zł\n250,00 zł",
          "250,00 zł"}},
        {&konto.m_WierszeZal, {"ŁP\n", "15.03.2023\n", "100,00 zł\n", "100,00 zł"}}};
    for (const auto& [wiersze, teksty] : listy) {
        ASSERT_EQ(wiersze->size(), 1u);
        for (std::size_t i = 0; i < teksty.size(); ++i) EXPECT_EQ((*wiersze)[0][5 + i], teksty[i]) << i;
    }
    EXPECT_EQ(konto.m_WierszeBiez[0].LiczbaLinii, 3u);
}
