// The crawler of Trandor: the program composed as apps/trandor/main.cpp composes it, started in
// a throwaway folder holding its configuration ("test.xml": a seeded Velmora database as the
// source, an empty KMT database as the target) and its script, and its window walked with
// real events: the transfer buttons pressed (on throwaway databases), then Escape.
#include "Crawler.h"
#include "Installation.h"

#include "NOMARIS/ManagerSMS.h"
#include "core/TerminationSignals.h"
#include "manager/Manager.h"
#include "manager/db/DatabaseCreator.h"
#include "manager/db/User.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "transfer/T_MainFRM.h"
#include "ui/Application.h"
#include "ui/PrintPage.h"
#include "ui/detail/ControlImpl.h"
#include "xml/XMLElement.h"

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

// An empty target: the fee tables cleared, as kmt_create leaves them.
void emptyFeeTables(const std::string& path)
{
    sql::ConnectParams p;
    p.database = path;
    p.user = "SYSDBA";
    sql::Database db;
    db.attach(p);
    sql::Transaction tx(db);
    tx.start();
    for (const char* table : {"VM_REJESTR", "VM_ROZL", "VM_SLOW"}) {
        sql::Statement s(db, tx);
        s.prepare(std::string("delete from ") + table);
        s.execute();
    }
    tx.commit();
    db.detach();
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
    mng::DatabaseCreator::create(target, scripts, "Start2026");
    emptyFeeTables(target);
    std::string config = readFile(VELMORA_SOURCE_ROOT "/resources/test.xml");
    replaceAll(config, "/var/lib/velmora/velmora.fdb", inst.database);
    replaceAll(config, "/var/lib/velmora/kmt.fdb", target);
    std::ofstream(inst.folder + "/test.xml", std::ios::binary) << config;
    fs::copy_file(VELMORA_SOURCE_ROOT "/resources/100520.spt", inst.folder + "/100520.spt");
    fs::current_path(inst.folder);

    core::blockTerminationSignals();
    ui::Application::Initialize(argc, argv);
    ui::Application& app = ui::Application::instance();
    xmlLib::XMLElement::setTransferToolWriter(true);
    mng::User::setReadSid(true);
    nms::ManagerSMS::setEnabled(true);
    mng::Manager::endOnTerminationSignals();

    crawler::Crawler crawl;
    if (const char* only = std::getenv("VELMORA_CRAWL_WINDOW"))
        crawl.only = only;
    // Printers write to a file.
    ui::SetPrintToFile(inst.folder + "/wydruk.pdf");
    crawl.known = crawler::knownFindings();
    crawl.install();
    int result = 0;
    {
        T_MainFRM mainForm(nullptr);
        app.SetMainForm(&mainForm);
        // The main window is walked from the timer below, not as a window that appeared.
        crawl.ignore(ui::detail::widgetOf(&mainForm));
        QTimer::singleShot(200, qApp, [&] {
            QWidget* main = ui::detail::widgetOf(&mainForm);
            crawl.openFrom("Trandor", [&] { crawl.walk(main, "Trandor", true); });
            if (main->isVisible())
                mainForm.Close();
        });
        result = app.Run();
    }
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised())
        m.done();
    const int rc = crawl.report();
    return rc ? rc : result;
}
