/*
 * Drives the modal find, replace and calendar dialogs through TestHook and checks the text search
 * by itself. Since Execute returns only after the dialog closes, the user's actions are handed to
 * hook.Answer beforehand and run on the open form. Results are then read from the dialog object,
 * the callbacks and the return value of Execute.
 */
#include "TestHook.h"
#include "PrintTestSupport.h"

#include "core/DateTime.h"
#include "print/CalendarDialog.h"
#include "print/FindDialog.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace prn;

TEST(DialogsTest, FindAndReplaceCallTheOwnerAndStayOpen)
{
    TestHook hook;
    FindDialog find;
    find.FindText = "opłata";
    std::vector<std::string> searched;
    find.OnFind = [&](FindDialog& d) { searched.push_back(d.FindText); };
    hook.Answer([](ui::Form& f) {
        shot(f, "find_dialog");
        EXPECT_EQ(f.Caption(), "Znajdź");
        EXPECT_EQ(f.Find<ui::Edit>("edFindText")->Caption(), "opłata");
        f.Find<ui::Edit>("edFindText")->SetCaption("Żółw");
        f.Find<ui::CheckBox>("cbWholeWord")->SetChecked(true);
        f.Find<ui::Button>("btnFindNext")->Click();
        f.Find<ui::Button>("btnFindNext")->Click();
        EXPECT_FALSE(f.ModalResult());   // still open
        f.Find<ui::Button>("btnCancel")->Click();
    });
    // The dialog was closed with Cancel, yet Execute gives true because a search took place. The
    // last run, which cancels without searching, gives false.
    EXPECT_TRUE(find.Execute());
    EXPECT_EQ(searched, (std::vector<std::string>{"Żółw", "Żółw"}));
    EXPECT_TRUE(find.Options.WholeWord);

    ReplaceDialog repl;
    // Collects the flag that tells the two buttons apart: false for a single replacement, true for
    // all.
    std::vector<bool> replaced;
    repl.OnReplace = [&](ReplaceDialog& d, bool all) {
        EXPECT_EQ(d.ReplaceText, "ŻÓŁW");
        replaced.push_back(all);
    };
    hook.Answer([](ui::Form& f) {
        shot(f, "replace_dialog");
        f.Find<ui::Edit>("edFindText")->SetCaption("żółw");
        f.Find<ui::Edit>("edReplaceText")->SetCaption("ŻÓŁW");
        f.Find<ui::Button>("btnReplace")->Click();
        f.Find<ui::Button>("btnReplaceAll")->Click();
        f.Find<ui::Button>("btnCancel")->Click();
    });
    EXPECT_TRUE(repl.Execute());
    EXPECT_EQ(replaced, (std::vector<bool>{false, true}));

    // Cancelled without searching.
    hook.Answer([](ui::Form& f) { f.Find<ui::Button>("btnCancel")->Click(); });
    EXPECT_FALSE(find.Execute());
}

TEST(DialogsTest, FindInTextHonoursCaseAndWholeWords)
{
    const std::string text = "Opłata skarbowa, opłatą; OPŁATA i przedopłata";
    struct Case {
        const char* what;
        bool matchCase, wholeWord;
        std::size_t from, expected;
    };
    const std::size_t npos = std::string::npos;
    // Offsets count bytes in the UTF-8 text. The 5 skips the ASCII letters "przed", so pre points
    // at the "opłata" inside the longer word.
    const std::size_t upper = text.find("OPŁATA"), pre = text.find("przedopłata") + 5;
    // Starting at 1 passes over the "Opłata" at 0, and "opłatą" differs in its last letter, so the
    // next match without case is "OPŁATA". With case kept, the first match is pre; with whole
    // words, pre does not count and nothing follows "OPŁATA". An empty search text finds nothing.
    for (const Case& c : std::vector<Case>{{"opłata", false, false, 1, upper},
                                           {"opłata", false, false, upper + 1, pre},
                                           {"opłata", true, false, 0, pre},
                                           {"OPŁATA", true, true, 0, upper},
                                           {"opłata", false, true, 1, upper},
                                           {"opłata", false, true, upper + 1, npos},
                                           {"", false, false, 0, npos}})
        EXPECT_EQ(FindInText(text, c.what, c.from, FindOptions{c.matchCase, c.wholeWord, true}), c.expected)
            << c.what << " " << c.matchCase << c.wholeWord << " from " << c.from;
}

TEST(DialogsTest, MonthCalendarPicksADate)
{
    TestHook hook;
    CalendarDialog cal;
    cal.Date = core::EncodeDate(2024, 2, 15);
    hook.Answer([](ui::Form& f) {
        shot(f, "calendar_dialog");
        auto* mc = f.Find<MonthCalendar>("mcCalendar");
        ASSERT_TRUE(mc);
        EXPECT_EQ(mc->Date(), core::EncodeDate(2024, 2, 15));
        // 2024 is a leap year, so the 29th is a valid day that must come back unchanged.
        mc->SetDate(core::EncodeDate(2024, 2, 29));
        f.Find<ui::Button>("bbOk")->Click();
    });
    ASSERT_TRUE(cal.Execute());
    EXPECT_EQ(cal.Date, core::EncodeDate(2024, 2, 29));
    // Cancelling must leave the date accepted in the run before.
    hook.Answer([](ui::Form& f) { f.Find<ui::Button>("bbCancel")->Click(); });
    EXPECT_FALSE(cal.Execute());
    EXPECT_EQ(cal.Date, core::EncodeDate(2024, 2, 29));
}
