// The loaded account: filing by kind and flag, balancing, balances and the statement.
#include <gtest/gtest.h>

#include "KontaFixtures.h"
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

TEST_F(Konto, ALoadedRowWithAnUnknownTypeFailsWithItsText) {
    add(ksg(1, 'P', 100, 1, d(2024, 3, 15)));
    ds->First();
    ds->Edit();
    ds->FieldByName("TYP").SetAsString("X");
    ds->Post();
    EXPECT_THROW(load(), EZlyTypKsg);
}
