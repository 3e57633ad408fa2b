// The module's print question: Yes alone gives true.
#include "payments/Przelew.h"

#include "ui/MessageBox.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

namespace {

TEST(PytajDruk, YesAloneGivesTrue)
{
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    // Answers are a queue used up in the order they were given: Yes serves the first pytajDruk
    // call and No the second.
    hook.AnswerResult(ui::IDYES);
    hook.AnswerResult(ui::IDNO);
    EXPECT_TRUE(przelewy::pytajDruk("Czy drukować przelew ?"));
    EXPECT_FALSE(przelewy::pytajDruk("Czy drukować przelew ?"));
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].caption, "Drukowanie");
    EXPECT_EQ(hook.Shown()[0].text, "Czy drukować przelew ?");
    // Masking with 0xF keeps the button set and 0xF0 the icon, so other style flags do not disturb
    // the comparison.
    EXPECT_EQ(hook.Shown()[0].style & 0xF, ui::MB_YESNO);
    EXPECT_EQ(hook.Shown()[0].style & 0xF0, ui::MB_ICONQUESTION);
}

} // namespace
