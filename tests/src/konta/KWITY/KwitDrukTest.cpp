// The instalment wording of the printout and the paper-feed tags.
#include <gtest/gtest.h>

#include "konta/KWITY/KwitDruk.h"

using namespace kwity;
using core::Currency;

TEST(KwitDruk, InstalmentWording) {
    TKwitPos p;
    // Raw currency units are ten-thousandths, so 125000 is 12.50 paid against 500000, or 50.00
    // due: a part payment that matches neither the advance nor the full-payment wording.
    p.KwotaP = Currency::fromRaw(125000);
    p.Naleznosc = Currency::fromRaw(500000);
    TKwitPos zwrot = p;
    zwrot.Rodzaj = "R";
    TKwitPos zaliczka = p;
    // Nothing due while something is paid selects the advance wording.
    zaliczka.Naleznosc = Currency();
    TKwitPos pelna = p;
    // Paid equal to due selects the full-payment wording. Like the advance, it is tried with the
    // empty range 0-0, so the text has no instalment number.
    pelna.Naleznosc = Currency::fromRaw(125000);
    struct Case { const TKwitPos* pos; int od, d; bool biez, rok; const char* want; } cases[] = {
        {&p, 3, 3, true, true, "RATA NR: 3 ZA BIEŻĄCY ROK "},
        {&p, 2, 4, false, false, " RATY ZALEGŁE: 2-4 ZA UBIEGŁE LATA "},
        {&p, 0, 3, true, true, "RATY: 1-3 ZA BIEŻĄCY ROK "},
        {&p, 0, 0, true, true, "0 ZA BIEŻĄCY ROK "},   // no range: never "RATA NR: 1"
        {&zaliczka, 0, 0, true, false, " ZALICZKA  ZA UBIEGŁE LATA "},
        {&pelna, 0, 0, false, true, "PEŁNA SPŁATA ZALEGŁOŚCI  ZA BIEŻĄCY ROK "},
        {&zwrot, 2, 5, true, true, "2 - 5"},
        {&zwrot, 4, 4, true, true, "4"},
        {&zwrot, 0, 0, true, true, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RataText(*c.pos, c.od, c.d, c.biez, c.rok), c.want) << c.want;
}

TEST(KwitDruk, FeedsAddUpToTheAmount) {
    EXPECT_EQ(FeedTags(157, true), "<27><74><157>");
    EXPECT_EQ(FeedTags(100, false), "<27><106><100>");
    // One tag feeds at most 255, so 600 becomes 255 + 255 + 90. The exact multiple 510 must end
    // after its second tag, with no trailing feed of 0.
    EXPECT_EQ(FeedTags(600, true), "<27><74><255><27><74><255><27><74><90>");
    EXPECT_EQ(FeedTags(510, true), "<27><74><255><27><74><255>");
    EXPECT_EQ(FeedTags(-5, true), "");
    EXPECT_EQ(FeedTags(0, false), "");
}
