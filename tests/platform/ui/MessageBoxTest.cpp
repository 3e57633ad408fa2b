#include "TestHook.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/MessageBox.h"
#include "ui/UserInput.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ui;

namespace {
struct Case {
    int style;
    std::vector<std::pair<std::string, std::string>> buttons;  // name, caption
    std::string focused;
    int escResult;  // 0: Esc does not close
};
}  // namespace

TEST(MessageBox, ButtonsCaptionsDefaultsAndEsc)
{
    const std::vector<Case> cases = {
        {MB_OK, {{"btOk", "OK"}}, "btOk", IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {{"btOk", "OK"}, {"btCancel", "Anuluj"}}, "btCancel", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {{"btYes", "Tak"}, {"btNo", "Nie"}}, "btYes", 0},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {{"btYes", "Tak"}, {"btNo", "Nie"}}, "btNo", 0},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {{"btYes", "Tak"}, {"btNo", "Nie"}, {"btCancel", "Anuluj"}}, "btCancel", IDCANCEL},
        {MB_ABORTRETRYIGNORE, {{"btAbort", "Przerwij"}, {"btRetry", "Ponów"}, {"btIgnore", "Ignoruj"}}, "btAbort", 0},
        {MB_RETRYCANCEL, {{"btRetry", "Ponów"}, {"btCancel", "Anuluj"}}, "btRetry", IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        TestHook hook;
        hook.Answer([&](Form& f) {
            for (const auto& [name, caption] : c.buttons)
            {
                auto* b = f.Find<Button>(name);
                ASSERT_NE(b, nullptr) << name;
                EXPECT_EQ(b->Caption(), caption);
            }
            ASSERT_NE(f.ActiveControl(), nullptr);
            EXPECT_EQ(f.ActiveControl()->Name(), c.focused);
            SendKey(f, VK_ESCAPE);
            if (c.escResult == 0)
            {
                Application::instance().ProcessMessages();
                EXPECT_TRUE(f.IsVisibleWindow());
                f.Find<Button>(c.buttons.back().first)->Click();
            }
        });
        const int r = MessageBox("Czy usunąć zapis?", "POTWIERDZENIE", c.style);
        if (c.escResult)
        {
            EXPECT_EQ(r, c.escResult);
        }
        ASSERT_EQ(hook.Shown().size(), 1u);
        EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");
        EXPECT_EQ(hook.Shown()[0].caption, "POTWIERDZENIE");
        EXPECT_EQ(hook.Shown()[0].text, "Czy usunąć zapis?");
        EXPECT_EQ(hook.Shown()[0].style, c.style);
    }
}

TEST(MessageBox, EnterChoosesTheFocusedButtonAndAnswersRecordResults)
{
    TestHook hook;
    hook.Answer([](Form& f) { SendKey(f, VK_RETURN); });
    EXPECT_EQ(MessageBox("Usunąć?", "", MB_YESNO | MB_DEFBUTTON2), IDNO);
    hook.AnswerResult(IDYES);
    EXPECT_EQ(MessageBox("Usunąć?", "", MB_YESNO), IDYES);
    EXPECT_EQ(hook.Shown()[0].caption, "");  // an empty caption is kept
    EXPECT_EQ(hook.Shown()[1].result, IDYES);
}

TEST(MessageBox, RendersTextIconAndPolishButtons)
{
    const char* base = std::getenv("VELMORA_TEST_TMP");
    const std::string dir = std::string(base ? base : "/tmp") + "/platform_ui";
    std::filesystem::create_directories(dir);
    TestHook hook;
    hook.Answer([&](Form& f) {
        EXPECT_TRUE(f.RenderToPng(dir + "/message-box.png"));
        f.Find<Button>("btNo")->Click();
    });
    EXPECT_EQ(MessageBox("Czy wydrukować potwierdzenie opłaty?\nKwota: 1 234,50 zł", "Pytanie",
                         MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
}
