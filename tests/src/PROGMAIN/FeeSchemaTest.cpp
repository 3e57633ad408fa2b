#include <gtest/gtest.h>

#include "VmDb.h"
#include "data/Params.h"
#include "manager/db/StoredProcDB.h"

namespace {

// The register's number sources: each read gives a new, larger number; settlement 1 is
// the automatic one and the settlement source never gives it.
TEST(FeeSchema, NumberSourcesAdvance) {
    VmDb vm;
    TestDatabase& db = vm.db();
    const int lp1 = db.scalar("SELECT NOWYNUMER FROM VM_NEWOS").toInt();
    const int lp2 = db.scalar("SELECT NOWYNUMER FROM VM_NEWOS").toInt();
    EXPECT_GT(lp2, lp1);

    db.exec("SET GENERATOR GEN_ID_UNO TO 499");
    EXPECT_EQ(db.scalar("SELECT * FROM VM_NEWUNO").toInt(), 500);
    EXPECT_EQ(db.scalar("SELECT GEN_ID(GEN_ID_UNO, 0) FROM RDB$DATABASE").toInt(), 500);

    EXPECT_EQ(db.scalar("SELECT UWAGI FROM VM_ROZL WHERE ID_ROZL = 1").isNull(), false);
    EXPECT_GT(db.scalar("SELECT NOWYNUMER FROM VM_NEWRZL").toInt(), 1);

    mng::StoredProcDB proc;
    mng::StoredProcDB::run(proc, "VM_NEWIDSLOS");
    const int k1 = proc.paramByName("NOWYNUMER").AsInteger();
    mng::StoredProcDB::run(proc, "VM_NEWIDSLOS");
    EXPECT_GT(proc.paramByName("NOWYNUMER").AsInteger(), k1);
}

} // namespace
