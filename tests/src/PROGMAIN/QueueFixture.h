#pragma once
// The cash-desk queue's folder (with a blank in its name), the settings file pointing at
// it, a database with fee kinds and an operator, the queue table filled with rows, and
// the table read back with the independent dBase reader (python3-dbfread).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../../platform/dbf/DbfFixtures.h"
#include "ChildTest.h"
#include "PROGMAIN/TPARAMS.h"
#include "VmDb.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "dbf/DbfFile.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace fs = std::filesystem;

// A test of this program run in a child process on the database (and queue folder) of the
// parent's test, which the child finds in its environment.
inline const char* const kQueueChildDb = "VELMORA_KOLEJKA_DB";
inline const char* const kQueueChildDir = "VELMORA_KOLEJKA_DIR";

// Runs the test in a child process; returns its wait status. A child still running after
// a minute is killed and the parent's test fails. A test that kills its child runs on the
// tests' Firebird server (ChildTest.h).
inline int runQueueChild(const std::string& test, const std::string& dbPath, const std::string& dir)
{
    return childtest::run(test, {std::string(kQueueChildDb) + "=" + dbPath, std::string(kQueueChildDir) + "=" + dir});
}

inline bool killedBy(int status, int signal) { return childtest::killedBy(status, signal); }

// In the child: the application connection on the parent's database with the parent's
// operator logged in. False when the test does not run as a child.
inline bool connectQueueChild()
{
    const char* db = std::getenv(kQueueChildDb);
    if (!db) return false;
    mng::ConnectionInfo ci;
    ci.setId("test");
    ci.setKind(3);
    ci.setAlias(db);
    ci.setUser("SYSDBA");
    ci.setPassword("masterkey");
    auto& m = mng::ManagerDB::instance();
    m.init(1);
    m.setConnectionInfo(ci);
    m.connect();
    m.getConnectionMan()->login(mng::User("KASJER", "haslo"));
    return true;
}

struct QueueFixture : ::testing::Test {
    VmDb vm;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    fs::path dir;
    const fs::path settings = fs::path(core::programFolder()) / "VELMORA.INI";

    QueueFixture()
    {
        vm.exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
        vm.exec("insert into VM_SLOW values (7, 'Wpłata z wyciągu', 0, 0, 0, 'WY')");
        vm.login(7, "KASJER");
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        dir = fs::path(tmp ? tmp : "/tmp") /
              ("kolejka " + std::to_string(::getpid()) + " " +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(settings) << "[PLIKI]\r\nSciezkaBazyDanych=" << dir.string() << "/\r\nKodWyciagu=7\r\n";
        Parametry().read();
    }
    ~QueueFixture() override
    {
        fs::remove(settings);
        Parametry().read();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string queue() const { return (dir / "VM_KOL.DBF").string(); }

    struct QRow {
        core::TDateTime data;
        std::string nazwa, adres;
        double kwota;
        std::string operatorText, numerDok, nip = {}, opis = {};
        int idOplaty = 1;
    };
    void makeQueue(const std::vector<QRow>& rows, const std::string& name = "VM_KOL.DBF",
                   const std::vector<dbf::FieldDesc>& fields = dbftest::vmKolFields())
    {
        const std::string path = (dir / name).string();
        dbf::DbfFile::create(path, fields);
        dbf::DbfFile f(path, dbf::DbfFile::ReadWrite);
        for (const QRow& r : rows)
            f.append(dbf::DbfFile::NamedValues{{"DATA", core::Variant::fromDateTime(r.data)},
                                               {"NAZWA", core::Variant(r.nazwa)},
                                               {"ADRES", core::Variant(r.adres)},
                                               {"KWOTA", core::Variant(r.kwota)},
                                               {"ODSETKI", core::Variant(0.0)},
                                               {"OPIS", core::Variant(r.opis)},
                                               {"NUMERDOK", core::Variant(r.numerDok)},
                                               {"ID_OPLATY", core::Variant(r.idOplaty)},
                                               {"OPERATOR", core::Variant(r.operatorText)},
                                               {"NIP", core::Variant(r.nip)}});
    }

    // The table as python3-dbfread reads it: the field line, then one line per record
    // ("DELETED|" before a deleted one), values as Python writes them.
    std::vector<std::string> dump(const std::string& path) const
    {
        const std::string script =
            (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "tests/platform/dbf/dbfread_dump.py").string();
        const std::string out = (dir / "dump.txt").string();
        const std::string cmd = "/usr/bin/python3 '" + script + "' '" + path + "' '" + out + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static std::vector<std::string> live(const std::vector<std::string>& dumped)
    {
        std::vector<std::string> r;
        for (std::size_t i = 1; i < dumped.size(); ++i)
            if (dumped[i].rfind("DELETED|", 0) != 0) r.push_back(dumped[i]);
        return r;
    }

    // Texts of the message boxes shown so far.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> r;
        for (const ui::ModalRecord& m : hook.Shown())
            if (m.formName == "MessageDlg") r.push_back(m.caption + ": " + m.text);
        return r;
    }
};
