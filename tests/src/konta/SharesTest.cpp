// Owner shares: an amount split over sub-accounts to the grosz; owners' roles.
#include <gtest/gtest.h>

#include "KontaFixtures.h"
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
