// Attaches to the database it is given, inserts a row without committing, shows a window
// (modally or as the main form) and says "ready"; after the window's loop ends it says
// whether the database is still attached.
#include <cstdio>
#include <exception>
#include <string>

#include "core/TerminationSignals.h"
#include "manager/Manager.h"
#include "sql/Database.h"
#include "sql/Transaction.h"
#include "ui/Application.h"
#include "ui/Form.h"

int main(int argc, char** argv)
{
    // Before any thread exists, so that every thread inherits the block.
    core::blockTerminationSignals();
    if (argc != 3)
        return 2;
    ui::Application::Initialize(argc, argv);
    mng::Manager::endOnTerminationSignals();
    try
    {
        sql::ConnectParams p;
        p.database = argv[1];
        p.user = "SYSDBA";
        p.charset = "WIN1250";
        sql::Database db;
        db.attach(p);
        sql::Transaction tx(db);
        tx.start();
        db.executeImmediate("insert into T (I) values (1)", &tx);

        ui::Form form(nullptr);
        form.SetCaption("Okno");
        form.OnShow = [](ui::Component*) {
            std::printf("ready\n");
            std::fflush(stdout);
        };
        int result = 0;
        if (std::string(argv[2]) == "modal")
        {
            result = form.ShowModal();
            // As after a program's start-up dialogs: the loop that follows ends at once.
            ui::Application::instance().Run();
        }
        else
        {
            ui::Application::instance().SetMainForm(&form);
            result = ui::Application::instance().Run();
        }
        std::printf("result %d attached %d active %d\n", result, int(db.isAttached()), int(tx.isActive()));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
