/*
 * Checks that rows sent in batches end up in the table exactly as rows sent one at a time, for
 * many column types in dialects 1 and 3. A helper writes the same values both ways and compares
 * the two tables; a fixture with a small constrained table covers failing rows, updates, and
 * statements that cannot be batched as asked. Rows gather in the batch statement until it is full,
 * and flush sends what is left, so the tests flush before they count an incomplete batch.
 */
#include "TestDatabase.h"

#include "core/DateTime.h"
#include "sql/BatchStatement.h"
#include "sql/EIBInterBaseError.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using core::Variant;

// 27 characters but 45 bytes as UTF-8. With the row number added it still fits the forty
// characters of the VARCHAR(40) columns, while a length counted in bytes would be too long.
const std::string kPolishBatch = "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ";

// One column of both test tables. The type is pasted into CREATE TABLE as it stands, and the name
// doubles as the parameter name.
struct BatchColumn {
    const char* name;
    const char* type;
    std::function<Variant(int row)> value;  // row 3 of every table holds NULLs
};

// The rows of `cols` written once through the one-row statement and once in batches of four
// (ten rows: two batches and two rows left for the flush); the two tables must read alike.
void sameAsOneByOne(int dialect, const std::vector<BatchColumn>& cols)
{
    TestDatabase t(dialect);
    std::string ddl, names = "ID", marks = ":ID";
    for (const BatchColumn& c : cols) {
        // For a column SI of type SMALLINT this adds ", SI SMALLINT" to the table, ", SI" to the
        // names and ", :SI" to the parameters. ID leads all three lists, so the pieces can start
        // with a comma.
        ddl += std::string(", ") + c.name + " " + c.type;
        names += std::string(", ") + c.name;
        marks += std::string(", :") + c.name;
    }
    t.exec("CREATE TABLE ONE (ID INTEGER NOT NULL" + ddl + ")");
    t.exec("CREATE TABLE MANY (ID INTEGER NOT NULL" + ddl + ")");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement one(t.db(), tr);
    one.prepare("INSERT INTO ONE (" + names + ") VALUES (" + marks + ")");
    sql::BatchStatement many(t.db(), tr);
    many.prepare("INSERT INTO MANY (" + names + ") VALUES (" + marks + ")", 4);
    // A smaller number would mean that the block was cut down or given up for these types, and the
    // comparison would no longer test batches of four.
    EXPECT_EQ(many.rowsPerBatch(), 4) << "dialect " << dialect;
    for (int row = 0; row < 10; ++row) {
        one.setParam("ID", Variant(row));
        many.setParam("ID", Variant(row));
        for (const BatchColumn& c : cols) {
            // The NULL row is the last of the first batch, so it travels in one block with three
            // rows that have values.
            const Variant v = row == 3 ? Variant() : c.value(row);
            one.setParam(c.name, v);
            many.setParam(c.name, v);
        }
        one.execute();
        many.add(row);
    }
    EXPECT_EQ(many.pending(), 2u);
    EXPECT_EQ(many.written(), 8);
    many.flush();
    EXPECT_EQ(many.written(), 10);
    tr.commit();

    // The comparison runs in a new transaction and therefore reads committed rows.
    tr.start();
    sql::Statement a(t.db(), tr), b(t.db(), tr);
    a.prepare("SELECT " + names + " FROM ONE ORDER BY ID");
    b.prepare("SELECT " + names + " FROM MANY ORDER BY ID");
    a.open();
    b.open();
    int rows = 0;
    while (a.fetch()) {
        // Stops at once if MANY is short of rows; the fetch after the loop catches a surplus, and
        // the row count catches two tables that are equally incomplete.
        ASSERT_TRUE(b.fetch());
        for (std::size_t i = 0; i < a.columnCount(); ++i)
            EXPECT_TRUE(a.value(i).sameAs(b.value(i)))
                << "dialect " << dialect << " row " << rows << " " << a.column(i).name << ": one by one ["
                << a.value(i).toString() << "], batched [" << b.value(i).toString() << "]";
        ++rows;
    }
    EXPECT_FALSE(b.fetch());
    EXPECT_EQ(rows, 10);
    tr.commit();
}

Variant text(int row) { return Variant(kPolishBatch + " " + std::to_string(row)); }

TEST(BatchStatement, EveryTypeIsStoredAsTheOneRowStatementStoresIt)
{
    // The date of a leap day plus a time with milliseconds. Adding the row number moves it by
    // whole days, so row 1 is already 1 March at the same time of day.
    const double day = core::EncodeDate(2024, 2, 29) + core::EncodeTime(13, 45, 30, 250);
    // In dialect 1 a DATE holds the time too. The text blob exceeds 65535 bytes, more than a
    // 16-bit length can express. The binary values contain zero bytes, so they are built with an
    // explicit length; a plain literal would end at the first zero. CHAR(5) gets one letter, so
    // both ways must agree on the padding.
    sameAsOneByOne(1, {
        {"SI", "SMALLINT", [](int r) { return Variant(-32000 + r); }},
        {"I", "INTEGER", [](int r) { return Variant(2000000000 - r); }},
        {"N2", "NUMERIC(15,2)", [](int r) { return Variant(core::Currency::fromRaw(-1234567890155 + r * 10001)); }},
        {"N4", "NUMERIC(9,4)", [](int r) { return Variant(core::Currency::fromRaw(12345678 + r)); }},
        {"N1", "NUMERIC(4,1)", [](int r) { return Variant(core::Currency::fromRaw(123456 + r * 499)); }},
        {"DP", "DOUBLE PRECISION", [](int r) { return Variant(3.25 + r / 3.0); }},
        {"DT", "DATE", [day](int r) { return Variant::fromDateTime(day + r); }},
        {"CH", "CHAR(5)", [](int r) { return Variant(std::string(1, char('a' + r))); }},
        {"VC", "VARCHAR(40)", text},
        {"TB", "BLOB SUB_TYPE 1", [](int r) { return Variant(kPolishBatch + std::string(70000 + r, 'x')); }},
        {"BB", "BLOB SUB_TYPE 0", [](int r) { return Variant(std::string("\x00\x01\xFF", 3) + std::to_string(r)); }},
        {"OC", "VARCHAR(8) CHARACTER SET OCTETS", [](int r) { return Variant(std::string("\x00\xFE", 2) + char(r)); }},
    });
    // Dialect 3 splits DATE and TIME and has BIGINT. The values near -9000000000000000000 differ
    // by one, which a double with its 53 bits could not tell apart, so they must travel as
    // integers.
    sameAsOneByOne(3, {
        {"BI", "BIGINT", [](int r) { return Variant(static_cast<int64_t>(-9000000000000000000LL + r)); }},
        {"N2", "NUMERIC(18,2)", [](int r) { return Variant(core::Currency::fromRaw(92233720368540000LL - r * 100)); }},
        {"DT", "DATE", [](int r) { return Variant::fromDateTime(core::EncodeDate(2024, 12, 31) + r); }},
        {"TM", "TIME", [](int r) { return Variant::fromDateTime(core::EncodeTime(23, 59, r, 999)); }},
        {"BO", "BOOLEAN", [](int r) { return Variant(r % 2 == 0); }},
        {"FL", "FLOAT", [](int r) { return Variant(0.5 + r); }},
        {"VU", "VARCHAR(40) CHARACTER SET UTF8", text},
    });
}

// A table that can refuse a row in three ways: a taken key, a text over five characters, or a
// negative K. Each test gets a new database with the transaction already started.
struct BatchFixture : ::testing::Test {
    TestDatabase t;
    // Declared after the database because it is built from it and must be destroyed before it.
    sql::Transaction tr{t.db()};
    BatchFixture()
    {
        t.exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(5), K INTEGER CHECK (K >= 0))");
        tr.start();
    }
    // Lists the matching IDs in ascending order, such as "1,3,5,7". It reads through the same
    // transaction, so rows written but not committed are seen; rows still waiting in a batch are
    // not.
    std::string ids(const std::string& where = "1 = 1")
    {
        sql::Statement st(t.db(), tr);
        st.prepare("SELECT LIST(ID, ',') FROM (SELECT ID FROM T WHERE " + where + " ORDER BY ID)");
        st.execute();
        return st.value(std::size_t{0}).toString();
    }
    // Uses the ID as the row's tag as well. The add may complete a batch and send it, so an error
    // of an earlier row can surface in this call.
    void row(sql::BatchStatement& b, int id, const std::string& a, int k)
    {
        b.setParam("ID", Variant(id));
        b.setParam("A", Variant(a));
        b.setParam("K", Variant(k));
        b.add(id);
    }
};

TEST_F(BatchFixture, AFailingRowIsReportedAloneAndTheOthersAreWritten)
{
    sql::BatchStatement b(t.db(), tr);
    b.prepare("INSERT INTO T (ID, A, K) VALUES (:ID, :A, :K)", 5);
    std::vector<std::string> failed;
    // With a handler set, a failing row is reported by its tag and the rest of its batch is still
    // written.
    b.onRowError = [&](int64_t tag, const std::exception& e) {
        failed.push_back(std::to_string(tag) + ": " + e.what());
    };
    row(b, 1, "a", 1);
    row(b, 2, "b", -1);      // the check refuses it
    row(b, 3, "c", 1);
    row(b, 1, "d", 1);       // the key is taken
    row(b, 5, "e", 1);       // the batch goes here
    row(b, 6, "ffffff", 1);  // too long for VARCHAR(5), left for the flush
    row(b, 7, "g", 1);
    b.flush();
    // The first batch writes 1, 3 and 5, the flush writes 7. The failures come in the order of
    // adding, so the second carries tag 1: the row with the repeated key, not the first row.
    EXPECT_EQ(ids(), "1,3,5,7");
    EXPECT_EQ(b.written(), 4);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].rfind("2: ", 0), 0u);
    EXPECT_NE(failed[0].find("CHECK"), std::string::npos) << failed[0];
    EXPECT_EQ(failed[1].rfind("1: ", 0), 0u);
    EXPECT_NE(failed[1].find("PRIMARY"), std::string::npos) << failed[1];
    EXPECT_EQ(failed[2].rfind("6: ", 0), 0u);
    EXPECT_NE(failed[2].find("truncation"), std::string::npos) << failed[2];
}

TEST_F(BatchFixture, WithoutAHandlerTheFirstFailingRowStopsTheBatch)
{
    sql::BatchStatement b(t.db(), tr);
    b.prepare("INSERT INTO T (ID, A, K) VALUES (:ID, :A, :K)", 3);
    row(b, 1, "a", 1);
    row(b, 2, "b", -1);
    // The third row completes the batch, so the error of row 2 is thrown from here. Row 1 was
    // written before it and stays.
    EXPECT_THROW(row(b, 3, "c", 1), sql::EIBInterBaseError);
    EXPECT_EQ(b.pending(), 0u) << "the rows after the failing one are dropped";
    EXPECT_EQ(ids(), "1");
    row(b, 4, "d", 1);  // the transaction goes on
    b.flush();
    EXPECT_EQ(ids(), "1,4");
}

TEST_F(BatchFixture, UpdatesAndStatementsEndingInACommentGoInBatches)
{
    sql::BatchStatement b(t.db(), tr);
    // Text added on the same line after this statement would become part of its comment, so a
    // block built around it has to go on in a new line. The parameters have no names here and are
    // set by position from 0.
    b.prepare("INSERT INTO T (ID, A, K) VALUES (?, ?, ?) -- nothing after this", 2);
    EXPECT_EQ(b.rowsPerBatch(), 2);
    for (int i = 1; i <= 4; ++i) {
        b.setParam(0, Variant(i));
        b.setParam(1, Variant("x"));
        b.setParam(2, Variant(i));
        b.add();
    }
    sql::BatchStatement u(t.db(), tr);
    // Three rows in batches of two: IDs 2 and 3 go together, 4 waits for the flush. K then becomes
    // 12, 13 and 14, which shows that the value set once outlives the first batch. Row 1 keeps K =
    // 1 and is not listed.
    u.prepare("UPDATE T SET K = K + :K, A = 'y' WHERE ID = :ID", 2);
    EXPECT_EQ(u.rowsPerBatch(), 2);
    u.setParam("K", Variant(10));  // stays for every row
    for (int i : {2, 3, 4}) {
        u.setParam("ID", Variant(i));
        u.add();
    }
    u.flush();
    EXPECT_EQ(ids("K > 10 AND A = 'y'"), "2,3,4");
}

TEST_F(BatchFixture, WhatABlockCannotCarryRunsRowByRow)
{
    sql::BatchStatement r(t.db(), tr);
    r.prepare("INSERT INTO T (ID, A, K) VALUES (:ID, :A, :K) RETURNING ID", 10);
    // A statement that returns values is not batched: each add writes its row at once, so nothing
    // is pending and the row is visible without a flush.
    EXPECT_EQ(r.rowsPerBatch(), 1);
    row(r, 1, "a", 1);
    EXPECT_EQ(r.pending(), 0u);
    EXPECT_EQ(ids(), "1");

    // Wide rows: as many as the server takes in one block.
    t.exec("CREATE TABLE W (A VARCHAR(4000), B VARCHAR(4000), C VARCHAR(4000))");
    sql::BatchStatement w(t.db(), tr);
    w.prepare("INSERT INTO W (A, B, C) VALUES (:A, :B, :C)", 25);
    // The 25 rows asked for are a wish: at up to 12000 characters a row the size is cut, yet stays
    // above one, so batching still takes place.
    EXPECT_GT(w.rowsPerBatch(), 1);
    EXPECT_LT(w.rowsPerBatch(), 25);
    w.setParam("A", Variant(std::string(4000, 'a')));
    // Fills the column to its 4000 characters with a letter that takes two bytes in UTF-8, the
    // widest case for Polish text.
    std::string polish;
    for (int i = 0; i < 4000; ++i)
        polish += "ą";
    w.setParam("B", Variant(polish));
    w.setParam("C", Variant(std::string(4000, 'c')));
    // The parameters stay set, so the same row is added thirty times. That is more than any size
    // allowed above, so at least one block goes out before the flush.
    for (int i = 0; i < 30; ++i)
        w.add();
    w.flush();
    EXPECT_EQ(w.written(), 30);
}

}  // namespace
