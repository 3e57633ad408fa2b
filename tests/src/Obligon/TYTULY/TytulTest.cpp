// The title in memory: items summed by key, the minimum interest and rounding, debtors.
#include <gtest/gtest.h>

#include "TytulyDb.h"

namespace {

// The earlier of the two due dates; the entry order checked below depends on March coming before
// May.
const core::TDateTime kMarzec = core::EncodeDate(2011, 3, 15);
const core::TDateTime kMaj = core::EncodeDate(2011, 5, 15);

class TytulTest : public TytulyDb {};

TEST_F(TytulTest, ANewTitleHasTodayNoNumberAndNothingInIt)
{
    Tytul t;
    EXPECT_EQ(t.getDataWyst(), core::Date());
    EXPECT_EQ(t.getDataPotw(), core::Date());
    EXPECT_EQ(t.getDataUpom(), 0);
    // A number of -1 means none has been assigned yet.
    EXPECT_EQ(t.getId().getNumer(), -1);
    EXPECT_EQ(t.getLiczbaPozycji(), 0);
    EXPECT_EQ(t.getLiczbaPodmiotow(), 0);
    EXPECT_EQ(t.getIdZobow(0), 0);
    const TytulItem i;
    EXPECT_EQ(i.getIdZobow(), -1);
    EXPECT_EQ(i.getStatus(), "0");
    EXPECT_EQ(i.getLaczne(), "0");
    EXPECT_EQ(i.getTyp(), '~');
}

TEST_F(TytulTest, JointItemsOfTwoLiabilitiesShareOneEntryOthersOnlyTheirOwnLiabilitys)
{
    // Equal date and instalment plus the joint mark put liabilities 12 and 15 into one entry with
    // liability 0: 100.00 + 50.50 = 150.50 and interest 1.20 + 0.80 = 2.00. getItems() still
    // returns both items separately.
    Tytul t;
    t.setLzp(true);
    t.addItem(pozycja(12, kMarzec, 1, 10000, 120, "L"));
    t.addItem(pozycja(15, kMarzec, 1, 5050, 80, "L"));
    EXPECT_EQ(t.getLiczbaPozycji(), 2);
    const TytulItem e = t.getItem(0);
    EXPECT_EQ(e.getIdZobow(), 0);
    EXPECT_EQ(e.getKwota(), gr(15050));
    EXPECT_EQ(e.getOdsetki(), gr(200));
    EXPECT_EQ(t.getItem(1).getIdZobow(), -1);  // past the map's end
    EXPECT_EQ(t.getItems()[1].getIdZobow(), 15);
    EXPECT_EQ(t.getSumaKwot(), gr(15050));

    // Without the joint mark the liability separates entries. Of four items only the two of 12 in
    // May with instalment 1 merge, 2.00 + 4.00 = 6.00, and they are added out of order to show the
    // sorting.
    Tytul bez;
    bez.setLzp(true);
    bez.addItem(pozycja(15, kMaj, 2, 100, 0));
    bez.addItem(pozycja(12, kMaj, 1, 200, 0));
    bez.addItem(pozycja(12, kMarzec, 1, 300, 0));
    bez.addItem(pozycja(12, kMaj, 1, 400, 0));
    // Date, then instalment, then liability.
    EXPECT_EQ(bez.getItem(0).getKwota(), gr(300));
    EXPECT_EQ(bez.getItem(1).getKwota(), gr(600));
    EXPECT_EQ(bez.getItem(1).getIdZobow(), 12);
    EXPECT_EQ(bez.getItem(2).getIdZobow(), 15);
    EXPECT_EQ(bez.getItem(3).getIdZobow(), -1);
    // With the flag off getItem() reads the list instead of the summed entries, so index 3, past
    // the end a moment ago, is now the fourth item added.
    bez.setLzp(false);
    EXPECT_EQ(bez.getItem(3).getKwota(), gr(400));
    EXPECT_EQ(bez.getIdZobow(0), 0);

    Tytul jedna;
    jedna.addItem(pozycja(15, kMaj, 2, 100, 0));
    EXPECT_EQ(jedna.getIdZobow(0), 15);
}

// Liability 12: minimum 6.60, whole złoty; 15: 1.00, one digit; joint (read as 14): 8.80.
TEST_F(TytulTest, TheMinimumDropsAnEntryNotAboveItAndTheItemsBehindIt)
{
    struct Przypadek {
        const char* opis;
        std::vector<TytulItem> pozycje;
        bool minimum;
        long long wpis;                    // the entry's interest, grosze
        std::vector<long long> naLiscie;  // the list items' interest
    };
    // The minimum is compared with the entry's sum: 3.30 + 3.30 equals 6.60 and is dropped, 3.30 +
    // 3.31 = 6.61 stays and rounds to 7.00. List items are rounded singly by their own liability,
    // 3.00 and 3.00, so the list may differ from the entry. In the last case 4.81 becomes 4.80
    // under liability 15, while the joint entry keeps 8.81.
    const std::vector<Przypadek> przypadki = {
        {"equal to the minimum", {pozycja(12, kMarzec, 1, 0, 330), pozycja(12, kMarzec, 1, 0, 330)}, true, 0, {0, 0}},
        {"above the minimum", {pozycja(12, kMarzec, 1, 0, 330), pozycja(12, kMarzec, 1, 0, 331)}, true, 700,
         {300, 300}},
        {"no minimum", {pozycja(12, kMarzec, 1, 0, 330), pozycja(12, kMarzec, 1, 0, 330)}, false, 700, {300, 300}},
        {"joint, equal to its minimum",
         {pozycja(12, kMarzec, 1, 0, 400, "L"), pozycja(15, kMarzec, 1, 0, 480, "L")}, true, 0, {0, 0}},
        {"joint, above its minimum",
         {pozycja(12, kMarzec, 1, 0, 400, "L"), pozycja(15, kMarzec, 1, 0, 481, "L")}, true, 881, {400, 480}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Tytul t;
        t.setLzp(true);
        long long suma = 0;
        for (const TytulItem& i : p.pozycje) t.addItem(i);
        // Called once after all items are in, since a part of the sum could fall below a minimum
        // that the whole exceeds.
        t.roundOdsetki(p.minimum);
        EXPECT_EQ(t.getItem(0).getOdsetki(), gr(p.wpis));
        for (size_t n = 0; n < p.naLiscie.size(); ++n) {
            EXPECT_EQ(t.getItems()[n].getOdsetki(), gr(p.naLiscie[n])) << n;
            suma += p.naLiscie[n];
        }
        // The title's total follows the rounded list, not the entry: 6.00 against 7.00 in the
        // second case.
        EXPECT_EQ(t.getSumaOdsetek(), gr(suma));
    }
}

TEST_F(TytulTest, ChosenCoDebtorsAreCountedAndTheMainDebtorLeadsTheList)
{
    Tytul t;
    const auto dluznik = [](int osoba, const char* rola, const char* wybor) {
        TytulPodmiot p;
        p.setPodmiotID(mng::PodmiotID(osoba, osoba * 10));
        p.setStatus(rola);
        p.setWybor(wybor);
        return p;
    };
    t.addPodmiot(dluznik(1, "G", "T"));
    // The main debtor is marked as chosen too, yet does not count as a co-debtor.
    EXPECT_EQ(t.getWspolnik(0), mng::PodmiotID());
    t.addPodmiot(dluznik(2, "I", "T"));
    t.addPodmiot(dluznik(3, "I", "N"));
    t.addPodmiot(dluznik(4, "P", "T"));
    // The index runs over chosen co-debtors, not list positions: person 4 is fourth in the list
    // but has index 1, as 1 is the main debtor and 3 is not chosen. Indexes outside the range give
    // an empty id.
    EXPECT_EQ(t.getWspolnik(0), mng::PodmiotID(2, 20));
    EXPECT_EQ(t.getWspolnik(1), mng::PodmiotID(4, 40));
    EXPECT_EQ(t.getWspolnik(2), mng::PodmiotID());
    EXPECT_EQ(t.getWspolnik(-1), mng::PodmiotID());
    EXPECT_EQ(t.getPodmiotAt(4).getStatus(), "");

    // The debtor is matched by id, the empty role passed in being ignored. Person 1 drops from G
    // to I, person 2 rises to G, and the P of person 4 is left alone.
    t.setPodmiot(dluznik(2, "", ""));
    EXPECT_EQ(t.getPodmiot(), mng::PodmiotID(2, 20));
    EXPECT_EQ(t.getPodmiotAt(0).getStatus(), "I");
    EXPECT_EQ(t.getPodmiotAt(1).getStatus(), "G");
    EXPECT_EQ(t.getPodmiotAt(3).getStatus(), "P");

    // Person 9 is not in the list, so the former main debtor loses G and nobody gains it.
    t.setPodmiot(dluznik(9, "", ""));
    for (const TytulPodmiot& p : t.getPodmioty()) EXPECT_NE(p.getStatus(), "G");
}

}  // namespace
