/*
 * Drives the shared Manager through its error paths with scripted dialog answers: two handled
 * errors, one given to the application's exception handler, an abort that shows nothing, and a
 * failed change-log write. One TestHook collects the showings, so the counts and the index 3 near
 * the end depend on the order of the steps before them.
 */
#include "FormatkiTestSupport.h"

#include <fstream>

#include "data/DataSet.h"
#include "manager/Manager.h"
#include "manager/logExt/LogItem.h"
#include "manager/logExt/LogWriter.h"
#include "ui/Application.h"
#include "manager/formatki/DialogContext.h"
#include "ui/Button.h"
#include "ui/Label.h"

using namespace mng;

// A program that uses the framework's dialogs shows every handled error in the error
// dialog after logging it.
TEST(ManagerDialogs, HandledErrorsAreLoggedAndShownInTheErrorDialog)
{
    const std::filesystem::path log = testFolder("manager") / "errors_log.xml";
    Manager& m = Manager::getInstance();
    m.useFrameworkDialogs();
    m.init(512, 1, log.string());

    // The answers are queued before the errors are raised, because a modal dialog is answered
    // while handleException is still running.
    TestHook hook;
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Name(), "fmError");
        EXPECT_EQ(f.Find<ui::Label>("laTitle")->Caption(), "Błąd zapisu");
        EXPECT_EQ(f.Find<ui::Label>("laDetails")->Caption(), "Nie można zapisać opłaty");
        f.Find<ui::Button>("bbWrite")->Click();
    });
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Find<ui::Label>("laTitle")->Caption(), "Błąd podczas logowania");
        f.Find<ui::Button>("bbWrite")->Click();
    });
    try
    {
        throw VKEDefault("Błąd zapisu", "Nie można zapisać opłaty", "PROGMAIN\\NowaVm", "NowaVmCtrl::save", 88);
    }
    catch (...)
    {
        m.handleException(true);
    }
    try
    {
        throw std::runtime_error("brak sieci");
    }
    catch (...)
    {
        m.handleExceptionMsg("Błąd podczas logowania");
    }
    // An error that leaves an event handler reaches the application's handler.
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Find<ui::Label>("laTitle")->Caption(), "Błąd w obsłudze zdarzenia");
        f.Find<ui::Button>("bbWrite")->Click();
    });
    ui::Application::instance().HandleException(
        nullptr, std::make_exception_ptr(VKEDefault("Błąd w obsłudze zdarzenia", "", "x", "y", 1)));
    // EAbort has no queued answer and must stay silent, so the count below is two handled errors
    // plus the one from the event handler.
    ui::Application::instance().HandleException(nullptr, std::make_exception_ptr(data::EAbort()));
    EXPECT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(DialogContext::current().systemID(), SysID(512));

    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("func=\"NowaVmCtrl::save\""), std::string::npos);
    EXPECT_NE(text.find("brak sieci"), std::string::npos);

    // A change-log write that fails (here: no connection) is told in the information style.
    hook.AnswerResult(ui::mrOk);
    LogWriter().write(LogItem(SysID(512), 1, 3, "bez połączenia"));
    ASSERT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(hook.Shown()[3].caption, "Uwaga");
    EXPECT_EQ(hook.Shown()[3].text, "Zapisanie do bazy Dziennika Zdarzeń nie powiodło się");
    // The mask drops the button and focus bits and keeps the icon bits; 0x40 is the icon that
    // showInfo uses.
    EXPECT_EQ(hook.Shown()[3].style & 0xF0, 0x40);
    // Manager, application and context outlive this test, so what it installed is taken out again
    // for the tests that follow.
    m.done();
    m.setErrorDialog({});
    ui::Application::instance().OnException = nullptr;
    DialogContext::install(nullptr);
}
