/*
 * Opens one shared test database on first use and fills it with five fixed report rows; two free
 * helpers make an empty output folder and read a file back as raw bytes. The constructor builds
 * the schema first, then initialises ManagerDB, and after that connects it to the same database.
 */
#include "SqrDb.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "manager/db/ManagerDB.h"

namespace fs = std::filesystem;

SqrDb& SqrDb::get() {
    static SqrDb instance;
    return instance;
}

SqrDb::SqrDb() : db_(std::make_unique<TestDatabase>()) {
    buildSchema(*db_);
    mng::ManagerDB::instance().init(1);
    connectManagerDB(*db_);
    db_->exec("create table SQR_WIERSZE (ID integer not null, GRUPA varchar(10), PODGR varchar(10), "
              "NAZWA varchar(30), KWOTA numeric(15,2), UKRYTA integer, MIES char(2), DATA date)");
    // The rows mix null, markup, an apostrophe and Polish letters; MIES 07 occurs in both group A
    // and group B.
    const char* rows[] = {
        "1, 'A', 'x', 'Kowalski & syn', 10.50, 1, '01', '2011-01-01'",
        "2, 'A', 'x', null, 2.25, 2, '02', '2011-01-15'",
        "3, 'A', 'y', 'Żółć <b>', 1, 3, '07', '2011-02-01'",
        "4, 'B', 'y', 'O''Brien', 100, 4, '07', '2011-07-04'",
        "5, 'B', 'z', 'Ostatni', null, 5, '12', '2011-12-31'",
    };
    for (const char* r : rows)
        db_->exec(std::string("insert into SQR_WIERSZE (ID, GRUPA, PODGR, NAZWA, KWOTA, UKRYTA, MIES, DATA) values (") +
                  r + ")");
}

void SqrDb::exec(const std::string& s) { db_->exec(s); }

std::string freshFolder(const std::string& name) {
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    // The process id keeps test programs running side by side out of one another's folders.
    fs::path p = fs::path(tmp && *tmp ? tmp : "/tmp") / ("sqr_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
}

std::string readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
