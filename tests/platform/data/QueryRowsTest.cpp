// Rows a query stores as it fetches them read back as the driver reads them: every column
// kind, NULL, empty and long texts, amounts of every scale, dates and blobs, in both SQL
// dialects, against a real embedded Firebird database.
#include "data/Field.h"
#include "data/Query.h"
#include "data/RowStore.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace data;

namespace {

std::string longText(std::size_t n)
{
    const std::string part = "Zażółć gęślą jaźń 0123456789 ";
    std::string s;
    while (s.size() < n)
        s += part;
    return s;
}

struct Dialect {
    int number;
    const char* table;
    std::vector<std::string> rows;   // the values after ID
};

// Every kind the driver reads: dialect 1 keeps decimals of more than nine digits and its
// DATE (a timestamp) as doubles; dialect 3 has BIGINT, TIME and BOOLEAN. The last row has
// NULL texts before texts with a value.
std::vector<Dialect> dialects()
{
    const std::string longA = longText(5000), longB = longText(300);
    return {
        {1,
         "CREATE TABLE T (ID INTEGER NOT NULL, S SMALLINT, I INTEGER, N41 NUMERIC(4,1), N92 NUMERIC(9,2), "
         "N152 NUMERIC(15,2), N184 NUMERIC(18,4), N186 NUMERIC(18,6), F FLOAT, D DOUBLE PRECISION, DT DATE, "
         "C1 CHAR(1), C10 CHAR(10), V VARCHAR(100), VL VARCHAR(8000), O CHAR(4) CHARACTER SET OCTETS, "
         "M BLOB SUB_TYPE 1, B BLOB SUB_TYPE 0)",
         {"NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
          "-32768, 2147483647, -999.9, 9999999.99, -1234567890123.45, 12345678901.2345, -123456.654321, 1.5, "
          "-2.25e100, '2024-02-29 13:45:30', 'ą', 'ab', '', '" + longA + "', 'ab' || ASCII_CHAR(0) || ASCII_CHAR(255), "
          "'" + longB + "', 'bajty'",
          "0, 0, 0, 0, 0, 0, 0, 0, 0, '1899-12-29 06:00:00', ' ', '', 'Łódź', '', '', '', ''",
          "1, NULL, 1.5, NULL, 2.5, NULL, 3.5, NULL, 4.5, NULL, NULL, 'x', NULL, 'yy', NULL, 'zzz', NULL"}},
        {3,
         "CREATE TABLE T (ID INTEGER NOT NULL, S SMALLINT, I INTEGER, BI BIGINT, N41 NUMERIC(4,1), "
         "N92 NUMERIC(9,2), N152 NUMERIC(15,2), N184 NUMERIC(18,4), N185 NUMERIC(18,5), N180 NUMERIC(18,0), "
         "F FLOAT, D DOUBLE PRECISION, DA DATE, TI TIME, TS TIMESTAMP, BO BOOLEAN, C1 CHAR(1), C10 CHAR(10), "
         "V VARCHAR(100), VL VARCHAR(8000), O CHAR(4) CHARACTER SET OCTETS, M BLOB SUB_TYPE 1, B BLOB SUB_TYPE 0)",
         {"NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
          "NULL, NULL, NULL, NULL, NULL",
          "32767, -2147483648, 9223372036854775807, 999.9, -9999999.99, 922337203685477.58, -92233720368547.7580, "
          "1234567890123.45678, -999999999999999999, -0.1, 1e-300, '2024-02-29', '23:59:59.9999', "
          "'1600-01-01 00:00:00.0001', TRUE, 'ń', 'abc', '', '" + longA + "', ASCII_CHAR(0) || 'ab', '" + longB +
              "', 'bajty'",
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '1899-12-30', '00:00:00', '1899-12-29 18:00:00', FALSE, ' ', '', "
          "'Łódź', '', '', '', ''",
          "1, NULL, 2, NULL, 2.5, NULL, 3.5, NULL, 4, NULL, 5, NULL, '12:00', NULL, TRUE, NULL, 'x', NULL, 'yy', "
          "NULL, 'zzz', NULL"}},
    };
}

class QueryRowsTest : public ::testing::TestWithParam<int> {};

TEST_P(QueryRowsTest, StoredRowsReadAsTheDriverReadsThem)
{
    const Dialect d = dialects()[std::size_t(GetParam())];
    TestDatabase tdb(d.number);
    tdb.exec(d.table);
    for (std::size_t r = 0; r < d.rows.size(); ++r)
        tdb.exec("INSERT INTO T VALUES (" + std::to_string(r + 1) + ", " + d.rows[r] + ")");

    const std::string text = "SELECT * FROM T ORDER BY ID";
    sql::Transaction tr(tdb.db());
    tr.start();
    std::vector<std::vector<core::Variant>> expected;
    std::vector<std::string> names;
    {
        sql::Statement st(tdb.db(), tr);
        st.prepare(text);
        for (std::size_t c = 0; c < st.columnCount(); ++c)
            names.push_back(st.column(c).name);
        st.open();
        while (st.fetch()) {
            expected.emplace_back();
            for (std::size_t c = 0; c < st.columnCount(); ++c)
                expected.back().push_back(st.value(c));
        }
    }
    ASSERT_EQ(expected.size(), d.rows.size());
    Query q(tdb.db(), tr, "qT");
    q.SetSQL(text);
    // Twice: the second opening reuses the kept statement.
    for (int opening = 0; opening < 2; ++opening) {
        q.Open();
        std::vector<Field*> fields = q.FieldList();
        ASSERT_EQ(fields.size(), names.size());
        std::size_t r = 0;
        for (q.First(); !q.Eof(); q.Next(), ++r) {
            ASSERT_LT(r, expected.size());
            for (std::size_t c = 0; c < fields.size(); ++c) {
                SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + names[c]);
                const core::Variant& want = expected[r][c];
                const core::Variant got = fields[c]->Value();
                EXPECT_EQ(fields[c]->IsNull(), want.isNull());
                EXPECT_EQ(got.type(), want.type());
                EXPECT_TRUE(got.sameAs(want)) << got.toString() << " / " << want.toString();
            }
        }
        EXPECT_EQ(r, expected.size());
        q.Close();
        q.UnPrepare();
    }
    tr.commit();
}

INSTANTIATE_TEST_SUITE_P(Dialects, QueryRowsTest, ::testing::Values(0, 1),
                         [](const auto& info) { return "Dialect" + std::to_string(info.param == 0 ? 1 : 3); });

// A row built value by value stores what addFetched stores of the same values, also when a
// value's kind is not its column's (the kinds are converted as a Variant converts them).
TEST(RowStoreBuiltRow, StoresWhatAddFetchedStores)
{
    const std::vector<FieldDef> defs = {
        {"B", FieldType::ftBoolean}, {"S", FieldType::ftSmallint}, {"I", FieldType::ftInteger},
        {"L", FieldType::ftLargeint}, {"F", FieldType::ftFloat},   {"C", FieldType::ftBCD, 2},
        {"D", FieldType::ftDateTime}, {"T1", FieldType::ftString, 20}, {"T2", FieldType::ftMemo},
    };
    auto dt = [](double v) { return core::Variant::fromDateTime(v); };
    const core::Variant big = core::Variant(int64_t(1) << 40);
    const core::Variant amount = core::Variant(core::Currency::fromRaw(-123456));
    const std::vector<std::vector<core::Variant>> rows = {
        // each value of its column's own kind
        {true, 7, -8, big, 2.5, amount, dt(45000.25), std::string("ąę"), std::string(300, 'x')},
        {{}, {}, {}, {}, {}, {}, {}, {}, {}},
        {false, {}, 0, {}, 0.0, {}, dt(-1.5), std::string(), {}},
        {true, {}, 1, {}, {}, amount, {}, {}, std::string("tekst")},
        // other kinds: numbers into texts and amounts, text into numbers, a double as a date
        {1, 5, 3.0, 9, 4, 12, 45000.5, 42, amount},
        {{}, std::string("12"), std::string("-5"), std::string("77"), std::string("2"), std::string("3"), 2.0,
         dt(1.0), 2.5},
    };
    RowStore viaVariants(defs), built(defs);
    for (const auto& values : rows) {
        const RowId want = viaVariants.addFetched(values);
        built.beginRow();
        for (std::size_t c = 0; c < values.size(); ++c) {
            const core::Variant& v = values[c];
            const int col = int(c);
            switch (v.type()) {
            case core::VarType::Null: built.putNull(col); break;
            case core::VarType::Bool: built.putBool(col, v.toBool()); break;
            case core::VarType::Int: built.putInt(col, v.toInt()); break;
            case core::VarType::Int64: built.putInt64(col, v.toInt64()); break;
            case core::VarType::Double: built.putDouble(col, v.toDouble()); break;
            case core::VarType::Currency: built.putCurrency(col, v.toCurrency()); break;
            case core::VarType::DateTime: built.putDateTime(col, v.toDateTime()); break;
            default: built.putText(col, v.stringRef()); break;
            }
        }
        const RowId got = built.addBuilt();
        for (std::size_t c = 0; c < defs.size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(want) + ", column " + defs[c].name);
            const core::Variant a = viaVariants.get(viaVariants.data(want), int(c));
            const core::Variant b = built.get(built.data(got), int(c));
            EXPECT_EQ(b.type(), a.type());
            EXPECT_TRUE(b.sameAs(a)) << b.toString() << " / " << a.toString();
        }
    }
    EXPECT_EQ(built.bytesUsed(), viaVariants.bytesUsed());

    // A row missing a column's value is refused, and the next one builds whole.
    built.beginRow();
    built.putBool(0, true);
    EXPECT_THROW(built.addBuilt(), core::EDatabaseError);
    EXPECT_EQ(built.liveCount(), rows.size());
}

} // namespace
