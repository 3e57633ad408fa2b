// The main window over a real database: which register functions an operator sees by the
// right codes of system 512, the right checked again when a function is fired, and the
// end of the program when the start-up failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "PROGMAIN/MenuActions.h"
#include "PROGMAIN/Platform.h"
#include "PROGMAIN/TMenuForm.h"
#include "PROGMAIN/TPARAMS.h"
#include "TestDatabase.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "manager/user/AccountChecks.h"
#include "ui/Action.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Menu.h"
#include "ui/ModalHook.h"

namespace fs = std::filesystem;

namespace {

struct MainWindow : ::testing::Test {
    MainWindow()
    {
        buildSchema(db);
        mng::Manager& m = mng::Manager::getInstance();
        m.init(mng::SysID(512), 1, (fs::path(db.folder()) / "errors_log.xml").string());
        mng::installUserServices();
        connectManagerToTestLink(m, db);
    }
    ~MainWindow() override
    {
        fs::remove(settings);
        menu::clear();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
    }
    // A new operator with the rights (system, code) logged in through the login dialog.
    void loginWith(const std::vector<std::pair<int, std::string>>& rights)
    {
        const std::string name = "OPER" + std::to_string(++lastId);
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (" + std::to_string(100 + lastId) +
                ", '" + name + "', 'haslo', 'A')");
        for (const auto& [system, code] : rights)
            db.exec("insert into OP_OPFUN values (" + std::to_string(100 + lastId) + ", " + std::to_string(system) +
                    ", '" + code + "')");
        hook.Answer([name](ui::Form& f) {
            f.Find<ui::ComboBox>("cbOperator")->SetCaption(name);
            f.Find<ui::Edit>("edPassw")->SetCaption("haslo");
            f.Find<ui::Button>("bbLogin")->Click();
        });
        ASSERT_TRUE(mng::Manager::getInstance().login());
    }
    void queueSetting(const char* value)
    {
        std::ofstream(settings) << "[PLIKI]\r\nZapisDoKolejki=" << value << "\r\n";
    }

    TestDatabase db;
    const fs::path settings = fs::path(core::programFolder()) / "VELMORA.INI";
    int lastId = 0;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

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
    f.OnActivate(&f);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Aplikacja zostanie zamknięta");
    EXPECT_EQ(hook.Shown()[0].caption, "Rejestr Velmora");
    EXPECT_TRUE(ui::Application::instance().Terminated());
    f.OnActivate(&f);  // a later activation shows nothing more
    EXPECT_EQ(hook.Shown().size(), 1u);
}
