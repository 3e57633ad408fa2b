// The register's main-window functions as an edition composes them (compiled once per
// edition): each entry of the main window's menu, chosen from its menu, opens its window
// (the first one shown is recorded and cancelled) or answers with its message.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "MenuHandlers.h"
#include "NOMARIS/PlatformNM.h"
#include "ProgramDb.h"
#include "PROGMAIN/TMenuForm.h"
#include "core/Process.h"
#include "ui/detail/ControlImpl.h"

namespace {

#ifdef VELMORA_REDUCED
constexpr bool kReduced = true;
#else
constexpr bool kReduced = false;
#endif

QAction* entry(QMenuBar* bar, const std::vector<std::string>& road)
{
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (const std::string& step : road) {
        found = nullptr;
        for (QAction* a : actions)
            if (a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).toStdString() == step)
                found = a;
        if (!found)
            return nullptr;
        if (found->menu())
            actions = found->menu()->actions();
    }
    return found;
}

struct MenuFunctions : ProgramDb {
    MenuFunctions()
    {
        db.exec("insert into VM_SLOW (ID_OPLATY, NAZ_OPLATY, KWOTA, ROZLICZ, WEKSEL) values (1, 'Pełnomocnictwo', 17, 0, 0)");
        velmora::registerMenuHandlers();
    }
};

}  // namespace

TEST_F(MenuFunctions, EachEntryOfTheMainMenuOpensItsWindow)
{
    loginWith({{512, "VMREJ"}, {512, "VMSLW"}, {512, "VMZST"}, {512, "VMKOP"}, {9999, "$NMIF"}, {9999, "$NMAD"},
               {9999, "$NMOS"}});
    queueSetting("TAK");
    // The entity register, as the platform starts it after the login.
    nms::init(true, kReduced);
    struct Register {
        ~Register() { nms::close(); }
    } closeRegister;
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride noPrograms(runner);
    TMenuForm f;
    f.applyRights();
    QMenuBar* bar = ui::detail::widgetOf(&f)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    struct Case {
        std::vector<std::string> road;
        const char* caption;  // of the first window shown, "? text" of a message
    };
    const Case cases[] = {
        {{"Konfiguracja", "Słownik rodzajów Velmora"}, "Słownik rodzajów Velmora"},
        {{"Konfiguracja", "Ustawienia programu"}, "Ustawienia programu"},
        {{"Konfiguracja", "Ustawienia drukarki"}, "Ustawienia drukarki"},
        {{"Konfiguracja", "Informacje o bazie danych"}, "Informacje o bazie danych"},
        {{"Konfiguracja", "Tworzenie kopii bazy danych"}, "Tworzenie kopii bazy danych"},
        {{"Konfiguracja", "Zmiana pracującego operatora"}, "Logowanie do systemu"},
        {{"Konfiguracja", "Zmiana hasła pracującego operatora"}, "Zmiana hasła zalogowanego użytkownika"},
        {{"Rejestr opłaty", "Rejestrowanie nowej opłaty"}, "Rejestrowanie nowej opłaty"},
        {{"Rejestr opłaty", "Pobieranie danych z TORV"}, "? Nie znaleziono kolejki z TORV:"},
        {{"Rejestr opłaty", "Wykaz Velmora"}, "Wykaz Velmora"},
        {{"Rejestr opłaty", "Przeglądanie opłat"}, "Przeglądanie Velmora"},
        {{"Rejestr opłaty", "Wykaz stałych płatników"},
         kReduced ? "Modyfikowanie zawartości Nomaris" : "Wykaz stałych płatników Velmora"},
        {{"Rejestr opłaty", "Tworzenie wzorców wydruków"}, "Nowy dokument"},
        {{"Zestawienia", "Rejestr rozliczenia"}, "Wykaz rozliczenia Velmora"},
        {{"Zestawienia", "Zbiorcze zestawienie wpływów"}, "Zbiorcze zestawienie wpływów"},
        {{"Zestawienia", "Generator SQR"}, "Generator SQR"},
        {{"Pomoc", "Spis treści"}, "? Plik pomocy programu nie został zainstalowany."},
        {{"Pomoc", "Indeks pomocy"}, "? Plik pomocy programu nie został zainstalowany."},
        {{"Pomoc", "Pomoc zdalna"}, "? Błąd podczas próby wywołania zdalnej pomocy."},
        {{"Pomoc", "Dziennik zdarzeń"}, " Dziennik zdarzeń (Velmora)"},
        {{"Pomoc", "O programie"}, "O programie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road.back());
        QAction* a = entry(bar, c.road);
        if (!a || !a->isVisible() || !a->isEnabled()) {
            ADD_FAILURE() << "no entry " << c.road.back() << " to choose";
            continue;
        }
        std::vector<std::string> shown;
        ui::ModalHook h([&shown](const std::string& m) { shown.push_back("! " + m); });
        for (int i = 0; i < 4; ++i)
            h.Answer([&shown, &h](ui::Form& w) {
                shown.push_back(w.Name() == "MessageDlg" ? "? " + h.Shown().back().text : w.Caption());
                w.SetModalResult(ui::mrCancel);
            });
        for (int i = 0; i < 4; ++i)
            h.AnswerPath("");
        runner.calls.clear();
        a->trigger();
        // Captions and messages go on with what the window adds (a count, a file name).
        EXPECT_EQ(shown.empty() ? "" : shown.front().substr(0, std::string(c.caption).size()), c.caption)
            << c.road.back();
    }
}
