// The ledger's sums with filters over a real database: each filter against sums worked out
// by hand in grosze, values never in the statement text, and the fixed statements run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "data/Params.h"
#include "edition/sumy/SumatorKsg.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"

namespace {

using konta::SumatorParams;

// One grosz is 100 raw units: 100.00 is 10000 grosze and 1000000 raw. Whole numbers throughout
// keep the comparisons exact.
core::Currency gr(long long grosze) { return core::Currency::fromRaw(grosze * 100); }

// Seven postings are chosen so that each filter leaves a different set to add up. Posting 3 has
// status S and posting 7 belongs to system 33; neither may reach a filtered sum for system 8.
class SumatorKsgTest : public ::testing::Test {
protected:
    SumatorKsgTest() : db_(std::make_unique<TestDatabase>()) {
        buildSchema(*db_);
        // The schema is built before the manager starts, and the manager's error log goes into the
        // test database's own folder.
        mng::Manager::getInstance().init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerDB(*db_);
        // id, system, account, year, type, status, liability, mark, date, current, document, amount
        const char* rows[] = {
            "1, 8, 1, 2025, 'P', 'N', 5, 'R', '2025-03-01', 'T', 7, 100.00",
            "2, 8, 1, 2025, 'W', 'N', 5, 'R', '2025-03-05 14:30:00', 'N', NULL, 25.50",
            "3, 8, 1, 2025, 'P', 'S', 5, 'R', '2025-03-05', 'T', 7, 1000.00",
            "4, 8, 1, 2024, 'P', 'O', 6, 'A', '2024-12-31', '', NULL, 0.01",
            "5, 8, 1, 2025, 'O', 'N', 6, 'A', '2025-04-10', 'T', 8, -40.00",
            "6, 8, 2, 2025, 'P', 'N', 5, 'R', '2025-03-05', 'T', NULL, 300.00",
            "7, 33, 1, 2025, 'P', 'N', 5, 'R', '2025-03-05', 'T', NULL, 500.00",
        };
        // The trailing 1 fills ID_KONTA_K for every posting. Posting 6 thus has account 2 in
        // ID_KONTA_W and 1 in ID_KONTA_K, which shows that the account filter looks at ID_KONTA_W
        // alone.
        for (const char* r : rows)
            db_->exec(std::string("insert into OB_KSIEG (ID_KSG, ID_SYSTEMU, ID_KONTA_W, ROK, TYP, STATUS, ID_ZOBOW, "
                                  "OB_WYM, DATA_KSG, BIEZACE, ID_DOK, KWOTA, ID_KONTA_K) values (") +
                      r + ", 1)");
    }
    // Both singletons count their uses and outlive the test, so each is released until its count
    // is spent; otherwise the next test would start on a leftover connection. db_ is destroyed
    // after this body, when the users of the database are gone.
    ~SumatorKsgTest() override {
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised()) m.done();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0) mdb.done();
    }

    std::unique_ptr<TestDatabase> db_;
};

// Only the system is set; every other filter keeps its unset state and adds no condition.
SumatorParams sys8() {
    SumatorParams p;
    p.systemId = 8;
    return p;
}

TEST_F(SumatorKsgTest, EachFilterSumsOnlyItsPostingsAndStatusSNeverCounts) {
    struct Case {
        const char* name;
        SumatorParams p;
        core::Currency expected;
    };
    // Each case starts from a new sys8() copy, so a filter set in one case cannot leak into
    // another.
    auto with = [](auto change) {
        SumatorParams p = sys8();
        change(p);
        return p;
    };
    // Without filters the sum is 100.00 + 25.50 + 0.01 - 40.00 + 300.00 = 385.51, that is 38551
    // grosze. Where nothing matches, SQL's SUM is NULL and sum must still return zero. An empty
    // text in current is a filter of its own, unlike an unset one: it finds only posting 4, worth
    // 1 grosz.
    const Case cases[] = {
        {"all filters off", sys8(), gr(10000 + 2550 + 1 - 4000 + 30000)},
        {"another system", with([](SumatorParams& p) { p.systemId = 33; }), gr(50000)},
        {"account", with([](SumatorParams& p) { p.accountId = 1; }), gr(10000 + 2550 + 1 - 4000)},
        {"account and year", with([](SumatorParams& p) { p.accountId = 1; p.year = 2025; }), gr(10000 + 2550 - 4000)},
        {"type", with([](SumatorParams& p) { p.type = "P"; }), gr(10000 + 1 + 30000)},
        {"status S", with([](SumatorParams& p) { p.status = "S"; }), gr(0)},
        {"status O", with([](SumatorParams& p) { p.status = "O"; }), gr(1)},
        {"liability", with([](SumatorParams& p) { p.liabilityId = 6; }), gr(1 - 4000)},
        {"assessment mark", with([](SumatorParams& p) { p.assessmentMark = "R"; }), gr(10000 + 2550 + 30000)},
        {"current T", with([](SumatorParams& p) { p.current = "T"; }), gr(10000 - 4000 + 30000)},
        {"current empty text", with([](SumatorParams& p) { p.current = ""; }), gr(1)},
        {"document", with([](SumatorParams& p) { p.documentId = 7; }), gr(10000)},
        // Dates given with a time of day compare whole days; a posting at 14:30 is on its day.
        {"one day, times of day",
         with([](SumatorParams& p) {
             // The start hour is later than the end hour, so comparing the raw values would give
             // an empty range. By whole days, postings 2 and 6 fit: 25.50 + 300.00 = 325.50.
             p.dateFrom = core::EncodeDateTime(2025, 3, 5, 10, 0, 0, 0);
             p.dateTo = core::EncodeDateTime(2025, 3, 5, 8, 0, 0, 0);
         }),
         gr(2550 + 30000)},
        {"up to a day", with([](SumatorParams& p) { p.dateTo = core::EncodeDate(2025, 3, 1); }), gr(10000 + 1)},
        {"from a day", with([](SumatorParams& p) { p.dateFrom = core::EncodeDate(2025, 3, 6); }), gr(-4000)},
        {"nothing matches", with([](SumatorParams& p) { p.year = 2030; }), gr(0)},
        // A quote spliced into the text would break the statement.
        {"quote as a text", with([](SumatorParams& p) { p.type = "'"; }), gr(0)},
    };
    // One summator serves all the cases, so each sum has to replace the statement and parameters
    // of the one before.
    konta::SumatorKsg s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.sum(c.p), c.expected);
    }
    // The query stays open after a sum until closed; open runs it again.
    s.close();
    s.open();
    s.close();
}

TEST_F(SumatorKsgTest, StatementCarriesMarkersNotValues) {
    // Each value is a text that does not occur in the statement's fixed wording, so finding one
    // means it was spliced in. "2025" stands guard for both dates.
    SumatorParams p;
    p.systemId = 4711;
    p.accountId = 4712;
    p.liabilityId = 4713;
    p.year = 4714;
    p.assessmentMark = "QA";
    p.status = "QS";
    p.type = "QT";
    p.dateFrom = core::EncodeDate(2025, 1, 2);
    p.dateTo = core::EncodeDate(2025, 1, 3);
    p.current = "QB";
    p.documentId = 4715;
    const std::string s = konta::SumatorKsg::statement(p);
    for (const char* v : {"4711", "4712", "4713", "4714", "4715", "QA", "QS", "QT", "QB", "2025"})
        EXPECT_EQ(s.find(v), std::string::npos) << v << " in " << s;
    for (const char* m : {":ID_SYSTEMU", ":ID_KONTA_W", ":ID_ZOBOW", ":ROK", ":OB_WYM", ":STATUS", ":TYP",
                          ":DATA_KSG_OD", ":DATA_KSG_DO", ":BIEZACE", ":ID_DOK"})
        EXPECT_NE(s.find(m), std::string::npos) << m;
    // An unset filter leaves no trace in the text, while the exclusion of status S is a constant
    // part of it.
    EXPECT_EQ(konta::SumatorKsg::statement(sys8()),
              "SELECT SUM(KWOTA) AS SUMA FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND STATUS <> 'S'");
}

TEST_F(SumatorKsgTest, FactoryMakesTheFilteredSummatorAndRefusesUnknownKinds) {
    auto s = konta::utworzSumator(int(konta::RodzajSumatora::Filtrowany));
    EXPECT_EQ(s->sum(sys8()), gr(10000 + 2550 + 1 - 4000 + 30000));
    auto own = konta::utworzSumator(int(konta::RodzajSumatora::Filtrowany), mng::ManagerDB::instance().getConnection());
    EXPECT_EQ(own->sum(sys8()), gr(10000 + 2550 + 1 - 4000 + 30000));
    // The factory takes a plain int, so values outside the enumeration can reach it. Each must
    // raise VKEDefault; returning normally runs into ADD_FAILURE.
    for (int kind : {0, 2, -1}) {
        try {
            konta::utworzSumator(kind);
            ADD_FAILURE() << kind;
        } catch (const mng::VKEDefault& e) {
            EXPECT_EQ(e.getTitle(), "Próba wywołania nieznanego sumatora księgowań");
        }
    }
}

TEST_F(SumatorKsgTest, FixedStatementsRun) {
    auto q = mng::ManagerDB::instance().man().createQuery();
    // One query object runs all the statements, so it is closed before its text changes and
    // prepared before the parameters are bound. SUM over no rows is NULL, hence the IsNull check.
    auto sumOf = [&](const std::string& sql, auto bind) {
        q->close();
        q->setSQL(sql);
        q->prepare();
        bind(*q);
        q->open();
        data::Field& f = q->fieldByName("SUMA");
        return f.IsNull() ? core::Currency() : f.AsCurrency();
    };
    auto konto = [](mng::QueryDB& q) {
        q.paramByName("ID_SYSTEMU").SetAsInteger(8);
        q.paramByName("ID_KONTA_W").SetAsInteger(1);
    };
    using namespace konta::sumy_sql;
    // Unlike the summator, this statement does not leave out status S: posting 3 adds its 1000.00,
    // giving 108551 grosze.
    EXPECT_EQ(sumOf(SUMA_KONTO, konto), gr(10000 + 2550 + 100000 + 1 - 4000));
    auto rok = [&](mng::QueryDB& q) {
        konto(q);
        q.paramByName("ROK").SetAsInteger(2025);
    };
    EXPECT_EQ(sumOf(SUMA_KONTO_ROK, rok), gr(10000 + 2550 + 100000 - 4000));
    // The AND_ pieces are appended to a complete statement, so the joining space is needed. Type P
    // with status N in 2025 leaves posting 1 alone, since posting 3 has status S.
    EXPECT_EQ(sumOf(std::string(SUMA_KONTO_ROK) + " " + AND_TYP_P + " " + AND_STATUS_N, rok), gr(10000));
    EXPECT_EQ(sumOf(std::string(SUMA_KONTO_ROK) + " " + AND_TYP_W, rok), gr(2550));
    EXPECT_EQ(sumOf(std::string(SUMA_KONTO_ROK) + " " + AND_TYP_O, rok), gr(-4000));
    // A liability of 0 switches the condition off and gives the full year's sum. With 6 only
    // posting 5 remains, because posting 4 has the same liability but belongs to 2024.
    for (auto [zobow, expected] : {std::pair{0, gr(10000 + 2550 + 100000 - 4000)}, std::pair{6, gr(-4000)}}) {
        EXPECT_EQ(sumOf(std::string(SUMA_KONTO_ROK) + " " + AND_ZOBOW,
                        [&, z = zobow](mng::QueryDB& q) {
                            // The copy z is made because C++17 does not allow a lambda to capture
                            // a structured binding directly.
                            rok(q);
                            q.paramByName("ID_ZOBOW").SetAsInteger(z);
                        }),
                  expected)
            << zobow;
    }
    EXPECT_EQ(sumOf(std::string(SUMA_KONTO_ROK) + " " + AND_DATA,
                    [&](mng::QueryDB& q) {
                        rok(q);
                        // March takes in postings 1, 2 and 3, that is 112550 grosze; posting 5 of
                        // 10 April falls outside.
                        q.paramByName("DATA_KSG_OD").SetAsDateTime(core::EncodeDate(2025, 3, 1));
                        q.paramByName("DATA_KSG_DO").SetAsDateTime(core::EncodeDate(2025, 3, 31));
                    }),
              gr(10000 + 2550 + 100000));
    // The preset sum with its plan hint: the index must exist for the server to take it.
    EXPECT_EQ(sumOf(SUMA_PRESET,
                    [&](mng::QueryDB& q) {
                        // rok binds system, account and year, and the calls after it bind the
                        // rest; a marker left out would make the server refuse or miss the row.
                        rok(q);
                        q.paramByName("TYP").SetAsString("P");
                        q.paramByName("STATUS").SetAsString("N");
                        q.paramByName("ID_ZOBOW").SetAsInteger(5);
                        q.paramByName("OB_WYM").SetAsString("R");
                    }),
              gr(10000));

    q->close();
    q->setSQL(ROK_SYSTEMU);
    q->paramByName("ID_SYSTEMU").SetAsInteger(512);
    q->open();
    // Compared with the year read straight from VK_REJESTR, so the test does not depend on which
    // year the schema holds.
    EXPECT_EQ(q->fieldByName("ROK").AsInteger(), db_->scalar("select ROK from VK_REJESTR where ID_SYSTEMU = 512").toInt());

    // Instalment postings: P or O, mark A, status N or O, of the year.
    db_->exec("insert into OB_KSIEG (ID_KSG, ID_SYSTEMU, ID_KONTA_W, ROK, TYP, STATUS, ID_ZOBOW, OB_WYM, KWOTA, "
              "ID_KONTA_K) values (8, 8, 1, 2024, 'W', 'N', 6, 'A', 1, 1)");
    // Postings 8 and 9 are near misses for 2024: the first fails on type W alone, the second on
    // status S alone. Posting 5 fits in type, mark and status but is of 2025, so posting 4 is the
    // only one left.
    db_->exec("insert into OB_KSIEG (ID_KSG, ID_SYSTEMU, ID_KONTA_W, ROK, TYP, STATUS, ID_ZOBOW, OB_WYM, KWOTA, "
              "ID_KONTA_K) values (9, 8, 1, 2024, 'O', 'S', 6, 'A', 1, 1)");
    q->close();
    q->setSQL(RATY);
    q->paramByName("ROK").SetAsInteger(2024);
    q->paramByName("ID_SYSTEMU").SetAsInteger(8);
    q->paramByName("ID_KONTA_W").SetAsInteger(1);
    q->open();
    std::string ids;
    // Every id is joined with its separator, so an extra, missing or repeated row changes the
    // text.
    for (q->first(); !q->isEof(); q->next()) ids += std::to_string(q->fieldByName("ID_KSG").AsInteger()) + ";";
    EXPECT_EQ(ids, "4;");
    q->close();
}

}  // namespace
