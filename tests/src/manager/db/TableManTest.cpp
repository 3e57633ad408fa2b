// The table manager: statements made from the columns the database reports, typed
// parameters, and the statements it refuses to make.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TableMan.h"
#include "manager/db/TransactionDB.h"

using namespace mng;

namespace {
// Each test gets a new object of this type and so runs SetUp() again. TM_LOG declares a primary
// key, TM_PARA none, so the key columns of TM_PARA statements come from what setTable() is given.
// OPIS takes nulls, which the condition tests rely on.
struct TableManDb : ::testing::Test {
    DbFixture fx;
    void SetUp() override {
        fx.start(1);
        fx.exec("create table TM_LOG (ID_LOG integer not null primary key, DATA timestamp, OPIS varchar(30), "
                "LOG varchar(5))");
        fx.exec("create table TM_PARA (ID_OSOBY integer not null, ID_ADRESU integer not null, OPIS varchar(10))");
    }
};
}  // namespace

TEST_F(TableManDb, StatementTexts) {
    TableMan t;
    t.setTable("TM_LOG", "ID_LOG", "ID_LOG");  // excluded wins over key
    EXPECT_EQ(t.getSQL(TableMan::ukInsert, false, true), "INSERT INTO TM_LOG(DATA,OPIS,LOG) VALUES (:DATA,:OPIS,:LOG)");
    // Without the key-only flag the WHERE compares every column that is not excluded. :DATA
    // carries the new value and :OLD_DATA the one the row was read with, so both can be bound at
    // once.
    EXPECT_EQ(t.getSQL(TableMan::ukModify, false, false),
              "UPDATE TM_LOG SET DATA = :DATA, OPIS = :OPIS, LOG = :LOG WHERE DATA = :OLD_DATA AND OPIS = :OLD_OPIS AND "
              "LOG = :OLD_LOG");
    // For kind 3 without the count flag there is no statement to make, and the result is an empty
    // text rather than an error.
    EXPECT_EQ(t.getSQL(3, false, false), "");

    t.setTable("tm_para", "ID_ADRESU;ID_OSOBY", "");  // another case: the fields are read again
    // Columns follow the order of the table and not of the key list: ID_ADRESU is named first but
    // comes second. Key columns are also in the SET part, so a row can be moved to another key.
    EXPECT_EQ(t.getSQL(TableMan::ukModify, false, true),
              "UPDATE tm_para SET ID_OSOBY = :ID_OSOBY, ID_ADRESU = :ID_ADRESU, OPIS = :OPIS WHERE ID_OSOBY = "
              ":OLD_ID_OSOBY AND ID_ADRESU = :OLD_ID_ADRESU");
    EXPECT_EQ(t.getSQL(TableMan::ukDelete, false, true),
              "DELETE FROM tm_para WHERE ID_OSOBY = :OLD_ID_OSOBY AND ID_ADRESU = :OLD_ID_ADRESU");
    // With the count flag set the kind no longer matters: the same 3 that gave an empty text above
    // now gives a count with the key condition.
    EXPECT_EQ(t.getSQL(3, true, true),
              "SELECT COUNT(*) AS LICZBA FROM tm_para WHERE ID_OSOBY = :OLD_ID_OSOBY AND ID_ADRESU = :OLD_ID_ADRESU");

    TableMan ab;
    fx.exec("create table T (A integer, B varchar(3))");
    ab.setTable("T", "", "");
    EXPECT_EQ(ab.getSQL(TableMan::ukInsert, false, false), "INSERT INTO T(A,B) VALUES (:A,:B)");
    // fields() follows the column order of the table, so index 1 is B, with its declared length of
    // 3.
    EXPECT_EQ(ab.fields()[1].size, 3);
}

TEST_F(TableManDb, StatementsRunWithTypedParameters) {
    fx.exec("insert into TM_PARA values (1, 10, 'jeden')");
    fx.exec("insert into TM_PARA values (2, 20, null)");
    TableMan t;
    // Here a single column is the key, so the key-only condition has one comparison and ID_ADRESU
    // is treated as plain data.
    t.setTable("TM_PARA", "ID_OSOBY", "");
    TransactionDB tx;
    tx.startTransaction();
    auto upd = t.newQuery(&tx, TableMan::ukModify, false, true);
    EXPECT_EQ(upd->sqlText(), "UPDATE TM_PARA SET ID_OSOBY = :ID_OSOBY, ID_ADRESU = :ID_ADRESU, OPIS = :OPIS WHERE "
                              "ID_OSOBY = :OLD_ID_OSOBY");
    // An OLD_ parameter gets the type of the column it is compared with, although no column bears
    // its name.
    EXPECT_EQ(upd->paramByName("OLD_ID_OSOBY").DataType(), upd->paramByName("ID_OSOBY").DataType());
    EXPECT_EQ(upd->paramByName("ID_OSOBY").DataType(), data::FieldType::ftInteger);
    EXPECT_TRUE(data::isStringType(upd->paramByName("OPIS").DataType()));
    // the row moves to a new key; OPIS left unset is written as null
    upd->paramByName("ID_OSOBY").SetValue(core::Variant(3));
    upd->paramByName("ID_ADRESU").SetValue(core::Variant(30));
    upd->paramByName("OLD_ID_OSOBY").SetValue(core::Variant(1));
    upd->execute();

    auto ins = t.newQuery(&tx, TableMan::ukInsert, false, true);
    ins->paramByName("ID_OSOBY").SetValue(core::Variant(4));
    ins->paramByName("ID_ADRESU").SetValue(core::Variant(40));
    // OPIS was given no value here either and goes in as null.
    ins->execute();

    // the all-columns condition never matches a row with a null column
    auto delAll = t.newQuery(&tx, TableMan::ukDelete, false, false);
    // OLD_OPIS is left without a value. Row 2 fits on both numbers, but a comparison with null is
    // not true in SQL, so the statement runs without an error and deletes nothing.
    delAll->paramByName("OLD_ID_OSOBY").SetValue(core::Variant(2));
    delAll->paramByName("OLD_ID_ADRESU").SetValue(core::Variant(20));
    delAll->execute();
    // The checks below read from outside this transaction, so they would find none of the changes
    // before the commit.
    tx.commit();

    EXPECT_EQ(fx.count("TM_PARA", "ID_OSOBY = 3 and ID_ADRESU = 30 and OPIS is null"), 1);
    EXPECT_EQ(fx.count("TM_PARA", "ID_OSOBY = 4 and OPIS is null"), 1);
    EXPECT_EQ(fx.count("TM_PARA", "ID_OSOBY = 2"), 1);

    // The count flag turns the modify into a select that counts the rows its key condition
    // reaches. With null as the transaction the query is not tied to tx, which has already ended.
    auto count = t.newQuery(nullptr, TableMan::ukModify, true, true);
    count->paramByName("OLD_ID_OSOBY").SetValue(core::Variant(4));
    count->open();
    EXPECT_EQ(count->fieldByName("LICZBA").AsInteger(), 1);
    count->close();
}

TEST_F(TableManDb, RefusesStatementsWithoutColumnsOrKey) {
    TableMan t;
    // With all three columns excluded there is nothing left to insert or to set, so both
    // statements are refused.
    t.setTable("TM_PARA", "", "ID_OSOBY;ID_ADRESU;OPIS");
    EXPECT_THROW(t.getSQL(TableMan::ukInsert, false, false), VKEDefault);
    EXPECT_THROW(t.getSQL(TableMan::ukModify, false, false), VKEDefault);

    t.setTable("TM_PARA", "", "");  // no key column: a key-only statement would reach every row
    // An INSERT has no WHERE and needs no key, so it passes where the key-only update, delete and
    // count are refused.
    EXPECT_NO_THROW(t.getSQL(TableMan::ukInsert, false, true));
    EXPECT_THROW(t.getSQL(TableMan::ukModify, false, true), VKEDefault);
    EXPECT_THROW(t.getSQL(TableMan::ukDelete, false, true), VKEDefault);
    EXPECT_THROW(t.getSQL(TableMan::ukDelete, true, true), VKEDefault);
    // Gives the table a row that must survive. The error has to come from newQuery() itself,
    // before there is any statement that could be executed.
    fx.exec("insert into TM_PARA values (1, 10, 'jeden')");
    try {
        t.newQuery(nullptr, TableMan::ukDelete, false, true);
        ADD_FAILURE();
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getMessage(), "Błąd podczas tworzenia zapytania dla tabeli TM_PARA");
    }
    EXPECT_EQ(fx.count("TM_PARA"), 1);

    EXPECT_THROW(t.setTable("TM_BRAK", "", ""), std::exception);
    // A failed setTable() must not leave the columns of the earlier table behind, or later
    // statements would mix the new name with old fields.
    EXPECT_TRUE(t.fields().empty());
    // A key name has to be a column of the table. setKeyFields(), in contrast, passes over names
    // it does not find.
    EXPECT_THROW(t.setTable("TM_PARA", "NIE_MA", ""), std::exception);
}
