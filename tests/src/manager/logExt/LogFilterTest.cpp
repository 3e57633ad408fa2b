// The change-log viewer's search run on a real database: which entries each filter
// gives and in which order; and the text export's fixed columns.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/CodePage.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "data/Field.h"
#include "data/Params.h"
#include "data/Query.h"
#include "manager/db/Predicate.h"
#include "manager/logExt/LogExport.h"
#include "manager/logExt/LogFilter.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

using namespace mng;
using namespace mng::log;

namespace {

// Fills a fresh test database with two operators and eight log entries, and compares whole result
// lists, so that a wrong order fails like a wrong choice. A test describes its search in a
// LogSearch, buildLogQuery turns it into SQL with parameters, and ids() runs that and collects the
// ids. The export test hands the SQL to a data::Query instead and compares the written file. The
// test of conditions and sort orders needs no database: it compares SQL texts.
struct LogRows : ::testing::Test {
    LogRows() {
        buildSchema(db);
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (10, 'ANNA', 'A')");
        // The name has 23 characters, more than the export's operator column holds, so the export
        // test can see it cut.
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (11, 'BOLESŁAW KOWALSKI-NOWAK', 'A')");
        // id, moment, operator, data id, system, operation
        const char* rows[] = {
            "1, '2026-01-10 10:00:00', 10, 5, 512, 3",       "2, '2026-01-10 10:00:00', 11, 7, 512, 25",
            "3, '2026-01-11 09:00:00', null, 100, 512, 3",   "4, '2026-01-09 08:00:00', 10, 512, 1, 11",
            "5, '2026-01-09 08:30:00', null, null, 1, 1",    "6, '2026-01-08 08:00:00', 10, 9999, 1, 11",
            "7, '2026-01-12 08:00:00', 10, 1, 9999, 11",     "8, '2026-01-12 09:00:00', 10, 1, 512, 99",
        };
        // Entries 1 and 2 share a moment, so their order shows the second sort key. Entries 3 and
        // 5 have no operator. Entries 4 and 6 differ in the data id: 512 is the system the tests
        // look at, 9999 is not.
        for (const char* r : rows)
            db.exec(std::string("insert into LZ_LOG (ID_LOG, DATA, KOD_OPERATORA, ID_DANYCH, ID_SYSTEMU, KOD_OPERACJI, "
                                "OPIS) values (") + r + ", 'opis')");
    }
    // The ids the query returns, in its order.
    std::vector<int> ids(Query q) {
        sql::Transaction tx(db.db());
        tx.start();
        sql::Statement st(db.db(), tx);
        st.prepare(q.getSQL());
        // Values are looked up by the name the statement reports, so the order in which the query
        // holds its parameters does not matter.
        for (std::size_t i = 0; i < st.paramCount(); ++i)
            st.setParam(i, q.params().ParamByName(st.paramName(i)).Value());
        st.open();
        std::vector<int> out;
        while (st.fetch()) out.push_back(st.value(std::size_t(0)).toInt());
        st.close();
        return out;
    }
    TestDatabase db;
};

// The keys are the checked items and count is the length of the whole list. Both are needed: with
// every item checked the condition falls away, as for keys 0 and 4 out of 2 below.
CheckState checks(std::vector<int> keys, int count) { return CheckState{std::move(keys), count}; }

struct Case {
    const char* what;
    // Fills a new LogSearch in place, so a case starts from the defaults and gets a filter of its
    // own.
    std::function<void(LogSearch&)> set;
    std::vector<int> expected;
};

}  // namespace

TEST_F(LogRows, FiltersOfAnotherSystemsViewer) {
    const CheckState noOwn = checks({}, 2), noAdm = checks({}, 5);
    // The returned function runs after this call has ended, so it holds copies of both check
    // states. The new filter passes to s.frame, which owns it.
    auto frame = [](CheckState own, CheckState adm) {
        return [=](LogSearch& s) { s.frame.reset(otherSystemFilter(512, own, adm)); };
    };
    // Own checks choose among the entries of system 512, and administration checks bring in
    // entries of system 1. Operation 11 counts there only with data id 512, so 4 is found and 6 is
    // not; a failed login (5) is found without a data id. Administration checks alone drop the own
    // entries.
    const Case cases[] = {
        {"nothing: newest first, one moment by descending operation", frame(noOwn, noAdm), {3, 2, 1}},
        {"own operation", frame(checks({3}, 2), noAdm), {3, 1}},
        {"all own operations", frame(checks({3, 25}, 2), noAdm), {3, 2, 1}},
        {"administration operation about this system", frame(noOwn, checks({11}, 5)), {4}},
        {"failed logins", frame(noOwn, checks({1}, 5)), {5}},
        {"failed logins and connections", frame(noOwn, checks({1, 11}, 5)), {5, 4}},
        {"own and administration", frame(checks({3}, 2), checks({11}, 5)), {3, 1, 4}},
        {"entries without an operator",
         [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.operators = checks({0}, 3); }, {3}},
        {"every operator but none",
         [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.operators = checks({10, 11}, 3); }, {2, 1}},
        {"none or one operator",
         [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.operators = checks({0, 10}, 3); }, {3, 1}},
        {"one operator", [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.operators = checks({11}, 3); }, {2}},
        {"one day",
         [&](LogSearch& s) {
             frame(noOwn, noAdm)(s);
             // The time part 0.7 is 16:48, later than both entries of that day at 10:00. They are
             // still found, so both limits must work on whole days.
             s.dateFrom = s.dateTo = core::EncodeDate(2026, 1, 10) + 0.7;
         },
         {2, 1}},
        {"data ids from", [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.dataFrom = std::string("6"); }, {3, 2}},
        {"data ids to", [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.dataTo = std::string(" 6"); }, {1}},
        {"data ids between", [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.dataFrom = std::string("5"); s.dataTo = std::string("7"); }, {2, 1}},
        {"invalid data id is not given", [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.dataFrom = std::string("5x"); s.dataTo = std::string("-99"); },
         {3, 2, 1}},
        {"sort by the fourth column (operator name) ascending",
         [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.sortKey = 4; s.descending = false; }, {3, 1, 2}},
        {"sort by data id descending", [&](LogSearch& s) { frame(noOwn, noAdm)(s); s.sortKey = 2; }, {3, 2, 1}},
    };
    // In the data id cases " 6" is read as 6, while "5x" and "-99" set no limit and all three
    // entries come back.
    for (const Case& c : cases) {
        LogSearch s;
        c.set(s);
        EXPECT_EQ(ids(buildLogQuery(s)), c.expected) << c.what << "\n" << buildLogQuery(s).getSQL();
    }
}

TEST_F(LogRows, FiltersOfTheAdministrationViewer) {
    LogSearch all;
    all.frame.reset(adminSystemFilter(SysID(0), checks({}, 0)));
    EXPECT_EQ(all.frame, nullptr);  // "Wszystkie systemy": no system condition
    // Entry 8 is the newest, but its operation 99 keeps it out even with no system condition.
    // Entry 7 of system 9999 stays in.
    EXPECT_EQ(ids(buildLogQuery(all)), (std::vector<int>{7, 3, 2, 1, 5, 4, 6}));
    LogSearch one;
    one.frame.reset(adminSystemFilter(SysID(512), checks({25}, 2)));
    EXPECT_EQ(ids(buildLogQuery(one)), (std::vector<int>{2}));
}

TEST(LogFilter, ConditionsAndOrderAsTheViewerWritesThem) {
    std::unique_ptr<Predicate> p(operationCondition(checks({3, 25, 7}, 5)));
    EXPECT_EQ(p->ownSQL(), "llg.kod_operacji IN (3,25,7) ");
    // Key 0 means "no operator". It cannot stand in the IN list, because NULL never matches there,
    // so it becomes a separate IS NULL part.
    p.reset(operatorCondition(checks({0, 4, 5}, 6)));
    EXPECT_EQ(p->chainSQL(), " ( (llg.kod_operatora IS NULL) OR (llg.kod_operatora IN (4,5)) ) ");
    EXPECT_EQ(operatorCondition(checks({0, 4}, 2)), nullptr);
    // Keys outside 0 to 4 give an empty text, so no ordering is made from them.
    const std::pair<int, const char*> orders[] = {
        {0, "llg.data desc, llg.kod_operacji desc"}, {1, "opr.nazwa desc"}, {2, "llg.id_danych desc"},
        {3, "isr.nazwa desc"}, {4, "4 desc"}, {5, ""}, {-1, ""}};
    for (const auto& [key, text] : orders) EXPECT_EQ(orderByText(key, true), text) << key;
    // The direction applies to the date alone. Within one moment the operation stays descending,
    // which is why the export below has operation 25 before 3.
    EXPECT_EQ(orderByText(0, false), "llg.data, llg.kod_operacji desc");
}

TEST_F(LogRows, ExportHasItsHeaderAndFixedColumns) {
    LogSearch s;
    s.frame.reset(otherSystemFilter(512, checks({}, 2), checks({}, 5)));
    s.sortKey = 0;
    s.descending = false;
    Query q = buildLogQuery(s);
    sql::Transaction tx(db.db());
    tx.start();
    data::Query rows(db.db(), tx);
    // Only the SQL text is handed over, without parameter values as in ids(), so this way suits a
    // search whose SQL needs none.
    rows.SetSQL(q.getSQL());
    rows.Open();
    const std::string file = db.folder() + "/DziennikZdarzen.txt";
    writeLogExport(file, rows);
    const std::string text = core::fromCp1250(core::readFileBytes(file));
    const std::string rule(140, '-');
    std::string expected;
    // The operator is cut to 15 characters and left blank when null. The data id is right-aligned
    // and ends under the "Dane" heading. The last line ends with CR LF too.
    for (const std::string& line :
         {rule, std::string("Dravik"), std::string("Dziennik Zdarzeń"), rule,
          std::string("Data                 Operator              Dane  System         Operacja                            Opis"),
          rule,
          std::string("2026-01-10 10:00:00  BOLESŁAW KOWALS          7  VELMORA        Zmiana ustawień programu            opis"),
          std::string("2026-01-10 10:00:00  ANNA                     5  VELMORA        Aktualizacja bazy danych            opis"),
          std::string("2026-01-11 09:00:00                         100  VELMORA        Aktualizacja bazy danych            opis")})
        expected.append(line).append("\r\n");
    EXPECT_EQ(text, expected);
}
