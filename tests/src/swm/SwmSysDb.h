#pragma once
// A database of the project's schema with the Manager connected to it, the register's
// persons the source systems' fixtures refer to, and helpers for the tests of one system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "NOMARIS/PlatformNM.h"
#include "SwmSysFixtures.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "swm/Exceptions.h"
#include "swm/Wlasciciel.h"

namespace swmfix {

// Persons: 5 "Kowalski Jan" (addresses 6 Długa 5 and 9 Krótka 1), 15 "O'Brien Sean" (16),
// 25 "Nowak Anna" (26), 35 "Zięba Ewa" (36).
inline void addPersons(const Exec& exec) {
    const char* rows[] = {
        "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP) values (5, 'F', 'T', 'Kowalski Jan', '1234567890')",
        "insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (5, 'Kowalski', 'Jan', 'M')",
        "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
        "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
        "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
        "(9, 5, 'Ełk', 'Krótka', '1', '19-300', 'Ełk', 'K')",
        "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (15, 'F', 'T', 'O''Brien Sean')",
        "insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (15, 'O''Brien', 'Sean', 'M')",
        "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
        "(16, 15, 'Gdańsk', 'Polna', '2', '80-001', 'Gdańsk', 'M')",
        "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (25, 'F', 'T', 'Nowak Anna')",
        "insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (25, 'Nowak', 'Anna', 'K')",
        "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
        "(26, 25, 'Ełk', 'Polna', '4', '19-300', 'Ełk', 'M')",
        "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (35, 'F', 'T', 'Zięba Ewa')",
        "insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (35, 'Zięba', 'Ewa', 'K')",
        "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
        "(36, 35, 'Łódź', 'Wąska', '7', '90-001', 'Łódź', 'M')",
    };
    for (const char* r : rows) exec(r);
}

// Companies: 5 "Firma Alfa" (address 6 Długa 5; with `krotka` also the correspondence
// address 9 Krótka 1), 15 "Firma Beta" (16 Polna 2).
inline void addFirms(const Exec& exec, bool krotka) {
    exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'P', 'N', 'Firma Alfa')");
    exec("insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (5, 'Firma Alfa', 'FA')");
    exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
         "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')");
    if (krotka)
        exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
             "(9, 5, 'Ełk', 'Krótka', '1', '19-300', 'Ełk', 'K')");
    exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (15, 'P', 'N', 'Firma Beta')");
    exec("insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (15, 'Firma Beta', 'FB')");
    exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
         "(16, 15, 'Ełk', 'Polna', '2', '19-300', 'Ełk', 'M')");
}

// Person id * 10 + role of each owner, in the order read.
inline std::vector<int> osobyRole(const swm::Wlasciciele& w) {
    std::vector<int> v;
    for (const auto& x : w) v.push_back(x.getPodmiot().getOsobaId().getValue() * 10 + x.getRodzaj());
    return v;
}

// The exception's title, place and line, for comparison in one go.
inline std::string where(const mng::VKException& e) {
    return e.getTitle() + " | " + e.getSourceFile() + " | " + e.getFunction() + " | " + std::to_string(e.getLine());
}

// Connects the Manager and the register to a database for one test.
class ManagerOn {
public:
    explicit ManagerOn(TestDatabase& db) {
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, db);
        nms::init(true);
    }
    ~ManagerOn() {
        nms::close();
        releaseManager();
    }
};

// A fixture script of tests/src/swm/fixtures.
inline std::string fixturePath(const char* name) {
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/src/swm/fixtures/" + name;
}

inline Exec execOn(TestDatabase& db) {
    return [&db](const std::string& s) { db.exec(s); };
}

// One database per suite, of the schema and what `Fill` writes; the Manager and the register
// on it for each test.
template <void (*Fill)(TestDatabase&)>
class SysDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        Fill(*db_);
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { on_ = std::make_unique<ManagerOn>(*db_); }
    void TearDown() override { on_.reset(); }

    static inline std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ManagerOn> on_;
};

}  // namespace swmfix
