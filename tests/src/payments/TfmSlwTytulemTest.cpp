// The title dictionary: titles shown without gaps and stored from 1 on after "Zapisz",
// "Anuluj" leaving the settings alone, empty titles refused, the 21st title refused with
// its message, and the button states.
#include "payments/TfmSlwTytulem.h"

#include "payments/Params.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

namespace {

struct SlwTytulemTest : ::testing::Test {
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    // The settings are global, so a copy is taken when the fixture is built and put back after
    // each test.
    przelewy::params zapisane = przelewy::ustawienia;
    void SetUp() override
    {
        przelewy::ustawienia.tytulem.fill("");
        // The titles sit in slots 2 and 6 with empty slots around them, to show that the list
        // closes the gaps.
        przelewy::ustawienia.tytulem[2] = "Czynsz";
        przelewy::ustawienia.tytulem[6] = "Opłata śmieciowa";
    }
    void TearDown() override { przelewy::ustawienia = zapisane; }
};

TEST_F(SlwTytulemTest, TitlesWithoutGapsAndStoredFromOneOn)
{
    przelewy::TfmSlwTytulem d(nullptr);
    EXPECT_EQ(d.Caption(), "Słownik 'Tytułem'");
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(d.lbSlownik->Items(), (std::vector<std::string>{"Czynsz", "Opłata śmieciowa"}));
        EXPECT_EQ(d.lbSlownik->ItemIndex(), 0);
        EXPECT_FALSE(d.btAdd->Enabled());
        EXPECT_FALSE(d.btReplace->Enabled());
        EXPECT_TRUE(d.btDelete->Enabled());

        // An empty title is neither added nor put in place of the selected one.
        d.edTytulem->SetCaption("x");
        // Going from "x" to an empty text leaves the button enabled, so the clicks below do reach
        // the handlers and the refusal comes from them.
        d.edTytulem->SetCaption("");
        EXPECT_TRUE(d.btAdd->Enabled());
        d.btAdd->Click();
        d.btReplace->Click();
        EXPECT_EQ(d.lbSlownik->Count(), 2);
        EXPECT_EQ(d.lbSlownik->Item(0), "Czynsz");

        d.lbSlownik->SetItemIndex(1);
        // The click copies the selected title into the edit field. The text then equals the entry,
        // so there is nothing to replace until it is edited.
        d.lbSlownik->Click();
        EXPECT_EQ(d.edTytulem->Caption(), "Opłata śmieciowa");
        EXPECT_FALSE(d.btReplace->Enabled());
        d.edTytulem->SetCaption("Opłata za wodę");
        EXPECT_TRUE(d.btReplace->Enabled());
        d.btReplace->Click();
        d.edTytulem->SetCaption("Podatek od nieruchomości");
        d.btAdd->Click();
        // The list now holds "Czynsz", "Opłata za wodę" and the new title, which is selected as
        // entry 2.
        EXPECT_EQ(d.lbSlownik->ItemIndex(), 2);
        d.lbSlownik->SetItemIndex(0);
        d.btDelete->Click();
        // Deleting entry 0 of three leaves two titles, with the selection on the last of them.
        EXPECT_EQ(d.lbSlownik->ItemIndex(), 1);
        d.bbWrite->Click();
    });
    EXPECT_TRUE(d.edytuj());
    const auto& t = przelewy::ustawienia.tytulem;
    EXPECT_EQ(t[0], "Opłata za wodę");
    EXPECT_EQ(t[1], "Podatek od nieruchomości");
    // Writing must also clear the slots after the stored titles; otherwise the old entries in
    // slots 2 and 6 would stay behind.
    for (std::size_t i = 2; i < t.size(); ++i)
        EXPECT_EQ(t[i], "") << i;
}

TEST_F(SlwTytulemTest, CancelLeavesTheSettingsAndTheTwentyFirstIsRefused)
{
    przelewy::TfmSlwTytulem d(nullptr);
    hook.Answer([&](ui::Form&) {
        // The list opens with two titles, so adding numbers 3 to 20 fills it to exactly 20.
        for (int i = 3; i <= 20; ++i) {
            d.edTytulem->SetCaption("Tytuł " + std::to_string(i));
            d.btAdd->Click();
        }
        ASSERT_EQ(d.lbSlownik->Count(), 20);
        d.edTytulem->SetCaption("Tytuł 21");
        d.btAdd->Click();
        EXPECT_EQ(d.lbSlownik->Count(), 20);
        d.bbCancel->Click();
    });
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(d.edytuj());
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Do słownika nie można dodać więcej niż 20 pozycji");
    // After a cancel the titles are still in their old slots, so not even the closing of gaps has
    // reached the settings.
    EXPECT_EQ(przelewy::ustawienia.tytulem[2], "Czynsz");
    EXPECT_EQ(przelewy::ustawienia.tytulem[6], "Opłata śmieciowa");
    EXPECT_EQ(przelewy::ustawienia.tytulem[0], "");

    // Twenty titles stored whole.
    przelewy::TfmSlwTytulem e(nullptr);
    // The cancelled run changed nothing, so this dialog starts again with two titles and the same
    // loop fills it.
    hook.Answer([&](ui::Form&) {
        for (int i = 3; i <= 20; ++i) {
            e.edTytulem->SetCaption("Tytuł " + std::to_string(i));
            e.btAdd->Click();
        }
        e.bbWrite->Click();
    });
    EXPECT_TRUE(e.edytuj());
    // Slot 19 is the twentieth and last title, which shows that the limit itself can be stored in
    // full.
    EXPECT_EQ(przelewy::ustawienia.tytulem[19], "Tytuł 20");
}

} // namespace
