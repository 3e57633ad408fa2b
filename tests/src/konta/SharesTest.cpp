// Owner shares: an amount split over sub-accounts to the grosz; the interest of a payment
// split over the liabilities it paid; owners' roles.
#include <gtest/gtest.h>

#include "KontaFixtures.h"
#include "konta/PodzialKwoty.h"
#include "konta/TUdzKW.h"
#include "konta/TWlKont.h"

using namespace konta;
using kt::d;
using kt::zl;

namespace {

TLstUdzKW udzialy(const std::vector<std::pair<int, int>>& ulamki, core::TDateTime od = 0) {
    TLstUdzKW l;
    int kk = 1;
    for (auto [a, b] : ulamki) l.push_back(TUdzKW(TIdKW(8, 1), TIdKK(1, kk++), a, b, "A", od, 0, 2));
    return l;
}

}  // namespace

TEST(Shares, SplitAddsUpToTheAmountWithGroszeFromTheLastShares) {
    struct Case {
        std::vector<std::pair<int, int>> shares;
        double amount;
        std::vector<double> parts;
    };
    const std::vector<Case> cases{
        {{{1, 3}, {1, 3}, {1, 3}}, 100.00, {33.33, 33.33, 33.34}},
        {{{1, 2}, {1, 2}}, 100.01, {50.01, 50.00}},
        {{{1, 2}, {1, 4}, {1, 4}}, 100.00, {50.00, 25.00, 25.00}},
        {{{1, 3}, {2, 3}}, -0.01, {-0.00, -0.01}},
        // Each part is the exact fraction: no part carries another's rounding.
        {{{2, 3}, {1, 3}}, 3000.00, {2000.00, 1000.00}},
        {{{1, 6}, {5, 6}}, 2999.40, {499.90, 2499.50}},
        {{{2, 3}, {1, 3}}, 371.27, {247.51, 123.76}},
    };
    for (const Case& c : cases) {
        const TLstUdzKW l = udzialy(c.shares);
        core::Currency sum;
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            const core::Currency p = l.KwotaNaKK(TIdKK(1, int(i) + 1), d(2024, 1, 1), zl(c.amount));
            EXPECT_EQ(p, zl(c.parts[i])) << c.amount << " share " << i;
            sum += p;
        }
        EXPECT_EQ(sum, zl(c.amount));
    }
}

// Every part within half a grosz of its exact fraction, except the last shares that take
// the leftover grosze one each (those within one and a half), and the parts adding up to
// the amount; all in integer grosze.
TEST(Shares, EachPartIsTheExactFractionToTheGrosz) {
    const std::vector<std::vector<std::pair<int, int>>> zestawy{
        {{2, 3}, {1, 3}},         {{1, 6}, {5, 6}},           {{1, 3}, {1, 3}, {1, 3}},
        {{1, 7}, {2, 7}, {4, 7}}, {{3, 8}, {1, 8}, {1, 2}},   {{1, 6}, {1, 3}, {1, 2}},
        {{5, 12}, {7, 12}},       {{1, 9}, {8, 9}},           {{1, 4}, {1, 4}, {1, 4}, {1, 4}},
        {{13, 40}, {27, 40}},     {{1, 11}, {3, 11}, {7, 11}}, {{997, 1000}, {3, 1000}},
    };
    // grosze x L / M to the nearest grosz, halves away from zero.
    const auto zaokr = [](long long n, long long m) { return n >= 0 ? (2 * n + m) / (2 * m) : -((-2 * n + m) / (2 * m)); };
    for (const auto& zestaw : zestawy) {
        const TLstUdzKW l = udzialy(zestaw);
        const std::size_t n = zestaw.size();
        for (long long grosze = -1003; grosze <= 400000; grosze += grosze < 2000 ? 1 : 997) {
            long long zaokraglone = 0;
            for (auto [lz, mn] : zestaw) zaokraglone += zaokr(grosze * lz, mn);
            const std::size_t reszta = static_cast<std::size_t>(std::llabs(grosze - zaokraglone));
            ASSERT_LT(reszta, n);
            long long suma = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const core::Currency p = l.KwotaNaKK(TIdKK(1, int(i) + 1), d(2024, 1, 1), core::Currency::fromRaw(grosze * 100));
                ASSERT_EQ(p.raw() % 100, 0) << grosze;
                const long long czesc = p.raw() / 100;
                suma += czesc;
                // |part - grosze x L / M| in halves of a grosz: 2 |part x M - grosze x L| / M.
                const auto [lz, mn] = zestaw[i];
                const long long odchylenie = 2 * std::llabs(czesc * mn - grosze * lz);
                EXPECT_LE(odchylenie, (i + reszta < n ? 1 : 3) * mn) << grosze << " share " << i;
            }
            EXPECT_EQ(suma, grosze);
            if (::testing::Test::HasFailure()) return;  // the first amount that fails is enough
        }
    }
}

TEST(Shares, OnlySharesInForceCountAndAZeroDenominatorIsRefused) {
    TLstUdzKW l = udzialy({{1, 2}, {1, 2}});
    l[1].DATA_OD = d(2024, 6, 1);
    EXPECT_EQ(l.KwotaNaKK(TIdKK(1, 1), d(2024, 1, 1), zl(100)), zl(50));
    EXPECT_EQ(l.KwotaNaKK(TIdKK(1, 2), d(2024, 1, 1), zl(100)), zl(0));
    EXPECT_EQ(l.KwotaNaKK(TIdKK(9, 9), d(2024, 1, 1), zl(100)), zl(0));
    l[0].UDZ_M = 0;
    try {
        l.KwotaNaKK(TIdKK(1, 2), d(2024, 9, 1), zl(100));
        FAIL();
    } catch (const EZlyUdzial& e) {
        EXPECT_NE(std::string(e.what()).find("mianownik równy zero"), std::string::npos) << e.what();
    }
}

// Amounts in grosze, worked out by hand: interest x principal / total, rounded to the
// liability's digits, capped by what is left, the rest handed out from the last back in
// steps each liability can take.
TEST(Shares, InterestSplitTotalsTheInterestWithNoShareAboveWhatIsLeftOrNegative) {
    struct Case {
        const char* name;
        long long interest;
        std::vector<std::pair<long long, int>> principal;  // grosze, digits
        std::vector<long long> shares;
    };
    const std::vector<Case> cases{
        {"three equal", 100000, {{1000, 2}, {1000, 2}, {1000, 2}}, {33333, 33333, 33334}},
        {"100 and 200", 300000, {{10000, 2}, {20000, 2}}, {100000, 200000}},
        {"100 and 300", 1000, {{10000, 2}, {30000, 2}}, {250, 750}},
        {"ten grosze", 10, {{100, 2}, {100, 2}, {100, 2}}, {3, 3, 4}},
        {"one grosz", 1, {{100, 2}, {100, 2}, {100, 2}}, {0, 0, 1}},
        // Whole złoty: 0.5333 each rounds up to 1.00; the second takes the 0.60 left.
        {"whole złoty rounded up", 160, {{1000, 0}, {1000, 0}, {1000, 0}}, {100, 60, 0}},
        // 3.33 rounds to 3.00 in złoty, 6.67 to the grosz; the 0.33 left fits only the second.
        {"złoty and grosze", 1000, {{10000, 0}, {20000, 2}}, {300, 700}},
        // 0.40 each rounds to nothing; a złoty goes to the last, then no złoty fits.
        {"whole złoty rounded down", 120, {{100, 0}, {100, 0}, {100, 0}}, {0, 0, 120}},
        {"negative interest", -1000, {{10000, 2}, {30000, 2}}, {-250, -750}},
        {"no principal", 1000, {{0, 2}, {0, 2}}, {0, 0}},
        // A liability without principal takes no part, not even in the rest.
        {"one without principal", 1, {{10000, 2}, {0, 2}}, {1, 0}},
        {"tens of złoty", 2500, {{100, -1}, {100, 2}}, {1000, 1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WagaOdsetek> wagi;
        for (auto [grosze, cyfry] : c.principal) wagi.push_back({core::Currency::fromRaw(grosze * 100), cyfry});
        const std::vector<core::Currency> u = podzielOdsetki(core::Currency::fromRaw(c.interest * 100), wagi);
        ASSERT_EQ(u.size(), c.shares.size());
        for (std::size_t i = 0; i < u.size(); ++i) EXPECT_EQ(u[i].raw(), c.shares[i] * 100) << "share " << i;
    }
}

TEST(Owners, OneMainOwner) {
    TWlKont w;
    EXPECT_EQ(w.Glowny().ID_OSOBY, -1);
    w.Dodaj(5, 6, 'I', 'T', "Współ");
    w.Dodaj(7, 8, 'G', 'N', "Jan");
    w.Dodaj(9, 9, 'G', 'N', "Drugi");
    EXPECT_EQ(w.size(), 3u);
    EXPECT_EQ(w.Glowny().ID_OSOBY, 7);
    try {
        w.Valid(w[1], w[2]);
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_STREQ(e.what(), "Lista może mieć tylko jednego głównego właściciela!");
    }
    EXPECT_NO_THROW(w.Valid(w[0], w[1]));
}
