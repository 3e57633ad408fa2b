// Smaller duties of the query handle and the adopted InterBase-Express-kind transaction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DbFixture.h"
#include "core/CodePage.h"
#include "data/DataSource.h"
#include "data/Params.h"
#include "data/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/ibx/ConnectionDB_IBX.h"
#include "manager/db/ibx/IBDatabase.h"

using namespace mng;

TEST(QueryHandle, DumpWritesTheStatementAndItsParameters) {
    DbFixture fx;
    fx.start(1);
    QueryDB q;
    q.setSQL("select * from OP_OPER where NAZWA = :NAZWA and KOD_OPER = :KOD");
    // The Polish letter checks that the file is written in code page 1250, and the apostrophe that
    // values are dumped as they are, without doubling. KOD is left unset so that it appears as
    // NULL.
    q.paramByName("NAZWA").SetAsString("Łukasz O'Neil");
    const std::string file = fx.testDb().folder() + "/zapytanie.txt";
    dumpQuery(q, file);
    // Binary mode keeps the "\r\n" line ends from being translated before the comparison.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(core::fromCp1250(ss.str()),
              "select * from OP_OPER where NAZWA = :NAZWA and KOD_OPER = :KOD\r\n\r\nNAZWA='Łukasz O'Neil'\r\n"
              "KOD=NULL\r\n");
    // The member writes the same; without values only the names follow the statement.
    QueryDB::dumpToFile(q, file);
    std::ifstream again(file, std::ios::binary);
    std::stringstream withValues;
    withValues << again.rdbuf();
    // Equality also shows that a second dump replaces the file instead of adding to it.
    EXPECT_EQ(withValues.str(), ss.str());
    QueryDB::dumpToFile(q, file, false);
    std::ifstream names(file, std::ios::binary);
    std::stringstream namesOnly;
    namesOnly << names.rdbuf();
    EXPECT_EQ(namesOnly.str(), "select * from OP_OPER where NAZWA = :NAZWA and KOD_OPER = :KOD\r\n\r\nNAZWA\r\nKOD\r\n");
}

TEST(QueryHandle, DataSourceSwitchesParameterParsingOn) {
    DbFixture fx;
    fx.start(2);
    QueryDB q;
    q.setParamCheck(false);
    // A null source must leave parsing switched off; the real one below turns it on again without
    // a call to setParamCheck.
    q.setDataSource(nullptr);
    EXPECT_FALSE(dynamic_cast<data::Query&>(q.dataSet()).ParamCheck());
    data::DataSource src;
    q.setDataSource(&src);
    EXPECT_TRUE(dynamic_cast<data::Query&>(q.dataSet()).ParamCheck());
}

TEST(QueryHandle, AdoptedLibraryTransactionIsLeftToItsOwner) {
    DbFixture fx;
    ConnectionDB_IBX c;
    c.open(fx.link());
    // Declared after the connection, so it is destroyed before it.
    IBTransaction own;
    {
        // The handle works on own instead of creating a transaction, so startTransaction() starts
        // own itself. The inner block destroys the handle while the insert is still uncommitted.
        auto tx = c.createTransaction(&own);
        tx->startTransaction();
        tx->newQuery("insert into LZ_OPERACJE values(77, 1, 'x')", nullptr)->execute();
    }
    EXPECT_TRUE(own.inTransaction());  // the handle neither committed nor rolled back
    // The count below reads through a separate attachment, which sees the row only once it is
    // committed.
    own.commit();
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
}
