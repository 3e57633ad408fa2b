#pragma once
// What the budget ledger's fixtures share: the program's database and the budget ledger's,
// both of the project's schema, the budget's B_ tables from budget_fixture.sql and operator
// 41 KSIEGOWA ('haslo') in the program's; the Manager started on the program's database.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"

// A fixture file of tests/src/tlfin.
inline std::string budgetFixture(const char* name) {
    return std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/tlfin/" + name;
}

inline void makeBudgetDatabases(std::unique_ptr<TestDatabase>& main, std::unique_ptr<TestDatabase>& budget) {
    main = std::make_unique<TestDatabase>();
    budget = std::make_unique<TestDatabase>();
    buildSchema(*main);
    buildSchema(*budget);
    budget->runScript(budgetFixture("budget_fixture.sql"));
    main->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (41, 'KSIEGOWA', 'haslo', 'A')");
}

// System 512 on the program's database, its errors logged beside it.
inline void startManager(TestDatabase& main) {
    mng::Manager& m = mng::Manager::getInstance();
    m.init(512, 1, (std::filesystem::path(main.folder()) / "errors_log.xml").string());
    connectManagerToTestLink(m, main);
}
