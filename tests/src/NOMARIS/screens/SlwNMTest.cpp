// The register's code lists as the combos show them and map them back to codes.
#include <gtest/gtest.h>

#include "NOMARIS/screens/SlwNM.h"
#include "ui/ComboBox.h"

using namespace nms;

TEST(SlwNM, CombosListTheirCodesAndMapSelectionBackToKeys) {
    ui::ComboBox box(nullptr);
    {
        SlwTypyAdresow::Combo c(&box, true);
        EXPECT_EQ(box.Items(),
                  (std::vector<std::string>{"Meldunkowy", "Zamieszkania", "Korespondencyjny", "Tymczasowy", "Inny"}));
        EXPECT_FALSE(c.select(Defines::taBrak));
        EXPECT_EQ(c.getSelected(), Defines::taBrak);
        EXPECT_TRUE(c.select(Defines::taKorespondencyjny));
        EXPECT_EQ(box.ItemIndex(), 2);
    }
    {
        SlwRodzajePlci::Combo c(&box, false);
        EXPECT_EQ(box.Items(), (std::vector<std::string>{"", "Mężczyzna", "Kobieta"}));
        EXPECT_TRUE(c.select(Defines::rpBrak));
        EXPECT_EQ(box.ItemIndex(), 0);
        EXPECT_EQ(c.getSelected(), Defines::rpBrak);
    }
    {
        SlwTypyDokum::Combo c(&box, false);
        EXPECT_EQ(box.Items(), (std::vector<std::string>{"", "Dowód osobisty", "Paszport", "Prawo jazdy"}));
    }
    {
        SlwRodzajeSort::Combo c(&box, false);
        EXPECT_EQ(box.Items(), (std::vector<std::string>{"", "Nazwa", "Adres", "Numer NIP"}));
        box.SetItemIndex(-1);
        EXPECT_EQ(c.getSelected(), Defines::rsBrak);
    }
}

TEST(SlwNM, RecordTextsMapToKeysWithTheListsFallback) {
    const auto& d = SlwTypyAdresow::dictionary();
    EXPECT_EQ(keyOfText(d, "Korespondencja", Defines::taInny, Defines::taBrak), Defines::taKorespondencyjny);
    EXPECT_EQ(keyOfText(d, "", Defines::taInny, Defines::taBrak), Defines::taInny);
    EXPECT_EQ(keyOfText(d, "X", Defines::taInny, Defines::taBrak), Defines::taInny);
    EXPECT_EQ(keyOfText(d, "q", Defines::taInny, Defines::taBrak), Defines::taInny);
}

TEST(SlwNM, VoivodeshipsFollowTheCaseAskedForEachTime) {
    std::vector<std::string> l;
    SlwWojewodztwa::fill(l, false, true);
    ASSERT_EQ(l.size(), 16u);
    EXPECT_EQ(l[2], "ŁÓDZKIE");
    EXPECT_EQ(l[12], "ŚWIĘTOKRZYSKIE");
    SlwWojewodztwa::fill(l, false, false);
    EXPECT_EQ(l[2], "łódzkie");
    EXPECT_EQ(l[3], "lubelskie");
    SlwTypyUlic::fill(l, false, true);
    EXPECT_EQ(l, (std::vector<std::string>{"UL.", "AL.", "PLAC", "SKWER"}));
}
