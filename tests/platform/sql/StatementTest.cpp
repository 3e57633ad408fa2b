/*
 * Runs sql::Statement against a real test database, from prepare and parameters through execute or
 * open to fetched values, column descriptions and errors. Each test makes its own TestDatabase,
 * creates its tables there, then starts a Transaction that its Statement works in. Values cross as
 * core::Variant, and text is UTF-8 on the test's side. Parameters stay set between runs and even
 * across a new prepare, so several tests change one of them and run again.
 */
#include "TestDatabase.h"

#include "core/CodePage.h"
#include "core/DateTime.h"
#include "sql/EIBInterBaseError.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

namespace {

using core::Variant;
using sql::FieldType;

// 27 characters, which is 27 bytes in Windows-1250 but 45 in UTF-8. It fits a VARCHAR(40) when
// characters are counted and would not if its UTF-8 bytes were.
const std::string kPolish = "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ";

// One column of the round trip table: how it is declared, the value sent and expected back, and
// the type the statement must report for it.
struct Column {
    const char* name;
    const char* type;  // SQL type of the column
    Variant value;     // what goes in and must come back
    FieldType fieldType;
};

// Every parameter type goes in through a parameter and comes back the same.
void roundTrip(int dialect, const std::vector<Column>& cols)
{
    TestDatabase t(dialect);
    std::string ddl = "CREATE TABLE RT (ID INTEGER NOT NULL";
    std::string names = "ID", marks = ":ID";
    // The column list and the marker list grow in step, so each marker carries the name of the
    // column it fills and can be set by that name.
    for (const Column& c : cols) {
        ddl += std::string(", ") + c.name + " " + c.type;
        names += std::string(", ") + c.name;
        marks += std::string(", :") + c.name;
    }
    t.exec(ddl + ")");

    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement ins(t.db(), tr);
    ins.prepare("INSERT INTO RT (" + names + ") VALUES (" + marks + ")");
    ins.setParam("ID", Variant(1));
    for (const Column& c : cols)
        ins.setParam(c.name, c.value);
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    // Row 2: every value NULL.
    ins.clearParams();
    // ID is set again because clearParams dropped it along with the rest, and the column is NOT
    // NULL.
    ins.setParam("ID", Variant(2));
    ins.execute();
    tr.commit();

    // The commit ended the first transaction, so the reading needs a new start on the same object.
    tr.start();
    sql::Statement sel(t.db(), tr);
    sel.prepare("SELECT " + names + " FROM RT ORDER BY ID");
    sel.open();
    ASSERT_TRUE(sel.fetch());
    for (const Column& c : cols) {
        const Variant v = sel.value(std::string_view(c.name));
        // sameAs is given the whole Variant, and the message prints type names beside the texts,
        // because two values of different types can print alike.
        EXPECT_TRUE(v.sameAs(c.value)) << "dialect " << dialect << " " << c.name << ": got " << v.typeName()
                                       << " [" << v.toString() << "], want " << c.value.typeName() << " ["
                                       << c.value.toString() << "]";
        EXPECT_EQ(sel.column(static_cast<std::size_t>(sel.columnIndex(c.name))).type, c.fieldType) << c.name;
    }
    ASSERT_TRUE(sel.fetch());
    for (const Column& c : cols) {
        EXPECT_TRUE(sel.value(std::string_view(c.name)).isNull()) << c.name;
        EXPECT_TRUE(sel.isNull(static_cast<std::size_t>(sel.columnIndex(c.name)))) << c.name;
    }
    EXPECT_FALSE(sel.fetch());

    // Read into one row of values reused row after row: a value, NULLs, the value again.
    std::vector<Variant> row(cols.size() + 1);
    // Ascending order reads values and then NULLs into the same row, descending order the other
    // way round. Together they show that neither an old value nor an old NULL stays behind in a
    // reused Variant.
    for (const char* order : {"", " DESC"}) {
        // names begins with "ID, ", four characters, so substr(4) leaves the other columns and ID
        // is put back in front.
        sel.prepare("SELECT ID, " + names.substr(4) + " FROM RT ORDER BY ID" + order);
        sel.open();
        while (sel.fetch()) {
            for (std::size_t i = 0; i < row.size(); ++i)
                sel.readValue(i, row[i]);
            // ID is column 0 and tells which of the two rows this is. The tested columns therefore
            // start at row[1].
            const bool values = row[0].toInt() == 1;
            for (std::size_t i = 0; i < cols.size(); ++i) {
                if (values)
                    EXPECT_TRUE(row[i + 1].sameAs(cols[i].value)) << "dialect " << dialect << " " << cols[i].name
                                                                 << " read into a reused value" << order;
                else
                    EXPECT_TRUE(row[i + 1].isNull()) << cols[i].name << order;
            }
        }
    }
    tr.commit();
}

TEST(Statement, EveryTypeRoundTripsInDialect1)
{
    const double ts = core::EncodeDate(2024, 2, 29) + core::EncodeTime(13, 45, 30, 250);
    // The length is given because the text starts with a zero byte, which would end a C string.
    // The literal is split after \xFE since a, b and c are hex digits and would be read into the
    // escape.
    std::string binary("\x00\x01\xFF\xFE" "abc", 7);
    // Currency raw values count ten-thousandths: -1234567890100 is -123456789.01 and 12345678 is
    // 1234.5678. The CHAR(5) value is written with its padding because it comes back padded. The
    // text blob runs past 70000 bytes, more than a 16-bit length can count.
    roundTrip(1, {
        {"SI", "SMALLINT", Variant(-32000), FieldType::SmallInt},
        {"I", "INTEGER", Variant(2000000000), FieldType::Integer},
        {"N2", "NUMERIC(15,2)", Variant(core::Currency::fromRaw(-1234567890100)), FieldType::Numeric},
        {"N4", "NUMERIC(9,4)", Variant(core::Currency::fromRaw(12345678)), FieldType::Numeric},
        {"DP", "DOUBLE PRECISION", Variant(3.25), FieldType::Double},
        {"DT", "DATE", Variant::fromDateTime(ts), FieldType::Timestamp},  // dialect 1 DATE keeps the time
        {"TS", "TIMESTAMP", Variant::fromDateTime(core::EncodeDate(1899, 1, 1) + core::EncodeTime(6, 0, 0, 0)),
         FieldType::Timestamp},
        {"CH", "CHAR(5)", Variant("ab   "), FieldType::Char},
        {"VC", "VARCHAR(40)", Variant(kPolish), FieldType::VarChar},
        {"TB", "BLOB SUB_TYPE 1", Variant(kPolish + "\r\n" + std::string(70000, 'x')), FieldType::Text},
        {"BB", "BLOB SUB_TYPE 0", Variant(binary), FieldType::Blob},
    });
}

TEST(Statement, EveryTypeRoundTripsInDialect3)
{
    // BIGINT, DATE without a time, TIME and BOOLEAN are tried here. The raw N2 value stands for
    // 9223372036854.00. The values 1.5 and 0.5 are exact in binary, so comparing them after a trip
    // through DOUBLE or FLOAT is fair.
    roundTrip(3, {
        {"BI", "BIGINT", Variant(static_cast<int64_t>(-9000000000000000000LL)), FieldType::BigInt},
        {"N2", "NUMERIC(18,2)", Variant(core::Currency::fromRaw(92233720368540000LL)), FieldType::Numeric},
        {"N6", "NUMERIC(18,6)", Variant(1.5), FieldType::Numeric},  // beyond 4 decimals: double
        {"DT", "DATE", Variant::fromDateTime(core::EncodeDate(2024, 12, 31)), FieldType::Date},
        {"TM", "TIME", Variant::fromDateTime(core::EncodeTime(23, 59, 59, 999)), FieldType::Time},
        {"BO", "BOOLEAN", Variant(true), FieldType::Boolean},
        {"FL", "FLOAT", Variant(0.5), FieldType::Float},
    });
}

// The Variant's type need not match the column's: text goes into an INTEGER, a number into a
// VARCHAR, and a four-decimal Currency is rounded to the column's two decimals.
TEST(Statement, ConvertsValuesToWhatTheServerExpects)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (I INTEGER, N NUMERIC(9,2), S VARCHAR(10), D DATE)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("INSERT INTO T VALUES (:I, :N, :S, :D)");
    st.setParam("I", Variant("42"));                               // text to integer
    st.setParam("N", Variant(core::Currency::fromRaw(12345)));     // 1.2345 rounds half up to 1.23
    st.setParam("S", Variant(7));
    st.setParam("D", Variant::fromDateTime(core::EncodeDate(2020, 1, 2)));
    st.execute();
    // Only N is new. I, S and D keep the values of the first run.
    st.setParam("N", Variant(core::Currency::fromRaw(-12350)));    // -1.235 -> -1.24
    st.execute();
    // Descending N puts 1.23 in the first row and -1.24 in the second, which the checks below
    // count on.
    st.prepare("SELECT I, N, S, D FROM T ORDER BY N DESC");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 42);
    EXPECT_EQ(st.value(std::size_t{1}).toCurrency(), core::Currency::fromRaw(12300));
    EXPECT_EQ(st.value(std::size_t{2}).toString(), "7");
    ASSERT_TRUE(st.fetch());
    // Raw -12400 is -1.2400. The tie in -1.235 goes away from zero; rounding towards plus infinity
    // would have given -1.23.
    EXPECT_EQ(st.value(std::size_t{1}).toCurrency(), core::Currency::fromRaw(-12400));
}

TEST(Statement, PolishTextIsStoredAsWin1250)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (S VARCHAR(40), C CHAR(30), B BLOB SUB_TYPE 1)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    // One name fills three columns of different kinds, so a single setParam has to serve VARCHAR,
    // CHAR and a text blob.
    st.prepare("INSERT INTO T (S, C, B) VALUES (:S, :S, :S)");
    st.setParam("S", Variant(kPolish));
    st.execute();
    // A Polish literal in the SQL text itself is converted too.
    st.prepare("SELECT S, C, B, CAST(S AS VARCHAR(40) CHARACTER SET OCTETS) FROM T WHERE S = :S AND S = 'Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ'");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(std::size_t{0}).toString(), kPolish);
    // CHAR(30) pads the 27 characters with three spaces, and value() keeps them.
    EXPECT_EQ(st.value(std::size_t{1}).toString(), kPolish + "   ");
    EXPECT_EQ(st.value(std::size_t{2}).toString(), kPolish);
    EXPECT_EQ(st.column(1).size, 30);  // characters
    EXPECT_TRUE(st.column(3).binary);
    // The cast to OCTETS stops the conversion to text, so bytes(3) shows what is stored. bytes(0)
    // below gives the same bytes for the ordinary column, as it is read before conversion to
    // UTF-8.
    EXPECT_EQ(st.bytes(3), core::toCp1250(kPolish));
    EXPECT_EQ(st.bytes(0), core::toCp1250(kPolish));
    // The second attachment has a transaction of its own and would not see the row before this
    // commit.
    tr.commit();

    // Through a UTF8 attachment the same rows read alike (the engine converts).
    sql::ConnectParams p = t.params();
    p.charset = "UTF8";
    sql::Database utf;
    utf.attach(p);
    sql::Transaction tu(utf);
    tu.start();
    sql::Statement su(utf, tu);
    su.prepare("SELECT S, C FROM T");
    su.open();
    ASSERT_TRUE(su.fetch());
    EXPECT_EQ(su.value(std::size_t{0}).toString(), kPolish);
    EXPECT_EQ(su.value(std::size_t{1}).toString(), kPolish + "   ");  // padding cut to 30 characters
    // UTF8 takes up to four bytes a character, so the column can be 120 bytes wide. The size must
    // still be given as 30 characters.
    EXPECT_EQ(su.column(1).size, 30);
}

// One prepared statement run again and again: each run's text is its own, whatever the
// runs before it sent (longer, Polish, a number, a long blob, nothing).
TEST(Statement, EachExecutionSendsItsOwnText)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (ID INTEGER, S VARCHAR(40), B BLOB SUB_TYPE 1)");
    // The two-byte letter stands at the very end, so a blob cut short or converted only in part
    // shows up in the comparison.
    const std::string longBlob = std::string(70000, 'x') + "ł";
    const std::vector<Variant> values = {Variant(kPolish), Variant("ab"), Variant(12345), Variant(""),
                                         Variant(), Variant("żółw"), Variant("a")};
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("INSERT INTO T (ID, S, B) VALUES (:ID, :S, :B)");
    for (std::size_t i = 0; i < values.size(); ++i) {
        st.setParam("ID", Variant(static_cast<int>(i)));
        st.setParam("S", values[i]);
        // Row 1 pairs the short text "ab" with the long blob, and the row after it sends a
        // five-character number to both. Anything left of the 70000 letters would show there.
        st.setParam("B", i == 1 ? Variant(longBlob) : values[i]);
        st.execute();
    }
    st.prepare("SELECT S, B FROM T ORDER BY ID");
    st.open();
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(st.fetch());
        // Values 3 and 4 are an empty string and a NULL. Writing NULL as the word null keeps the
        // two apart in the comparison.
        const std::string want = values[i].isNull() ? "null" : values[i].toString();
        EXPECT_EQ(st.isNull(0) ? "null" : st.value(std::size_t{0}).toString(), want) << i;
        EXPECT_EQ(st.isNull(1) ? "null" : st.value(std::size_t{1}).toString(), i == 1 ? longBlob : want) << i;
    }
    EXPECT_FALSE(st.fetch());
}

TEST(Statement, ParameterValuesAreSticky)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (ID INTEGER, A VARCHAR(10), B INTEGER)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("INSERT INTO T (ID, A, B) VALUES (:ID, :A, :B)");
    st.setParam("ID", Variant(1));
    st.setParam("A", Variant("raz"));
    st.setParam("B", Variant(10));
    st.execute();
    st.setParam("ID", Variant(2));  // A and B keep their values
    st.execute();
    st.setParam("ID", Variant(3));
    // A NULL set by hand is a value like others: it replaces the 10 and is itself kept for the
    // next runs.
    st.setParam("B", Variant());    // an explicit NULL
    st.execute();

    // Prepared again: parameters of the same names keep their values.
    st.prepare("INSERT INTO T (B, ID, A) VALUES (:B, :ID + 10, :A)");
    // Positions follow the new text, B 0, ID 1 and A 2, while the values follow the names.
    // Matching by position would have put raz in the wrong place.
    EXPECT_EQ(st.param(2).toString(), "raz");
    EXPECT_TRUE(st.param(0).isNull());
    // ID still holds 3 from the last run, so the row goes in as 3 + 10 = 13, with B still NULL.
    st.execute();

    st.prepare("SELECT ID, A, B FROM T ORDER BY ID");
    st.open();
    std::vector<std::string> rows;
    while (st.fetch())
        rows.push_back(st.value(std::size_t{0}).toString() + "|" + st.value(std::size_t{1}).toString() + "|" +
                       (st.isNull(2) ? "null" : st.value(std::size_t{2}).toString()));
    EXPECT_EQ(rows, (std::vector<std::string>{"1|raz|10", "2|raz|10", "3|raz|null", "13|raz|null"}));
}

TEST(Statement, RepeatedNameIsOneParameterPerOccurrence)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (A INTEGER, B INTEGER)");
    t.exec("INSERT INTO T VALUES (1, 2)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("SELECT COUNT(*) FROM T WHERE A = :X OR B = :X");
    // Two markers of one name stay two parameters, each with its own position, and both answer to
    // X.
    ASSERT_EQ(st.paramCount(), 2u);
    EXPECT_EQ(st.paramName(1), "X");
    EXPECT_EQ(st.preparedText(), "SELECT COUNT(*) FROM T WHERE A = ? OR B = ?");
    st.setParam("x", Variant(2));  // by name: every occurrence
    st.execute();
    // The row is A = 1, B = 2, so with 2 in both places the second condition holds. After execute
    // the first row can be read without a fetch.
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 1);
    st.setParam(std::size_t{0}, Variant(5));  // by position: one occurrence
    st.setParam(std::size_t{1}, Variant(1));
    st.execute();
    // Now the test is A = 5 OR B = 1, which the row does not meet. Had either call set both
    // occurrences, the last one would have left 1 in both and the count would be 1.
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 0);
    EXPECT_THROW(st.setParam("NOPE", Variant(1)), sql::EIBClientError);
}

TEST(Statement, CountsAffectedRowsAlsoWithReturning)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (ID INTEGER, S VARCHAR(10))");
    t.exec("INSERT INTO T VALUES (1, 'a')");
    t.exec("INSERT INTO T VALUES (2, 'a')");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("UPDATE T SET S = :S WHERE S = 'a'");
    st.setParam("S", Variant("b"));
    st.execute();
    // The rows affected are those of this statement, here both rows that held 'a'.
    EXPECT_EQ(st.rowsAffected(), 2);
    st.prepare("UPDATE T SET S = 'c' WHERE ID = :ID RETURNING S, ID");
    st.setParam("ID", Variant(2));
    st.execute();
    EXPECT_EQ(st.rowsAffected(), 1);
    EXPECT_EQ(st.value("S").toString(), "c");
    st.setParam("ID", Variant(7));
    st.execute();
    EXPECT_EQ(st.rowsAffected(), 0);
    // No row has ID 7, so RETURNING has nothing to give. The column must read as NULL and not as
    // the "c" of the run before.
    EXPECT_TRUE(st.isNull(0));
    st.prepare("INSERT INTO T (ID, S) VALUES (:ID, 'n') RETURNING ID");
    st.setParam("ID", Variant(3));
    st.execute();
    EXPECT_EQ(st.rowsAffected(), 1);
    EXPECT_EQ(st.value("ID").toInt(), 3);
    st.prepare("SELECT COUNT(*) FROM T");
    st.execute();
    // A SELECT changes no rows, so the count goes back to 0 and does not keep the 1 of the INSERT.
    EXPECT_EQ(st.rowsAffected(), 0);
}

TEST(Statement, ParamCheckOffLeavesColonsAlone)
{
    TestDatabase t;
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    // This has to come before prepare, which is the step that looks for markers. The :X in the
    // block is then the engine's own variable, 5, and R comes out as 10.
    st.setParamCheck(false);
    st.prepare("EXECUTE BLOCK RETURNS (R INTEGER) AS DECLARE X INTEGER = 5; BEGIN R = :X * 2; SUSPEND; END");
    EXPECT_EQ(st.paramCount(), 0u);
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 10);
}

TEST(Statement, DuplicateColumnNamesGetSuffixes)
{
    TestDatabase t;
    t.exec("CREATE TABLE A (ID_OSOBY INTEGER, KWOTA NUMERIC(15,2))");
    t.exec("CREATE TABLE B (ID_OSOBY INTEGER, KWOTA NUMERIC(15,2), ID_OSOBY_1 INTEGER)");
    t.exec("INSERT INTO A VALUES (1, 10)");
    t.exec("INSERT INTO B VALUES (1, 20, 7)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    // B.ID_OSOBY comes third and takes ID_OSOBY_1. The real column of that name follows, finds it
    // taken and becomes ID_OSOBY_1_1. Kopia is unquoted, so the server folds it to KOPIA.
    st.prepare("SELECT A.*, B.*, A.ID_OSOBY AS Kopia, 'N' AS STATUS FROM A JOIN B ON B.ID_OSOBY = A.ID_OSOBY");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < st.columnCount(); ++i)
        names.push_back(st.column(i).name);
    // The first keeps its name, later ones get a suffix that no other column has.
    EXPECT_EQ(names, (std::vector<std::string>{"ID_OSOBY", "KWOTA", "ID_OSOBY_1", "KWOTA_1", "ID_OSOBY_1_1",
                                               "KOPIA", "STATUS"}));
    // name is the unique one used for look-up, while alias keeps what the server called the
    // column.
    EXPECT_EQ(st.column(2).alias, "ID_OSOBY");
    EXPECT_EQ(st.column(2).relation, "B");
    st.execute();
    // Look-up by name ignores letter case and takes the suffixed name, so this reads the 20 from B
    // and not the 10 from A.
    EXPECT_EQ(st.value("kwota_1").toCurrency(), core::Currency::fromInt(20));
    EXPECT_EQ(st.value("Kopia").toInt(), 1);
    EXPECT_THROW(st.value("NO_SUCH"), sql::EIBClientError);
}

TEST(Statement, EmptyResultStillDescribesItsColumns)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (ID INTEGER NOT NULL, NAZWA VARCHAR(60), KWOTA NUMERIC(15,2), DATA DATE, UWAGI BLOB SUB_TYPE 1)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    // ID is NOT NULL, so the condition matches no row. The columns are known from prepare alone,
    // before anything is opened.
    st.prepare("SELECT * FROM T WHERE ID IS NULL");
    ASSERT_EQ(st.columnCount(), 5u);
    struct Want { const char* name; FieldType type; int size; int scale; bool nullable; };
    // size counts characters for text columns and bytes for the others; for a blob it is the
    // 8-byte blob id, not the content. A scale of -2 means two decimals. DATE shows as Timestamp,
    // as it does in dialect 1.
    const Want want[] = {{"ID", FieldType::Integer, 4, 0, false}, {"NAZWA", FieldType::VarChar, 60, 0, true},
                         {"KWOTA", FieldType::Numeric, 8, -2, true}, {"DATA", FieldType::Timestamp, 8, 0, true},
                         {"UWAGI", FieldType::Text, 8, 0, true}};
    for (std::size_t i = 0; i < 5; ++i) {
        const sql::ColumnInfo& c = st.column(i);
        EXPECT_EQ(c.name, want[i].name);
        EXPECT_EQ(c.type, want[i].type) << c.name;
        EXPECT_EQ(c.size, want[i].size) << c.name;
        EXPECT_EQ(c.scale, want[i].scale) << c.name;
        EXPECT_EQ(c.nullable, want[i].nullable) << c.name;
        EXPECT_EQ(c.relation, "T");
    }
    st.open();
    EXPECT_FALSE(st.fetch());
    EXPECT_FALSE(st.hasRow());
    // Without a current row isNull answers true, but value throws, so code that asks isNull first
    // gets by on an empty result.
    EXPECT_TRUE(st.isNull(0));
    EXPECT_THROW(st.value(std::size_t{0}), sql::EIBClientError);
    EXPECT_EQ(st.type(), sql::StatementType::Select);
}

TEST(Statement, FailingStatementRaisesAndLeavesNothingBehind)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(5))");
    t.exec("CREATE TABLE SRC (ID INTEGER)");
    // Key 3 is there from the start and is what the third inserted row will collide with.
    t.exec("INSERT INTO T VALUES (3, 'x')");
    t.exec("INSERT INTO SRC VALUES (1)");
    t.exec("INSERT INTO SRC VALUES (2)");
    t.exec("INSERT INTO SRC VALUES (3)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    const std::string text = "INSERT INTO T (ID) SELECT ID FROM SRC ORDER BY ID";
    st.prepare(text);
    try {
        st.execute();  // rows 1 and 2 go in, row 3 violates the key
        FAIL();
    } catch (const sql::EIBInterBaseError& e) {
        EXPECT_EQ(e.iscCode(), 335544665);  // unique key violation
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_EQ(e.sqlText(), text);
        EXPECT_NE(e.message().find("PRIMARY"), std::string::npos) << e.message();
    }
    // The statement undid its own rows; the transaction goes on.
    st.prepare("SELECT COUNT(*) FROM T");
    st.execute();
    // Only the row with key 3 is left. Keys 1 and 2 went in before the failure and were taken back
    // with it, though the transaction was neither committed nor rolled back.
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 1);
    tr.commit();
    tr.start();

    // A value longer than the parameter: the engine reports the truncation, nothing is cut.
    st.prepare("INSERT INTO T (ID, S) VALUES (:ID, :S)");
    st.setParam("ID", Variant(9));
    st.setParam("S", Variant("za długi tekst"));
    try {
        st.execute();
        FAIL();
    } catch (const sql::EIBInterBaseError& e) {
        EXPECT_EQ(e.iscCode(), 335544569);  // dynamic SQL error
        EXPECT_EQ(e.sqlCode(), -303);
        EXPECT_NE(e.message().find("string right truncation"), std::string::npos) << e.message();
    }
    // ID keeps its 9 from the failed run. The text is ten bytes in UTF-8 but five characters, so
    // the limit of VARCHAR(5) must be counted in characters.
    st.setParam("S", Variant("ąęśćż"));  // five characters fit, whatever their UTF-8 length
    st.execute();

    // Errors at prepare carry the text too.
    try {
        st.prepare("SELECT NO_SUCH_COLUMN FROM T");
        FAIL();
    } catch (const sql::EIBInterBaseError& e) {
        EXPECT_EQ(e.sqlCode(), -206);
        EXPECT_EQ(e.sqlText(), "SELECT NO_SUCH_COLUMN FROM T");
    }
    // The INSERT prepared before is gone as well: a failed prepare leaves the statement with
    // nothing to run.
    EXPECT_FALSE(st.isPrepared());
    tr.commit();
}

TEST(Statement, AmbiguousFieldIsAWarningInDialect1Only)
{
    const char* ddl[] = {"CREATE TABLE NM_MAIN (ID_OSOBY INTEGER, NAZWA VARCHAR(20))",
                         "CREATE TABLE NM_ADRES (ID_OSOBY INTEGER, ID_ADRESU INTEGER)",
                         "INSERT INTO NM_MAIN VALUES (1, 'a')", "INSERT INTO NM_ADRES VALUES (1, 5)"};
    // ID_OSOBY exists in both tables and is written without a prefix, which makes it ambiguous.
    // ID_ADRESU is in one table and can be checked for its value.
    const std::string query = "SELECT ID_OSOBY, ID_ADRESU FROM NM_MAIN M JOIN NM_ADRES A ON A.ID_OSOBY = M.ID_OSOBY";
    {
        TestDatabase t(1);
        for (const char* s : ddl) t.exec(s);
        sql::Transaction tr(t.db());
        tr.start();
        sql::Statement st(t.db(), tr);
        st.prepare(query);
        st.execute();
        EXPECT_EQ(st.value("ID_ADRESU").toInt(), 5);
    }
    {
        TestDatabase t(3);
        for (const char* s : ddl) t.exec(s);
        sql::Transaction tr(t.db());
        tr.start();
        sql::Statement st(t.db(), tr);
        // Dialect 3 refuses the text at prepare, so there is nothing to execute.
        EXPECT_THROW(st.prepare(query), sql::EIBInterBaseError);
    }
}

TEST(Statement, CursorEndsWithItsTransaction)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (A INTEGER)");
    t.exec("INSERT INTO T VALUES (1)");
    t.exec("INSERT INTO T VALUES (2)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("SELECT A FROM T ORDER BY A");
    st.open();
    ASSERT_TRUE(st.fetch());
    tr.commitRetaining();  // keeps the cursor
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 2);
    // Opening again starts from the first row. One fetch leaves the second row unread, so the
    // failure after the commit cannot be taken for the end of the data.
    st.open();
    ASSERT_TRUE(st.fetch());
    tr.commit();  // closes it
    EXPECT_FALSE(st.isOpen());
    // A closed cursor raises an error here instead of returning false, which would look like a
    // normal end of rows.
    EXPECT_THROW(st.fetch(), sql::EIBClientError);
    EXPECT_THROW(st.execute(), sql::EIBClientError);  // transaction not active
}

}  // namespace
