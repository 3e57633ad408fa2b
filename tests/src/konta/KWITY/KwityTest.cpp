// The receipts model: key order and grouping, clearing, copying, sums.
#include <gtest/gtest.h>

#include "konta/KWITY/Kwity.h"

using namespace kwity;
using core::Currency;

namespace {

// MaWzorzec follows the argument, so a key built from a number alone says that it has no template.
TKwitKey key(int nr, const std::string& wzorzec = {}) {
    TKwitKey k;
    k.Kod = "K103";
    k.Nr = nr;
    k.Wzorzec = wzorzec;
    k.MaWzorzec = !wzorzec.empty();
    k.NazwaLicznika = "Pokwitowanie K103";
    return k;
}

// Amounts are given in grosze and one grosz is 100 raw units. Razem repeats KwotaP without the
// prolongation, so the sum test can tell whether the extra amount slipped in.
TKwitPos pos(std::int64_t grosze, std::int64_t prolongata = 0) {
    TKwitPos p;
    p.KwotaP = Currency::fromRaw(grosze * 100);
    p.Prolongata = Currency::fromRaw(prolongata * 100);
    p.Razem = p.KwotaP;
    return p;
}

} // namespace

TEST(Kwity, NewModelIsEmpty) {
    TKwity k;
    EXPECT_TRUE(k.empty());
    EXPECT_EQ(k.LiczbaPozycji(), 0);
    EXPECT_EQ(k.Operator, -1);
    TKwit kw;
    EXPECT_EQ(kw.Nr, -1);
    EXPECT_TRUE(kw.Suma().isZero());
}

TEST(Kwity, SameKodAndNrIsOneReceiptKeepingItsFirstTemplate) {
    TKwity k;
    k.Kwit(key(7, "/w/K103.DOK")).push_back(pos(100));
    // This key differs from the first one only in its template. The lookup must find the existing
    // entry and leave its key alone, so both positions land in one receipt: 100 + 250 = 350
    // grosze.
    k.Kwit(key(7, "/w/KW.DOK")).push_back(pos(250));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k.begin()->first.Wzorzec, "/w/K103.DOK");
    EXPECT_EQ(k.LiczbaPozycji(), 2);
    EXPECT_EQ(k.begin()->second.Suma(), Currency::fromRaw(350 * 100));
}

TEST(Kwity, ReceiptsComeInKodThenSignedNrOrder) {
    TKwity k;
    for (int nr : {7, -1, 1}) k.Kwit(key(nr)).push_back(pos(1));
    // The lowest number sits under the higher Kod, which proves that Kod is compared before Nr.
    // This receipt gets no position, so four receipts still count only three positions.
    TKwitKey other = key(-5);
    other.Kod = "K104";
    k.Kwit(other);
    std::vector<std::pair<std::string, int>> got;
    for (const auto& [kk, v] : k) got.emplace_back(kk.Kod, kk.Nr);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"K103", -1}, {"K103", 1}, {"K103", 7}, {"K104", -5}}));
    EXPECT_EQ(k.LiczbaPozycji(), 3);
}

TEST(Kwity, ClearKeepsOperatorAndInstalmentText) {
    TKwity k;
    k.Kwit(key(1)).push_back(pos(5));
    k.NazwaPlatnika = "Jan";
    k.AdresPlatnika = "Łódź";
    k.NipPlatnika = "123";
    k.Operator = 4;
    k.OpisRaty = "RATA NR: 2";
    // Clear() drops the receipts and the payer's data, while the operator and the instalment text
    // must outlive it for whoever fills the model again.
    k.Clear();
    EXPECT_TRUE(k.empty());
    EXPECT_EQ(k.NazwaPlatnika + k.AdresPlatnika + k.NipPlatnika, "");
    EXPECT_EQ(k.Operator, 4);
    EXPECT_EQ(k.OpisRaty, "RATA NR: 2");
}

TEST(Kwity, AssignmentIsADeepCopy) {
    TKwity src;
    src.Kwit(key(1)).push_back(pos(5));
    src.Kwit(key(2)).push_back(pos(7));
    src.NazwaPlatnika = "Jan";
    src.Operator = 9;
    TKwity dst;
    // The target starts with a receipt of its own, so a size of 2 after the assignment shows that
    // the old content was replaced and not merged.
    dst.Kwit(key(3)).push_back(pos(1));
    dst = src;
    ASSERT_EQ(dst.size(), 2u);
    EXPECT_EQ(dst.NazwaPlatnika, "Jan");
    EXPECT_EQ(dst.Operator, 9);
    // Changing the copy must not reach the source, whose position keeps its 5 grosze, or 500 raw
    // units.
    dst.Kwit(key(1)).front().Razem = Currency::fromRaw(1);
    EXPECT_EQ(src.Kwit(key(1)).front().Razem, Currency::fromRaw(500));
}

TEST(Kwity, SumLeavesProlongationOut) {
    TKwit kw;
    // The 50.00 prolongation must stay out of the sum, and the negative position must lower it:
    // 1250 - 250 = 1000 grosze.
    kw.push_back(pos(1250, 5000));
    kw.push_back(pos(-250));
    EXPECT_EQ(kw.Suma(), Currency::fromRaw(1000 * 100));
}
