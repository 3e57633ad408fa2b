// The crawler of Trandor: the program started through its own start-up (trandor::runProgram) in
// a throwaway folder holding its configuration ("test.xml": a seeded Velmora database as the
// source, an empty KMT database as the target) and its script, and its window walked with
// real events: the transfer buttons pressed (on throwaway databases), then Escape.
#include "Crawler.h"
#include "Installation.h"

#include "KmtTarget.h"
#include "Program.h"
#include "manager/db/DatabaseCreator.h"
#include "transfer/T_MainFRM.h"
#include "ui/PrintPage.h"
#include "ui/detail/ControlImpl.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("FIREBIRD", VELMORA_FIREBIRD_ROOT, 0);
    crawler::Installation inst("trandor");
    ::setenv("XDG_CONFIG_HOME", (inst.folder + "/config").c_str(), 1);
    const std::string scripts = VELMORA_SOURCE_ROOT "/db/SPT";
    const std::string target = inst.folder + "/kmt.fdb";
    mng::DatabaseCreator::create(inst.database, scripts, "Start2026");
    inst.seed(false);
    trandor::createEmptyTarget(target, scripts, "Start2026");
    std::string config = readFile(VELMORA_SOURCE_ROOT "/resources/test.xml");
    replaceAll(config, "/var/lib/velmora/velmora.fdb", inst.database);
    replaceAll(config, "/var/lib/velmora/kmt.fdb", target);
    std::ofstream(inst.folder + "/test.xml", std::ios::binary) << config;
    fs::copy_file(VELMORA_SOURCE_ROOT "/resources/100520.spt", inst.folder + "/100520.spt");
    fs::current_path(inst.folder);

    crawler::Crawler crawl;
    if (const char* only = std::getenv("VELMORA_CRAWL_WINDOW"))
        crawl.only = only;

    // The program as its main starts it.
    trandor::ProgramHooks hooks;
    hooks.applicationReady = [&] {
        // Printers write to a file.
        ui::SetPrintToFile(inst.folder + "/wydruk.pdf");
        crawl.install();
    };
    hooks.mainWindow = [&](T_MainFRM& mainForm) {
        // The main window is walked from the timer below, not as a window that appeared.
        crawl.ignore(ui::detail::widgetOf(&mainForm));
        QTimer::singleShot(200, qApp, [&] {
            QWidget* main = ui::detail::widgetOf(&mainForm);
            crawl.openFrom("Trandor", [&] { crawl.walk(main, "Trandor", true); });
            if (main->isVisible())
                mainForm.Close();
        });
    };
    const int result = trandor::runProgram(argc, argv, hooks);
    const int rc = crawl.report();
    return rc ? rc : result;
}
