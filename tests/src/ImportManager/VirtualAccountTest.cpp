// The virtual-account rule against a real embedded database, and the statement tables'
// inserts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "DbSchema.h"
#include "ImportFixtures.h"
#include "ImportManager/ImportBase.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/VirtAccountNum.h"

using namespace vxl;
namespace fs = std::filesystem;

namespace {

class VirtualTest : public ImportTest {
protected:
    // The schema has to exist before the manager is connected to the database, and the manager has
    // to be initialised before it can take the connection.
    void SetUp() override {
        ImportTest::SetUp();
        buildSchema(db);
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, errorLog());
        connectManagerToTestLink(m, db);
    }
    void TearDown() override {
        // The manager is one object shared by the whole process. It is shut down until it no
        // longer reports itself initialised, and its configuration is emptied, so that no
        // connection or setting reaches the next test.
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised()) m.done();
        m.getConfiguration().clear();
        ImportTest::TearDown();
    }
    std::string errorLog() const { return (fs::path(db.folder()) / "errors_log.xml").string(); }
    // Counts the opening tags in the log text. The space after "<exception" keeps longer tag names
    // out, and a log that was never written reads as empty and gives 0.
    int loggedErrors() const {
        std::ifstream in(errorLog());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string s = ss.str();
        int n = 0;
        for (auto i = s.find("<exception "); i != std::string::npos; i = s.find("<exception ", i + 1)) ++n;
        return n;
    }
    TestDatabase db;
};

// The own account is the thirteenth field, the one the virtual-account rule looks at. 100 grosze
// make each line worth 1.00, and the plain title T has no marker that could assign the line by
// itself.
std::string csvLine(const std::string& own) { return "02,x,acc,100,20100101,20100101,A,,,,b,," + own + ",,T\n"; }

}  // namespace

TEST_F(VirtualTest, OwnAccountInTheVirtualAccountsGoesToTheLiabilitiesLedger) {
    // The short form of system 8 (index 38) expands with the prefix of its register row.
    db.exec("insert into VK_REJESTR(ID_SYSTEMU,NAZWA,KONTO) values(8,'OBLIGON','1090 1014-0000')");
    // The first twelve digits are the register prefix without its space and hyphen, the last
    // twelve the short form: 38 and then 125 padded to ten digits. Two check digits in front bring
    // the number to 26.
    const std::string body = "109010140000" "380000000125";
    const std::string nrb = mng::VirtAccountNum::calculateCheckDigits(body) + body;
    db.exec("insert into VK_KONTA_W(ID_SYSTEMU, ID_KONTA_W, NRB) values(512, 125, '" + nrb + "')");
    // In order: the full number, its short form, the same body with 00 as check digits, two texts
    // that do not expand, and the full number again. The last line shows that the failures before
    // it do not stop later lines from being assigned.
    const std::string file = write("v.csv", csvLine(nrb) + csvLine("380000000125") + csvLine("00" + body) +
                                                csvLine("AB0000000125") + csvLine("ZZ1") + csvLine(nrb));
    // The run with the switch on comes first. The reader is the same object each time, so the zero
    // look-ups expected afterwards also show that the count starts again with every run.
    for (const char* setting : {"VIRTUAL=1", "VIRTUAL=0", ""}) {
        SCOPED_TRACE(setting);
        setIni(setting);
        IImport* r = ImportFact().create(file);
        const Wyciag& s = r->run(file);
        ASSERT_EQ(s.size(), 6u) << "a failing look-up never stops the import";
        const bool on = std::string(setting) == "VIRTUAL=1";
        std::vector<char> marks;
        for (const Przelew& p : s) marks.push_back(p.getDekret());
        EXPECT_EQ(marks, on ? (std::vector<char>{'T', 'T', 'N', 'N', 'N', 'T'}) : std::vector<char>(6, 'N'));
        if (on) {
            // The account is stored under system 512, yet the money goes to the split of system 8.
            // The other three splits must stay at zero.
            for (const PrzelewDet& d : s[0])
                EXPECT_EQ(d.getKwota(), d.getIdSystemu() == 8 ? core::Currency::fromInt(1) : core::Currency());
        }
        // Off: no query runs at all.
        EXPECT_EQ(static_cast<ImportBase*>(r)->virtAccCtrl().lookups(), on ? 4 : 0);
    }
    // The failures of the run (two short forms that do not expand) are logged once.
    EXPECT_EQ(loggedErrors(), 1);
}

// VIRTUAL is read for each record: switched on at the third line and off at the fifth,
// while the file is being read, it assigns exactly the lines in between.
TEST_F(VirtualTest, TheSwitchIsReadForEachRecord) {
    db.exec("insert into VK_REJESTR(ID_SYSTEMU,NAZWA,KONTO) values(8,'OBLIGON','1090 1014-0000')");
    const std::string body = "109010140000" "380000000125";
    const std::string nrb = mng::VirtAccountNum::calculateCheckDigits(body) + body;
    db.exec("insert into VK_KONTA_W(ID_SYSTEMU, ID_KONTA_W, NRB) values(512, 125, '" + nrb + "')");
    std::string lines;
    // Six identical lines, so a difference between their marks can come from the switch alone.
    for (int i = 0; i < 6; ++i) lines += csvLine(nrb);
    const std::string file = write("v.csv", lines);
    // The progress window serves as a hook into the reading loop: step gets the number of the
    // current line and can change the settings while the file is open.
    struct Switching : IProgress {
        std::function<void(int)> at;
        void show() override {}
        void step(const std::string&, int current, int) override { at(current); }
        void close() override {}
        void processMessages() override {}
    };
    setProgressMaker([this] {
        auto p = std::make_unique<Switching>();
        p->at = [this](int line) {
            // The third line is itself expected to be marked, so step has to be called before the
            // rule runs on that line. Moving the call behind the rule would shift both edges of
            // the marked stretch by one.
            if (line == 3) setIni("VIRTUAL=1");
            if (line == 5) setIni("");
        };
        return p;
    });
    const Wyciag& s = ImportFact().create(file)->run(file);
    // The maker holds a pointer to this fixture, so it must not stay registered once the test is
    // over.
    setProgressMaker(nullptr);
    std::vector<char> marks;
    for (const Przelew& p : s) marks.push_back(p.getDekret());
    EXPECT_EQ(marks, (std::vector<char>{'N', 'N', 'T', 'T', 'N', 'N'}));
}

TEST_F(VirtualTest, StatementTablesTakeTheRecordsThroughTheirInserts) {
    mng::ConnectionMan* man = mng::ManagerDB::instance().getConnectionMan();
    // One query object serves the three inserts. Parameters are fetched by name after each setSQL,
    // since they belong to the statement that was just set.
    mng::QueryDB q;
    q.setSQL(kInsertWyciag);
    man->setParamValue(mng::fkInteger, &q.paramByName("ID_WYCIAG"), core::Variant(1));
    man->setParamValue(mng::fkString, &q.paramByName("PATCH"), core::Variant(std::string("/dane/wyciąg.sta")));
    man->setParamValue(mng::fkString, &q.paramByName("ARCHIVED"), core::Variant(std::string("N")));
    q.execute();
    q.setSQL(kInsertPrzelew);
    man->setParamValue(mng::fkInteger, &q.paramByName("ID_PRZELEW"), core::Variant(2));
    man->setParamValue(mng::fkInteger, &q.paramByName("ID_WYCIAG"), core::Variant(1));
    man->setParamValue(mng::fkString, &q.paramByName("TYTULEM"), core::Variant(std::string("Zapłata za wodę")));
    man->setParamValue(mng::fkNumeric, &q.paramByName("SALDOKONC"), core::Variant(core::Currency::parse("1150.25")));
    q.execute();
    q.setSQL(kInsertPrzelewDet);
    man->setParamValue(mng::fkInteger, &q.paramByName("ID_PRZELEWDET"), core::Variant(3));
    man->setParamValue(mng::fkInteger, &q.paramByName("ID_PRZELEW"), core::Variant(2));
    man->setParamValue(mng::fkNumeric, &q.paramByName("KWOTA"), core::Variant(core::Currency::parse("150.25")));
    man->setParamValue(mng::fkInteger, &q.paramByName("ID_SYSTEMU"), core::Variant(8));
    q.execute();
    EXPECT_EQ(db.scalar("select PATCH from VXL_WYCIAG").toString(), "/dane/wyciąg.sta");
    EXPECT_EQ(db.scalar("select TYTULEM from VXL_PRZELEW where ID_WYCIAG = 1").toString(), "Zapłata za wodę");
    // Multiplying by 100 before the cast keeps the grosze in the comparison: 150.25 becomes 15025,
    // while a column that dropped the fraction would give 15000.
    EXPECT_EQ(db.scalar("select cast(KWOTA * 100 as integer) from VXL_PRZELEWDET where ID_PRZELEW = 2").toInt(), 15025);
}
