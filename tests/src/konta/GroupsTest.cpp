// Posting groups: filing, the order of settling, sums and the failure texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KontaFixtures.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TGrupyKsg.h"

using namespace konta;
using kt::d;
using kt::ksg;
using kt::zl;

namespace {

// Interest 1.00 per day counted (100 % a day on 1.00), to see which entries are charged and over which days.
struct KalkDzienny : kalk::KalkOdsetekKsg {
    kalk::KalkOdsetek::Odsetki getOdsetki(const core::Currency&, const core::TDateTime& od,
                                          const core::TDateTime& do_, int, int, bool) override {
        kalk::StopyProc t;
        t.dodajStope({1.0, 'D', 0});
        kalk::KalkOdsetek k;
        k.setStopyProc(t);
        return k.oblicz(zl(1), od, do_, false);
    }
};

core::Currency kwota(TGrupyKsg& g, int id) { return g.getKsg(id).GetKwota(); }

}  // namespace

TEST(PostingGroups, SettlingOneEntry) {
    struct Case {
        double entry, payment, entryAfter, paymentAfter;
    };
    for (const Case& c : {Case{-30, 50, 0, 20}, Case{80, 50, 30, 0}, Case{50, 50, 0, 0}}) {
        TGrupyKsg g('P', true);
        g.emplace(TKeyGrupyKsg(ksg(1, 'P', c.entry, 1, d(2024, 3, 1))), ksg(1, 'P', c.entry, 1, d(2024, 3, 1)));
        TKsiegowanie w = ksg(9, 'W', c.payment, 1, d(2024, 3, 5));
        g.Bilansuj(w, true);
        EXPECT_EQ(kwota(g, 1), zl(c.entryAfter)) << c.entry << " by " << c.payment;
        EXPECT_EQ(w.GetKwota(), zl(c.paymentAfter)) << c.entry << " by " << c.payment;
    }
}

TEST(PostingGroups, ACurrentPaymentPaysItsInstalmentFirstThenTheRestInDueOrder) {
    for (bool biezace : {true, false}) {
        TGrupyKsg g('P', biezace);
        for (int r = 1; r <= 4; ++r) g.Dodaj(ksg(r, 'P', 100, r, d(2024, 3 * r, 15), biezace));
        // 250.00 of instalment 3.
        TKsiegowanie w = ksg(9, 'W', 250, 3, d(2024, 2, 1), biezace);
        g.Bilansuj(w, true);
        if (biezace) {
            EXPECT_EQ(kwota(g, 3), zl(0));
            EXPECT_EQ(kwota(g, 1), zl(0));
            EXPECT_EQ(kwota(g, 2), zl(50));
            EXPECT_EQ(kwota(g, 4), zl(100));
        } else {
            EXPECT_EQ(kwota(g, 1), zl(0));
            EXPECT_EQ(kwota(g, 2), zl(0));
            EXPECT_EQ(kwota(g, 3), zl(50));
            EXPECT_EQ(kwota(g, 4), zl(100));
        }
    }
}

TEST(PostingGroups, CounterPostingComesFirstOnItsLiabilityOnly) {
    TGrupyKsg g('P', true);
    g.Dodaj(ksg(1, 'P', 100, 1, d(2024, 1, 15)));
    g.Dodaj(ksg(2, 'P', 100, 2, d(2024, 5, 15)));
    TKsiegowanie w = ksg(9, 'W', 60, 1, d(2024, 2, 1), true, 1, 100, 2);
    g.Bilansuj(w, true);
    EXPECT_EQ(kwota(g, 2), zl(40));
    EXPECT_EQ(kwota(g, 1), zl(100));
    // Named counter-posting of another liability: the payment goes by instalment instead.
    TGrupyKsg h('P', true);
    h.Dodaj(ksg(1, 'P', 100, 1, d(2024, 1, 15)));
    h.Dodaj(ksg(2, 'P', 100, 2, d(2024, 5, 15), true, 3, 100));
    TKsiegowanie v = ksg(9, 'W', 60, 1, d(2024, 2, 1), true, 1, 100, 2);
    h.Bilansuj(v, true);
    EXPECT_EQ(kwota(h, 2), zl(100));
    EXPECT_EQ(kwota(h, 1), zl(40));
}

TEST(PostingGroups, Filing) {
    TGrupyKsg o('O', true);
    const TKsiegowanie p = ksg(1, 'O', 80, 1, d(2024, 3, 1));
    o.Dodaj(p);
    // The same posting again: stored once, the lowered entry stays as it is.
    TKsiegowanie neg = ksg(5, 'W', -30, 1, d(2024, 4, 1));
    EXPECT_EQ(o.Dodaj(neg).GetKwota(), zl(0));  // settles the write-off by 30.00, stored nowhere
    EXPECT_EQ(o.size(), 1u);
    EXPECT_EQ(o.Dodaj(p).GetKwota(), zl(80));
    EXPECT_EQ(kwota(o, 1), zl(50));
    // Another year flag is refused except for the fee kinds, a negative cost is kept.
    TGrupyKsg k('K', true);
    k.Dodaj(ksg(2, 'K', -10, 1, d(2024, 3, 1), false));
    EXPECT_EQ(kwota(k, 2), zl(-10));
    o.Dodaj(ksg(3, 'O', 10, 1, d(2024, 3, 1), false));
    EXPECT_EQ(o.size(), 1u);

    TSalda s('S', false);
    s.Dodaj(ksg(1, 'P', 100, 1, d(2023, 3, 1), true));
    EXPECT_TRUE(s.empty());
    s.Dodaj(ksg(2, 'P', 100, 1, d(2023, 3, 1), false));
    s.Dodaj(ksg(3, 'W', 100, 1, d(2023, 3, 1), false));
    s.Dodaj(ksg(4, 'D', 100, 1, d(2023, 3, 1), false));
    EXPECT_EQ(kwota(s, 2), zl(-100));
    EXPECT_EQ(kwota(s, 3), zl(100));
    EXPECT_EQ(s.size(), 2u);

    // Same id, other instalments: two entries, the one due first is found.
    TGrupyKsg g('P', true);
    g.Dodaj(ksg(7, 'P', 10, 2, d(2024, 6, 1)));
    g.Dodaj(ksg(7, 'P', 20, 1, d(2024, 3, 1)));
    EXPECT_EQ(g.size(), 2u);
    EXPECT_EQ(kwota(g, 7), zl(20));
    TGrupyKsg empty('P', true);
    EXPECT_EQ(empty.getKsg(1).getTyp(), 'P');
    EXPECT_EQ(empty.getKontrKsg(ksg(1, 'W', 1, 1, 0)).getTyp(), '+');
    EXPECT_EQ(empty.Suma(), zl(0));
}

// The lookup by posting id, once used, follows what is filed into the group, removed from it
// and copied out of it.
TEST(PostingGroups, LookupByIdFollowsTheGroupsChanges) {
    TGrupyKsg g('P', true);
    g.Dodaj(ksg(7, 'P', 10, 2, d(2024, 6, 1)));
    g.Dodaj(ksg(8, 'P', 30, 1, d(2024, 4, 1)));
    EXPECT_EQ(kwota(g, 7), zl(10));
    g.Dodaj(ksg(7, 'P', 20, 1, d(2024, 3, 1)));  // due before the one found so far
    EXPECT_EQ(kwota(g, 7), zl(20));
    g.Dodaj(ksg(7, 'P', 40, 3, d(2024, 9, 1)));
    EXPECT_EQ(kwota(g, 7), zl(20));
    EXPECT_EQ(g.ZnajdzKontr(9), g.end());
    g.Dodaj(ksg(9, 'P', 5, 1, d(2024, 12, 1)));
    EXPECT_EQ(kwota(g, 9), zl(5));

    // A copy finds its own entries; the original stays as it was.
    TGrupyKsg kopia(g);
    kopia.ZnajdzKontr(7)->second.SetKwota(zl(1));
    EXPECT_EQ(kwota(kopia, 7), zl(1));
    EXPECT_EQ(kwota(g, 7), zl(20));
    TGrupyKsg przypisana('P', true);
    przypisana.Dodaj(ksg(7, 'P', 99, 1, d(2024, 1, 1)));
    EXPECT_EQ(kwota(przypisana, 7), zl(99));
    przypisana = g;
    EXPECT_EQ(kwota(przypisana, 7), zl(20));
    TGrupyKsg przeniesiona(std::move(kopia));
    EXPECT_EQ(kwota(przeniesiona, 7), zl(1));

    g.Usun(6, "20");  // the entry due first goes: the next one of the id is found
    EXPECT_EQ(kwota(g, 7), zl(10));
    g.erase(g.ZnajdzKontr(7));
    EXPECT_EQ(kwota(g, 7), zl(40));
    g.clear();
    EXPECT_EQ(g.ZnajdzKsg(7), g.end());
    g.Dodaj(ksg(7, 'P', 50, 1, d(2024, 5, 1)));
    EXPECT_EQ(kwota(g, 7), zl(50));
}

TEST(PostingGroups, GroupSettlingStopsWhenTheDuesArePaid) {
    TGrupyKsg due('P', true);
    due.Dodaj(ksg(1, 'P', 50, 1, d(2024, 3, 1)));
    TGrupyKsg paid('W', true);
    paid.Dodaj(ksg(2, 'W', 30, 1, d(2024, 1, 1)));
    paid.Dodaj(ksg(3, 'W', 30, 1, d(2024, 2, 1)));
    paid.Dodaj(ksg(4, 'W', 30, 1, d(2024, 2, 2)));
    due.BilansujGrupe(paid, true);
    EXPECT_EQ(due.Suma(), zl(0));
    EXPECT_EQ(kwota(paid, 2), zl(0));
    EXPECT_EQ(kwota(paid, 3), zl(10));
    EXPECT_EQ(kwota(paid, 4), zl(30));
    const TGrupyKsg w = paid.Wybierz(true, 0, '+', 0, 0, 0);
    EXPECT_EQ(w.size(), 2u);
}

TEST(PostingGroups, InterestCountsDuesOfTheDayBefore) {
    TGrupyKsg g('P', true);
    g.Dodaj(ksg(1, 'P', 100, 1, d(2024, 3, 9)));
    g.Dodaj(ksg(2, 'P', 40, 1, d(2024, 3, 10)));
    KalkDzienny kalk;
    core::Currency kap, ods;
    EXPECT_EQ(g.SumujOds(kap, ods, kalk, d(2024, 3, 10), true, 0, 'P', 0), zl(101));
    EXPECT_EQ(kap, zl(100));
    EXPECT_EQ(ods, zl(1));  // from 10.03 to 10.03
    // DataDo 0: every due counts, none bears interest; sums add to what they held.
    EXPECT_EQ(g.SumujOds(kap, ods, kalk, 0, true, 0, '+', 0), zl(241));
    EXPECT_EQ(kap, zl(240));
    EXPECT_EQ(g.Sumuj(true, 0, '+', 0, 0), zl(140));
    EXPECT_EQ(g.Sumuj(true, 0, '+', 0, d(2024, 3, 9)), zl(100));
}

TEST(PostingGroups, FailuresCarryTheOperationAndItsStep) {
    TGrupyKsg g('P', true);
    TKsiegowanie k = ksg(1, 'W', 0, 1, d(2024, 3, 1));
    k.SetKwota(core::Currency::min());
    try {
        g.Dodaj(k);
        FAIL();
    } catch (const core::Exception& e) {
        const std::string tail = "\nTKsiegowanie   TGrupyKsg::Dodaj(const TKsiegowanie& Ksg) 2";
        ASSERT_GE(e.message().size(), tail.size());
        EXPECT_EQ(e.message().substr(e.message().size() - tail.size()), tail) << e.message();
    }
}

// Group settlement walks positions by sub-account and id; it must settle exactly as the
// posting-by-posting settlement over every entry does. In odd rounds the charges share a few
// ids (one id over several instalments and dates), so that a counter-posting meets several
// entries of its id and must take them in the group's order.
TEST(PostingGroups, GroupSettlementMatchesSettlingPostingByPosting) {
    unsigned seed = 7;
    auto los = [&](unsigned n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
    for (int runda = 0; runda < 40; ++runda) {
        TGrupyKsg due('P', true);
        TGrupyKsg paid('W', true);
        const bool wspolneId = runda % 2 == 1;
        for (int i = 0; i < 60; ++i) {
            const bool charge = los(3) != 0;
            const int id = charge && wspolneId ? 1 + int(los(8)) : i + 1;
            const int kontr = 1 + int(los(wspolneId ? 8 : 60));
            TKsiegowanie k = ksg(id, charge ? 'P' : 'W', 10 + los(90), 1 + los(4), d(2024, 1 + los(12), 1 + los(28)),
                                 los(4) != 0, 1 + los(2), 100 + los(2), charge || los(2) ? -1 : kontr);
            if (charge && los(10) == 0) k.SetKwota(-k.GetKwota());
            (charge ? due : paid).emplace(TKeyGrupyKsg(k), k);
        }
        TGrupyKsg due2(due), paid2(paid);
        due.BilansujGrupe(paid, true);
        for (auto& [k, v] : paid2) {
            due2.Bilansuj(v, true);
            if (due2.Suma() <= core::Currency()) break;
        }
        auto a = due.begin();
        for (auto b = due2.begin(); b != due2.end(); ++a, ++b) ASSERT_EQ(a->second.GetKwota(), b->second.GetKwota());
        a = paid.begin();
        for (auto b = paid2.begin(); b != paid2.end(); ++a, ++b) ASSERT_EQ(a->second.GetKwota(), b->second.GetKwota());
    }
}

namespace {

core::Currency grosze(std::int64_t g) { return core::Currency::fromRaw(g * 100); }

// Posting ids from..to, each of (id mod 7) * 1.01 zł plus 0.01 zł, due on days that do not
// follow the ids (so that the entries lie in another order than they were filed).
void wypelnij(TGrupyKsg& g, int od, int do_) {
    for (int id = od; id <= do_; ++id) {
        TKsiegowanie k = ksg(id, 'P', 0, 1 + id % 3, d(2024, 1 + id % 12, 1 + id % 28));
        k.SetKwota(grosze((id % 7) * 101 + 1));
        g.Dodaj(k);
    }
}

std::int64_t oczekiwane(int od, int do_) {
    std::int64_t s = 0;
    for (int id = od; id <= do_; ++id) s += (id % 7) * 101 + 1;
    return s;
}

// The entries walk in key order, each posting id of the range once.
void sprawdz(const TGrupyKsg& g, int od, int do_, const char* jak) {
    EXPECT_EQ(g.size(), std::size_t(do_ - od + 1)) << jak;
    EXPECT_EQ(g.Suma(), grosze(oczekiwane(od, do_))) << jak;
    std::vector<int> ids;
    const TKeyGrupyKsg* poprzedni = nullptr;
    for (const auto& [k, v] : g) {
        if (poprzedni) EXPECT_TRUE(TCompareKsg()(*poprzedni, k)) << jak;
        poprzedni = &k;
        EXPECT_EQ(k.ID_KSG, v.getIdKsg()) << jak;
        ids.push_back(k.ID_KSG);
    }
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], od + int(i)) << jak;
}

}  // namespace

// Copies, joins and moves of a group keep their own entries while the group they came from
// is emptied, thinned and filled again (over more entries than a first block of memory holds).
TEST(PostingGroups, CopiesAndMovesKeepTheirEntriesWhileTheSourceIsEmptiedAndRefilled) {
    TGrupyKsg g('P', true);
    wypelnij(g, 1, 300);
    TGrupyKsg kopia(g);
    TGrupyKsg przypisana('P', true);
    wypelnij(przypisana, 1000, 1010);
    przypisana = g;
    TGrupyKsg dodana('P', true);
    dodana += g;
    TGrupyKsg suma = g + TGrupyKsg('P', true);

    g.clear();
    wypelnij(g, 2001, 2500);
    for (auto* x : {&kopia, &przypisana, &dodana, &suma}) sprawdz(*x, 1, 300, "copy");
    sprawdz(g, 2001, 2500, "refilled");

    // Every entry of amount 0.01 zł (id a multiple of 7) removed, then others filed in their place.
    g.Usun(6, "0,01");
    std::int64_t zostalo = 0;
    std::size_t ile = 0;
    for (int id = 2001; id <= 2500; ++id)
        if (id % 7 != 0) zostalo += (id % 7) * 101 + 1, ++ile;
    EXPECT_EQ(g.size(), ile);
    EXPECT_EQ(g.Suma(), grosze(zostalo));
    wypelnij(g, 3001, 3100);
    EXPECT_EQ(g.Suma(), grosze(zostalo + oczekiwane(3001, 3100)));
    EXPECT_EQ(kwota(g, 3050), grosze((3050 % 7) * 101 + 1));

    // A moved group takes the entries; the one moved from is empty and takes new ones.
    TGrupyKsg przeniesiona(std::move(kopia));
    kopia.clear();
    wypelnij(kopia, 4001, 4040);
    sprawdz(przeniesiona, 1, 300, "moved");
    przeniesiona.clear();
    sprawdz(kopia, 4001, 4040, "moved from");
    przypisana = std::move(dodana);
    dodana.clear();
    wypelnij(dodana, 5001, 5020);
    sprawdz(przypisana, 1, 300, "move-assigned");
    sprawdz(dodana, 5001, 5020, "move-assigned from");
}

// The filing of a loaded account (without the copy Dodaj returns) files as Dodaj does, also
// for the previous-years balance reached through its base class.
TEST(PostingGroups, FilingWithoutTheReturnedCopyFilesAsDodaj) {
    const std::vector<TKsiegowanie> postings{
        ksg(1, 'O', 80, 1, d(2024, 3, 1)),         ksg(1, 'O', 80, 1, d(2024, 3, 1)),
        ksg(2, 'O', 40, 2, d(2024, 2, 1)),         ksg(5, 'W', -30, 1, d(2024, 4, 1)),
        ksg(3, 'O', 10, 1, d(2024, 3, 1), false),  ksg(6, 'B', -70, 2, d(2024, 5, 1)),
        ksg(7, 'P', 100, 1, d(2023, 3, 1), false), ksg(8, 'W', 25, 1, d(2023, 3, 1), false),
        ksg(9, 'D', 5, 1, d(2023, 3, 1), false)};
    TGrupyKsg przezDodaj('O', true), przezDopisz('O', true);
    TSalda saldaDodaj('S', false), saldaDopisz('S', false);
    TGrupyKsg& saldaJakoGrupa = saldaDopisz;
    for (const TKsiegowanie& k : postings) {
        przezDodaj.Dodaj(k);
        przezDopisz.Dopisz(k);
        saldaDodaj.Dodaj(k);
        saldaJakoGrupa.Dopisz(k);
    }
    // 30.00 and 70.00 settled the write-offs of their sub-account, the earliest due first.
    ASSERT_EQ(przezDopisz.size(), 2u);
    EXPECT_EQ(kwota(przezDopisz, 2), zl(0));
    EXPECT_EQ(kwota(przezDopisz, 1), zl(20));
    EXPECT_EQ(saldaDopisz.size(), 3u);
    EXPECT_EQ(kwota(saldaDopisz, 7), zl(-100));
    for (auto [a, b] : {std::pair<TGrupyKsg*, TGrupyKsg*>{&przezDodaj, &przezDopisz}, {&saldaDodaj, &saldaDopisz}}) {
        ASSERT_EQ(a->size(), b->size());
        for (auto x = a->begin(), y = b->begin(); x != a->end(); ++x, ++y) {
            EXPECT_EQ(x->first, y->first);
            EXPECT_TRUE(x->second == y->second) << x->first.ID_KSG;
        }
    }
}

// A group of 20 000 entries (its last blocks the pool's largest) emptied and filled again
// with other amounts: every entry keeps its own, in key order.
TEST(PostingGroups, ALargeGroupFilledAgainKeepsEveryEntrysOwnAmount) {
    TGrupyKsg g('P', true);
    for (int runda = 1; runda <= 2; ++runda) {
        g.clear();
        for (int i = 0; i < 20000; ++i) {
            TKsiegowanie k = ksg(i, 'P', 0, 1 + i % 4, d(2024, 1, 1) + i % 300);
            k.SetKwota(core::Currency::fromRaw(std::int64_t(i) * 100 * runda));
            g.Dopisz(k);
        }
        ASSERT_EQ(g.size(), 20000u);
        std::int64_t suma = 0;
        for (const auto& [klucz, k] : g) {
            ASSERT_EQ(k.GetKwota(), core::Currency::fromRaw(std::int64_t(klucz.ID_KSG) * 100 * runda));
            suma += std::int64_t(klucz.ID_KSG) * 100 * runda;
        }
        EXPECT_EQ(g.Suma(), core::Currency::fromRaw(suma));
        EXPECT_EQ(suma, std::int64_t(20000) * 19999 / 2 * 100 * runda);
    }
}
