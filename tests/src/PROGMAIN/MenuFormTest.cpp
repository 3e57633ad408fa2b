// The main window over a real database: which register functions an operator sees by the
// right codes of system 512, the right checked again when a function is fired, and the
// end of the program when the start-up failed.
#include <gtest/gtest.h>

#include <string>

#include "ProgramDb.h"
#include "PROGMAIN/MenuActions.h"
#include "PROGMAIN/Platform.h"
#include "PROGMAIN/TMenuForm.h"
#include "manager/Manager.h"
#include "ui/Action.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/ModalHook.h"

namespace {

using MainWindow = ProgramDb;

std::string visibleActions(const TMenuForm& f)
{
    std::string s;
    for (ui::Action* a : {f.acRejestruj, f.asDaneZKasy, f.acSlownikOplaty, f.acWykaz, f.acRejRozliczenia,
                          f.acWykazKontrahentow, f.acStatystyki})
        if (a->Visible())
            s += (s.empty() ? "" : " ") + a->Name();
    return s;
}

}  // namespace

TEST_F(MainWindow, EachOperatorSeesTheFunctionsOfHisRightCodes)
{
    struct Case {
        std::vector<std::pair<int, std::string>> rights;
        const char* queue;  // ZapisDoKolejki
        std::string actions;
        bool queueItem, queueButton;
    };
    const Case cases[] = {
        {{}, "TAK", "", false, false},
        {{{8, "VMREJ"}, {512, "ADM"}}, "TAK", "", false, false},  // another system's code, the admin code
        {{{512, "VMREJ"}}, "NIE", "acRejestruj asDaneZKasy", false, true},
        {{{512, "VMREJ"}}, "TAK", "acRejestruj asDaneZKasy", true, true},
        {{{512, "VMSLW"}}, "TAK", "acSlownikOplaty", false, false},
        {{{512, "VMZST"}}, "TAK", "acWykaz acRejRozliczenia acWykazKontrahentow acStatystyki", false, false},
    };
    TMenuForm f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions + " / ZapisDoKolejki=" + c.queue);
        queueSetting(c.queue);
        loginWith(c.rights);
        f.applyRights();
        EXPECT_EQ(visibleActions(f), c.actions);
        EXPECT_EQ(f.miDaneZKasy->Visible(), c.queueItem);
        EXPECT_EQ(f.tbWczytajZKasy->Visible(), c.queueItem);
        EXPECT_EQ(f.ToolButton12->Visible(), c.queueButton);
        // The functions that need no right stay.
        for (const char* item : {"Ustawieniaprogramu1", "Ustawieniadrukarki1", "Zmianapracujcegooperatora1",
                                 "Przegldanieopat1", "miGeneratorSQR", "miPomoczdalna", "ActivityLog", "OProgramie"})
            EXPECT_TRUE(f.Find<ui::MenuItem>(item)->Visible()) << item;
    }
}

TEST_F(MainWindow, AFunctionFiredWithoutItsRightDoesNotRun)
{
    int runs = 0;
    menu::set("acRejestruj", [&] { ++runs; });
    TMenuForm f;
    loginWith({{512, "VMZST"}});
    f.applyRights();
    ASSERT_FALSE(f.acRejestruj->Visible());
    hook.AnswerResult(ui::mrOk);
    f.acRejestruj->Execute();
    EXPECT_EQ(runs, 0);
    ASSERT_FALSE(hook.Shown().empty());
    EXPECT_EQ(hook.Shown().back().text, "Operator nie posiada uprawnień do tej funkcji.");

    loginWith({{512, "VMREJ"}});
    f.applyRights();
    f.acRejestruj->Execute();
    EXPECT_EQ(runs, 1);
}

TEST_F(MainWindow, AFailedStartUpEndsTheProgramAtTheFirstActivation)
{
    ASSERT_FALSE(Platform::getInstance().isInitialised());
    TMenuForm f;
    hook.AnswerResult(ui::mrOk);
    f.Show();
    if (hook.Shown().empty())
        f.OnActivate(&f);  // where showing does not activate
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Aplikacja zostanie zamknięta");
    EXPECT_EQ(hook.Shown()[0].caption, "Rejestr Velmora");
    EXPECT_FALSE(f.IsVisibleWindow()) << "the main window closed";
    EXPECT_EQ(visibleActions(f), "") << "no register function was offered meanwhile";
    EXPECT_FALSE(f.ToolButton12->Visible());
    f.OnActivate(&f);  // a later activation shows nothing more
    EXPECT_EQ(hook.Shown().size(), 1u);
}
