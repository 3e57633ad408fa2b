// The crawler of an edition of Velmora (built once per edition): the program started through
// its own start-up (velmora::runProgram) on a throwaway installation (the database made
// through "Nowa baza danych", the administrator logged in through the login dialog, with
// real keys), seeded, and every entry of the main window's menu opened and its windows
// walked. VELMORA_CRAWL_WINDOW=<text> walks fully only the windows whose road or caption
// holds the text (e.g. "Ustawienia programu").
#include "Crawler.h"
#include "Installation.h"

#include "PROGMAIN/TMenuForm.h"
#include "Program.h"
#include "core/Process.h"
#include "ui/PrintPage.h"
#include "ui/detail/ControlImpl.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

#ifdef VELMORA_REDUCED
constexpr const char* kProgram = "velmora_reduced";
#else
constexpr const char* kProgram = "velmora";
#endif
constexpr const char* kPassword = "Start2026";

// Types into the named edit of a window with the keys, as a person does after clicking it.
void typeInto(QWidget* window, const char* name, const char* text)
{
    if (auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name))) {
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
}

// The start's own dialogs: the new database's password twice and Return, the login's
// password and Return; the splash and the progress of the creation are left alone.
bool answerStartup(QWidget* w)
{
    const QString name = w->objectName();
    if (name == QLatin1String("fmNowaBaza")) {
        typeInto(w, "edPassword", kPassword);
        typeInto(w, "edRetype", kPassword);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
        crawler::Crawler::settle();
        if (crawler::Crawler::isOpen(w))
            crawler::Crawler::instance().finding("start / \"Nowa baza danych\"", "Return does not press \"Utwórz\"");
        if (crawler::Crawler::isOpen(w))
            if (auto* b = w->findChild<QWidget*>(QStringLiteral("bbOK")))
                QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    if (name == QLatin1String("fmLoginUser")) {
        typeInto(w, "edPassw", kPassword);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
        return true;
    }
    if (!w->isModal() && QApplication::activeModalWidget() != w) {
        crawler::Crawler::instance().ignore(w);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("FIREBIRD", VELMORA_FIREBIRD_ROOT, 0);
    ::setenv("VELMORA_SCRIPTS", VELMORA_SOURCE_ROOT "/db/SPT", 1);
    crawler::Installation inst(kProgram);
    ::setenv("XDG_CONFIG_HOME", (inst.folder + "/config").c_str(), 1);
    std::filesystem::current_path(inst.folder);
    for (const char* t : {"OPLATA.RTF", "ZWROT.RTF"})
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_ROOT "/resources/") + t, inst.folder + "/" + t);

    crawler::Crawler crawl;
    if (const char* only = std::getenv("VELMORA_CRAWL_WINDOW"))
        crawl.only = only;
    // Programs the windows would start (help, remote help, the spreadsheet) are only recorded.
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride noPrograms(runner);
    crawl.answerStartup = answerStartup;
    // The copy window's work runs on the program's own database: a restore adds the copy's
    // rows to it, the check detaches it.
    crawl.unsafe = {{"Tworzenie kopii bazy danych", "", "works on the program's database"}};
#ifndef VELMORA_REDUCED
    // The posting window opens on account-number entry: the seeded account typed, Return.
    crawl.prepare["FKsieguj"] = {"account 1002 typed and Return", [](QWidget* w) {
                                     auto* f = w->findChild<QLineEdit*>(QStringLiteral("edIdent"));
                                     if (!f)
                                         return;
                                     QTest::mouseClick(f, Qt::LeftButton);
                                     QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
                                     QTest::keyClicks(f, QStringLiteral("1002"));
                                     QTest::keyClick(f, Qt::Key_Return);
                                 }};
#endif

    // The program as its main starts it, on the installation's configuration.
    velmora::ProgramHooks hooks;
    hooks.args = std::vector<std::string>{inst.folder + "/velmora.xml"};
    hooks.applicationReady = [&] {
        inst.writeSettings();
        // Printers write to a file.
        ui::SetPrintToFile(inst.folder + "/wydruk.pdf");
        crawl.install();
    };
    bool started = false;
    hooks.started = [&](bool platformStarted) {
        if (!platformStarted)
            return false;
#ifndef VELMORA_REDUCED
        inst.seed(true);
#else
        inst.seed(false);
#endif
        crawl.answerStartup = nullptr;
        started = true;
        return true;
    };
    hooks.mainWindow = [&](TMenuForm& mainForm) {
        // The main window is walked through its menu only.
        crawl.ignore(ui::detail::widgetOf(&mainForm));
        QTimer::singleShot(200, qApp, [&] {
            QWidget* main = ui::detail::widgetOf(&mainForm);
            crawl.settle();
            crawl.walkMenus(main, "Rejestr Velmora",
                            {{"Koniec", "ends the program"}});
            mainForm.Close();
        });
    };
    const int result = velmora::runProgram(argc, argv, hooks);
    if (!started) {
        std::fprintf(stderr, "the program did not start\n");
        return 2;
    }
    std::printf("%zu program(s) the windows would have started:\n", runner.calls.size());
    for (const auto& c : runner.calls)
        std::printf("  %s %s\n", c.kind.c_str(), c.program.c_str());
    const int rc = crawl.report();
    return rc ? rc : result;
}
