// The finder's query pieces: joins by kind, conditions cut to the column widths read from the
// target database.
#include <gtest/gtest.h>

#include "../NOMARIS/NomarisDb.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "transfer/QueryUtl.h"

using namespace nms;

namespace {
struct QueryUtlDb : ::testing::Test {
    NomarisDb db;
    void SetUp() override {
        // the transfer target's own register tables
        db.exec("recreate table NM_UDOSTP (ID_UDOSTP integer not null, ID_OSOBY integer not null, NAZWA_ODB "
                "varchar(100), DATA timestamp, ZAKRES varchar(200), PRZEZNACZENIE varchar(200))");
        db.exec("create table NM_URZEDY_SKB (KOD_US varchar(4) not null, WOJEW varchar(40), MIASTO varchar(60), "
                "NAZWA_US varchar(120))");
        db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Kielce");
        db.exec("update NM_ADRES set MIASTO = '" + std::string(60, 'M') + "' where ID_ADRESU = 10");
    }
};
}  // namespace

TEST(QueryUtlTexts, JoinsByKind) {
    struct Case {
        char kind;
        bool address;
        std::string sql;
    } cases[] = {
        {'F', true,
         "SELECT fiz.*, nmm.*, nma.* FROM NM_FIZ fiz inner join NM_MAIN nmm on nmm.id_osoby=fiz.id_osoby left outer "
         "join NM_ADRES nma on nma.id_osoby=fiz.id_osoby"},
        {'N', true, "SELECT nmm.*, nma.* FROM NM_MAIN nmm left outer join NM_ADRES nma on nma.id_osoby=nmm.id_osoby"},
        {'M', false, "SELECT mlz.*, nmm.* FROM NM_MALZ mlz inner join NM_MAIN nmm on nmm.id_osoby=mlz.id_osoby"},
        {'X', false, "SELECT *, nmm.* FROM  inner join NM_MAIN nmm on nmm.id_osoby=id_osoby"},
    };
    NomarisDb db;
    db.exec("recreate table NM_UDOSTP (ID_UDOSTP integer not null, ID_OSOBY integer not null)");
    db.exec("create table NM_URZEDY_SKB (KOD_US varchar(4) not null)");
    QueryUtl u(*db.man());
    for (const Case& c : cases) EXPECT_EQ(u.buildQuery(c.kind, c.address).getSQL(), c.sql) << c.kind;
}

TEST_F(QueryUtlDb, ConditionsCutToTheColumnWidth) {
    QueryUtl u(*db.man());
    EXPECT_EQ(u.getFieldSize(1, "miasto_up"), 60);
    EXPECT_EQ(u.getFieldSize(8, "kod_us"), 4);
    EXPECT_EQ(u.getFieldSize(QueryUtl::kNoTable, "miasto"), 0);

    mng::Query q = u.buildQuery('F', true);
    EXPECT_FALSE(u.addCondition(q, 1, "miasto", "   ", true));
    EXPECT_FALSE(u.addIdCondition(q, 0, "id_osoby", 0));
    EXPECT_EQ(q.getSQL().find("WHERE"), std::string::npos);

    // a longer search text still finds the stored (cut) value
    EXPECT_TRUE(u.addCondition(q, 1, "miasto", "  " + std::string(60, 'm') + "XYZ ", true));
    EXPECT_TRUE(u.addCondition(q, 2, "nazwisko_up", "KOWALSKI", false));
    EXPECT_TRUE(u.addIdCondition(q, 0, "id_osoby", 1));
    EXPECT_NE(q.getSQL().find("(UPPER(nma.miasto) = :NMA_MIASTO) AND (fiz.nazwisko_up = :FIZ_NAZWISKO_UP) AND "
                              "(nmm.id_osoby = 1)"),
              std::string::npos)
        << q.getSQL();
    EXPECT_EQ(q.paramByName("NMA_MIASTO").AsString(), std::string(60, 'M'));
    mng::QueryDB run(q, nullptr);
    run.open();
    EXPECT_FALSE(run.isEmpty());
    run.close();

    // a column the table information does not know keeps the value whole
    mng::Query other = u.buildQuery('N', false);
    u.addCondition(other, 0, "brak", std::string(90, 'a'), false);
    EXPECT_EQ(other.paramByName("NMM_BRAK").AsString().size(), 90u);
}
