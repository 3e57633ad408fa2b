// The main window over a real database: which register functions an operator sees by the
// right codes of system 512, the right checked again when a function is fired, and the
// end of the program when the start-up failed.
#include <gtest/gtest.h>

#include <string>

#include "LocalHttpServer.h"
#include "ProgramDb.h"
#include "PROGMAIN/MenuActions.h"
#include "PROGMAIN/Platform.h"
#include "PROGMAIN/TMenuForm.h"
#include "manager/Manager.h"
#include "net/Pinger.h"
#include "rss/RSSCtrl.h"
#include "rss/T_NewsFRA.h"
#include "utils/kyutils/TMyIni.h"
#include "ui/Action.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "printing/text/TSetupTXT.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"

namespace {

using MainWindow = ProgramDb;

std::string visibleActions(const TMenuForm& f)
{
    std::string s;
    for (ui::Action* a : {f.acRejestruj, f.asDaneZKasy, f.acSlownikOplaty, f.acWykaz, f.acRejRozliczenia,
                          f.acWykazKontrahentow, f.acStatystyki, f.acKopiaBazy})
        if (a->Visible())
            s += (s.empty() ? "" : " ") + a->Name();
    return s;
}

const char* const kLedgerActions[] = {
    "acKsgKsieguj",   "acKsgUpomnienia",    "acKsgTytuly",     "acKsgNoweKonto", "acKsgEdycjaKonta", "acKsgWlasciciele",
    "acKsgKontaKsg",  "acKsgHipoteki",      "acKsgKarta",      "acKsgKontaSystemow", "acKsgKalkulator", "acKsgStopy",
    "acKsgZobowiazania", "acKsgOkres",      "acKsgPrzelewy",   "acKsgDekretacja", "acKsgKontrahenci", "acKsgPlanKont",
};

std::string visibleLedgerActions(TMenuForm& f)
{
    std::string s;
    for (const char* name : kLedgerActions)
        if (f.Find<ui::Action>(name)->Visible())
            s += (s.empty() ? "" : " ") + std::string(name);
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
        {{{512, "VMKOP"}}, "TAK", "acKopiaBazy", false, false},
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

// "Konfiguracja" > "Ustawienia drukarki tekstowej": the text printer's own setup (port or
// print file) on the process-wide settings, not the system printer's dialog.
TEST_F(MainWindow, TheTextPrintersSetupOpensFromTheConfigurationMenu)
{
    TMenuForm f;
    std::string caption;
    int height = 0;
    bool winPrinter = true;
    hook.Answer([&](ui::Form& okno) {
        caption = okno.Caption();
        if (auto* s = dynamic_cast<prn::TSetupTXT*>(&okno)) {
            height = s->Height();
            winPrinter = s->gbWinPrinter->Visible();
        }
        okno.SetModalResult(ui::mrCancel);
    });
    f.Find<ui::MenuItem>("UstawieniaDrukarkiTekstowej1")->Click();
    EXPECT_EQ(caption, "Ustawienia drukarki tekstowej");
    EXPECT_EQ(height, 366);   // the short form: the LPT group alone
    EXPECT_FALSE(winPrinter);
}

// The ledger's menu: an action the program registered (the full edition) shown to a holder
// of its right code in its own system, the submenus and the menu only with something in
// them; nothing of it where no function is registered (the reduced edition).
TEST_F(MainWindow, TheLedgerShowsEachRegisteredFunctionToAHolderOfItsRightCode)
{
    TMenuForm f;
    loginWith({{8, "OBKSG"}, {8, "OBUPT"}, {512, "OBADM"}, {27, "PRZDO"}, {128, "TLTL"}, {128, "TLKHE"}});
    f.applyRights();
    EXPECT_EQ(visibleLedgerActions(f), "");
    EXPECT_FALSE(f.Ksiegowosc1->Visible());

    std::vector<std::string> runs;
    for (const char* name : kLedgerActions)
        menu::set(name, [&runs, name] { runs.push_back(name); });
    struct Case {
        std::vector<std::pair<int, std::string>> rights;
        std::string actions;
        bool accounts, budget;
    };
    const Case cases[] = {
        {{}, "", false, false},
        {{{512, "OBKSG"}, {8, "PRZDO"}, {512, "TLTL"}, {8, "OBADM"}}, "", false, false},  // codes of other systems
        {{{8, "OBKSG"}},
         "acKsgKsieguj acKsgNoweKonto acKsgEdycjaKonta acKsgWlasciciele acKsgKontaKsg acKsgHipoteki acKsgKarta "
         "acKsgKontaSystemow acKsgKalkulator",
         true, false},
        {{{8, "OBUPT"}}, "acKsgUpomnienia acKsgTytuly", false, false},
        {{{512, "OBADM"}}, "acKsgStopy acKsgZobowiazania acKsgOkres", false, false},
        {{{27, "PRZDO"}}, "acKsgPrzelewy", false, false},
        {{{128, "TLTL"}}, "acKsgDekretacja acKsgPlanKont", false, true},
        {{{128, "TLKHE"}}, "acKsgKontrahenci", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        loginWith(c.rights);
        f.applyRights();
        EXPECT_EQ(visibleLedgerActions(f), c.actions);
        EXPECT_EQ(f.Ksiegowosc1->Visible(), !c.actions.empty());
        EXPECT_EQ(f.KsgKonta1->Visible(), c.accounts);
        EXPECT_EQ(f.KsgBudzet1->Visible(), c.budget);
    }

    // F6 and the tool button open the posting window; without the right nothing runs.
    hook.AnswerResult(ui::mrOk);
    f.Find<ui::Action>("acKsgKsieguj")->Execute();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(hook.Shown().back().text, "Operator nie posiada uprawnień do tej funkcji.");
    loginWith({{8, "OBKSG"}, {27, "PRZDO"}});
    f.applyRights();
    EXPECT_EQ(f.Find<ui::Action>("acKsgKsieguj")->GetShortCut(), ui::TextToShortCut("F6"));
    f.Find<ui::SpeedButton>("tbKsgKsieguj")->Click();
    f.Find<ui::Action>("acKsgPrzelewy")->Execute();
    EXPECT_EQ(runs, (std::vector<std::string>{"acKsgKsieguj", "acKsgPrzelewy"}));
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

// The news frame the main window builds into its client panel at activation, docked at the
// right edge beside the picture; rendered for a person to look at.
TEST_F(MainWindow, ShowsTheNewsAtTheRightEdgeOfItsClientPanel)
{
    struct AlwaysAnswers : net::Pinger {
        bool isReachable(const std::string&) override { return true; }
    } pinger;
    net::PingerOverride usePinger(pinger);
    testsupport::LocalHttpServer server;
    server.reply("/pob/news/0.xml",
                 testsupport::ScriptedReply::text(
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><News>"
                     "<Topic><Date>2026-03-14 09:30:00</Date><Title>Nowa wersja programu Velmora</Title>"
                     "<Link>http://velmora.pl/</Link><Description>Wydruk dziennika opłat jest szybszy, a lista "
                     "opłat otwiera się na najnowszym dniu.</Description></Topic>"
                     "<Topic><Date>2026-03-01 08:00:00</Date><Title>Zmiana stawek opłaty skarbowej</Title>"
                     "<Description>Od 1 kwietnia obowiązują nowe stawki.\nZaktualizuj słownik rodzajów "
                     "opłat.</Description></Topic></News>"));
    server.reply("/pob/news/512.xml", testsupport::ScriptedReply::text("<News/>"));
    const std::string ini = kyutils::TMyIni::programIniName();
    kyutils::TMyIni().writeString("RSS", "SERWER", "127.0.0.1:" + std::to_string(server.port()));

    TMenuForm f;  // not shown: its activation would end a program that did not start
    rss::T_NewsFRA* news = rss::RSSCtrl::getInstance().buildNewsFrame(f.Panel1, nullptr);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->Parent(), static_cast<ui::Control*>(f.Panel1));
    EXPECT_EQ(news->Left() + news->Width(), f.Panel1->ClientWidth());
    EXPECT_EQ(news->shownTopics().size(), 2u);
    EXPECT_LE(f.Panel2->Left() + f.Panel2->Width(), news->Left());
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    const std::filesystem::path png = std::filesystem::path(tmp ? tmp : "/tmp") / "TMenuForm_news.png";
    EXPECT_TRUE(f.RenderToPng(png.string()));
    std::filesystem::remove(ini);
}
