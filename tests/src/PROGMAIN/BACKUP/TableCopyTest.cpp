// Text copy of the user tables and its restore into empty tables of the same schema.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "PROGMAIN/TableCopy.h"
#include "core/CodePage.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const char* kSchema = R"(
CREATE TABLE WLASCICIEL (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(60));
CREATE TABLE DOKUMENT (ID INTEGER NOT NULL PRIMARY KEY, ID_WL INTEGER REFERENCES WLASCICIEL(ID),
  T VARCHAR(2000), C CHAR(4), KWOTA NUMERIC(15,2), D DATE, F DOUBLE PRECISION, M BLOB SUB_TYPE 1,
  PODWOJNE COMPUTED BY (ID * 2));
CREATE TABLE PRZYKLAD (T VARCHAR(10), I INTEGER, K NUMERIC(15,2), D DATE);
CREATE VIEW V_DOKUMENT AS SELECT ID, T FROM DOKUMENT;
CREATE GENERATOR GEN_DOK;
SET GENERATOR GEN_DOK TO 41;
)";

std::string slurp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every row of a table, each value as text with nulls marked, ordered by the first column.
std::vector<std::string> rows(sql::Database& db, const std::string& select)
{
    sql::Transaction tr(db);
    tr.start();
    sql::Statement st(db, tr);
    st.prepare(select);
    st.open();
    std::vector<std::string> r;
    while (st.fetch()) {
        std::string line;
        for (std::size_t i = 0; i < st.columnCount(); ++i)
            line += (st.isNull(i) ? std::string("<null>") : st.value(i).toString()) + "\x1f";
        r.push_back(line);
    }
    return r;
}

class TableCopyTest : public ::testing::TestWithParam<bool> {};

TEST_P(TableCopyTest, RowsComeBackEqualInEmptyTables)
{
    const bool encipher = GetParam();
    TestDatabase source, target;
    source.runSql(kSchema);
    target.runSql(kSchema);
    const std::string folder = source.folder() + "/DATABKP/";
    std::filesystem::create_directories(folder);
    source.exec("INSERT INTO WLASCICIEL VALUES (1, 'Zażółć gęślą jaźń ˙')");
    source.exec("INSERT INTO WLASCICIEL VALUES (2, NULL)");
    source.exec("INSERT INTO PRZYKLAD VALUES ('ab', 12, 12.50, NULL)");
    source.exec("INSERT INTO DOKUMENT (ID, ID_WL, T, C, KWOTA, D, F, M) VALUES (1, 1, 'a|b' || ASCII_CHAR(10) || 'c' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                "|| 'd \"cyt\" \\n \\ ''); DROP TABLE WLASCICIEL; --' || ASCII_CHAR(9) || ASCII_CHAR(1) || "
                "ASCII_CHAR(26) || ' Łódź ', 'ab', -12.5, '15.03.2011 14:05:09', 0.1, 'notatka|z kreską' || "
                "ASCII_CHAR(10))");
    source.exec("INSERT INTO DOKUMENT (ID, ID_WL, T, C, KWOTA, D, F, M) VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    source.exec("INSERT INTO DOKUMENT (ID, ID_WL, T, C, KWOTA, D, F, M) VALUES (3, 2, '" + std::string(1500, 'y') + "', '    ', 0, '29.02.2024', -1e300, '')");
    source.exec("INSERT INTO DOKUMENT (ID, ID_WL, T, C, KWOTA, D, F, M) VALUES (4, 2, '   ', '', 1234567890123.45, '01.01.1900 00:00:01', 3, 'x')");

    TableCopy copy(source.db());
    const TableCopyCounts copied = copy.copyData(folder, encipher);
    EXPECT_TRUE(copied.ok());
    EXPECT_EQ(copied.rows, 7);
    EXPECT_EQ(TableCopy::resultText(false, copied), "Kopia bazy danych została wykonana.");

    // Only the base tables and the generators' file; no view, no system table.
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"DOKUMENT", "GENERATR.SQL", "PRZYKLAD", "WLASCICIEL"}));
    if (!encipher)
        EXPECT_EQ(slurp(folder + "PRZYKLAD"), "\"ab\"|12|12.50| NULL |\r\n#WIERSZY 1\r\n");
    else
        EXPECT_EQ(slurp(folder + "DOKUMENT").find("Łódź"), std::string::npos);

    TableCopy restore(target.db());
    restore.setCommitEvery(2);
    std::vector<std::string> errors;
    restore.onError = [&](const std::string& m, bool) { errors.push_back(m); };
    const TableCopyCounts restored = restore.restoreData(folder, encipher);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(restored.ok());
    EXPECT_EQ(restored.rows, 7);
    EXPECT_EQ(TableCopy::resultText(true, restored),
              "Bazy danych została odtworzona.\nWiersze odtworzone: 7, wiersze z błędami: 0.");
    for (const char* select : {"SELECT * FROM WLASCICIEL ORDER BY ID", "SELECT * FROM DOKUMENT ORDER BY ID",
                               "SELECT * FROM PRZYKLAD"})
        EXPECT_EQ(rows(target.db(), select), rows(source.db(), select)) << select;
}

INSTANTIATE_TEST_SUITE_P(PlainAndEnciphered, TableCopyTest, ::testing::Bool());

TEST(TableCopy, GeneratorsAreReadWithoutMovingThem)
{
    TestDatabase t;
    t.runSql(kSchema);
    t.exec("CREATE GENERATOR GEN_ZERO");
    const std::string folder = t.folder() + "/";
    TableCopy copy(t.db());
    copy.copyData(folder, false);
    EXPECT_EQ(slurp(folder + "GENERATR.SQL"), "SET GENERATOR GEN_DOK TO 41 ;\r\nSET GENERATOR GEN_ZERO TO 0 ;\r\n");
    EXPECT_EQ(t.scalar("SELECT GEN_ID(GEN_DOK, 0) FROM RDB$DATABASE").toInt(), 41);
}

TEST(TableCopy, FailedRowsAreCountedAndTheOthersStay)
{
    TestDatabase t;
    t.runSql(kSchema);
    const std::string folder = t.folder() + "/";
    std::ofstream(folder + "WLASCICIEL", std::ios::binary)
        << "1|\"jeden\"|\r\n2|\"dwa\"|\"nadmiarowe\"|\r\n3|\"trzy\"|\r\nx|\"zle\"|\r\n4|\"cztery\"|\r\n";
    std::ofstream(folder + "DOKUMENT", std::ios::binary) << "";
    TableCopy restore(t.db());
    restore.setCommitEvery(3);
    std::vector<std::string> errors;
    restore.onError = [&](const std::string& m, bool) { errors.push_back(m); };
    TableCopyCounts c = restore.restoreData(folder, false);  // no PRZYKLAD file: a failed table
    EXPECT_EQ(c.rows, 3);
    EXPECT_EQ(c.failedRows, 2);
    EXPECT_EQ(c.failedTables, 1);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(t.scalar("SELECT LIST(ID) FROM (SELECT ID FROM WLASCICIEL ORDER BY ID)").toString(), "1,3,4");
    EXPECT_EQ(TableCopy::resultText(true, c),
              "Odtwarzanie danych zakończone niepowodzeniem.\nWiersze odtworzone: 3, wiersze z błędami: 2.\n"
              "Tabele z błędami: 1.\nPliki starszej kopii bez liczby wierszy (kompletność niesprawdzona): 2.");

    // The same file again: every row breaks the primary key.
    c = TableCopyCounts{};
    restore.restoreTable("WLASCICIEL", folder + "WLASCICIEL", false, c);
    EXPECT_EQ(c.rows, 0);
    EXPECT_EQ(c.failedRows, 5);
    EXPECT_FALSE(c.ok());
}

TEST(TableCopy, EncipheredLinesCarryEveryByte)
{
    TestDatabase t;
    TableCopy copy(t.db());
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (const std::string& plain : {all, std::string("\"ab\"|12|"), std::string(70, '\n')}) {
        const std::string stored = copy.encodeLine(plain, true);
        EXPECT_EQ(stored.find_first_of("\r\n\x1a"), std::string::npos);
        EXPECT_EQ(copy.decodeLine(stored, true), plain);
    }
    // Another key does not read the line back.
    TableCopy other(t.db());
    other.setKey("inny klucz");
    EXPECT_NE(other.decodeLine(copy.encodeLine("\"ab\"|12|", true), true), "\"ab\"|12|");
    EXPECT_EQ(TableCopy::builtInKey().size(), 68u);
}

// The programs' own schema with its seeded rows and a person: copied, then restored into its
// tables emptied in another database made from the same scripts, every table comes back equal
// (triggers, checks and foreign keys of the schema included).
TEST(TableCopy, TheProgramsSchemaComesBackWhole)
{
    TestDatabase source, target;
    buildSchema(source);
    buildSchema(target);
    source.exec("INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, TELEFON, REJ_DATA) VALUES "
                "(7001, 'F', 'Źdźbło \"Ala\" | Łęcka', '48600100200', '15.03.2011 14:05:09')");
    source.exec("INSERT INTO NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) VALUES (7001, 'Źdźbło', 'Ala', 'K')");
    const std::string folder = source.folder() + "/DATABKP/";
    std::filesystem::create_directories(folder);

    TableCopy copy(source.db());
    const std::vector<std::string> tables = copy.userTables();
    ASSERT_GT(tables.size(), 10u);
    std::vector<std::string> errors;
    copy.onError = [&](const std::string& m, bool) { errors.push_back(m); };
    EXPECT_TRUE(copy.copyData(folder, true).ok());

    // Children first, so that no foreign key stops the emptying.
    for (auto t = tables.rbegin(); t != tables.rend(); ++t)
        target.exec("DELETE FROM " + *t);
    TableCopy restore(target.db());
    restore.onError = copy.onError;
    const TableCopyCounts c = restore.restoreData(folder, true);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(c.ok()) << TableCopy::resultText(true, c);
    for (const auto& t : tables)
        EXPECT_EQ(rows(target.db(), "SELECT * FROM " + t + " ORDER BY 1"), rows(source.db(), "SELECT * FROM " + t + " ORDER BY 1"))
            << t;
}

// A copy of 20 owners, then the file changed as a case says, restored into empty tables.
struct RestoreCase {
    const char* name;
    bool encipheredCopy;
    bool decipher;
    const char* key;  // of the restore; "" the built-in one
    std::function<void(std::vector<std::string>& lines)> change;  // the lines without the trailer's
    int64_t rows;
    int64_t failedRows;
    bool refused;
    bool untrailed = false;
};

std::vector<std::string> fileLines(const std::string& file)
{
    std::vector<std::string> lines;
    std::istringstream in(slurp(file));
    for (std::string l; std::getline(in, l);)
        lines.push_back(l + "\n");
    return lines;
}

TEST(TableCopy, ARestoreSaysWhatItRestored)
{
    const auto noChange = [](std::vector<std::string>&) {};
    const auto blankAfter5 = [](std::vector<std::string>& l) { l.insert(l.begin() + 5, "\r\n"); };
    const std::vector<RestoreCase> cases = {
        {"plain", false, false, "", noChange, 20, 0, false},
        {"enciphered", true, true, "", noChange, 20, 0, false},
        {"\"encrypted\" ticked over a plain copy", false, true, "", noChange, 0, 0, true},
        {"enciphered copy read as plain", true, false, "", noChange, 0, 0, true},
        {"the other key", true, true, "inny klucz szyfru", noChange, 0, 0, true},
        {"a blank line after row 5", false, false, "", blankAfter5, 20, 0, false},
        {"a blank line after row 5, enciphered", true, true, "", blankAfter5, 20, 0, false},
        {"a line without a bar at row 8", false, false, "", [](auto& l) { l[7] = "zepsuty wiersz\r\n"; }, 19, 1,
         false},
        {"an enciphered line cut short at row 8", true, true, "", [](auto& l) { l[7] = l[7].substr(0, 9) + "\r\n"; },
         19, 1, false},
        {"rows 15 and 16 lost", false, false, "", [](auto& l) { l.erase(l.begin() + 14, l.begin() + 16); }, 18, 2,
         false},
        {"an older copy without the row count", false, false, "", [](auto& l) { l.pop_back(); }, 20, 0, false,
         true},
    };
    for (const RestoreCase& k : cases) {
        SCOPED_TRACE(k.name);
        TestDatabase source, target;
        source.runSql(kSchema);
        target.runSql(kSchema);
        for (int i = 1; i <= 20; ++i)
            source.exec("INSERT INTO WLASCICIEL VALUES (" + std::to_string(i) + ", 'Właściciel " + std::to_string(i) + "')");
        const std::string folder = source.folder() + "/DATABKP/";
        std::filesystem::create_directories(folder);
        TableCopy copy(source.db());
        ASSERT_TRUE(copy.copyData(folder, k.encipheredCopy).ok());
        std::vector<std::string> lines = fileLines(folder + "WLASCICIEL");
        ASSERT_EQ(lines.size(), 21u);
        k.change(lines);
        std::string text;
        for (const auto& l : lines)
            text += l;
        std::ofstream(folder + "WLASCICIEL", std::ios::binary | std::ios::trunc) << text;

        TableCopy restore(target.db());
        restore.setKey(k.key);
        std::vector<std::string> errors;
        restore.onError = [&](const std::string& m, bool) { errors.push_back(m); };
        const TableCopyCounts c = restore.restoreData(folder, k.decipher);
        EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM WLASCICIEL").toInt64(), k.rows);
        EXPECT_EQ(c.rows, k.rows);
        EXPECT_EQ(c.failedRows, k.failedRows);
        EXPECT_EQ(errors.size(), k.failedRows ? 1u : 0u);  // a box for the bad line or for the lost ones
        EXPECT_EQ(c.untrailed, k.untrailed ? 1 : 0);
        const std::string result = TableCopy::resultText(true, c);
        if (k.refused) {
            EXPECT_FALSE(c.ok());
            EXPECT_EQ(result.rfind("Odtwarzanie danych nie zostało wykonane, nic nie dopisano.\nPierwszy wiersz pliku " +
                                       folder + "WLASCICIEL nie daje się odczytać: kopia jest zaszyfrowana innym kluczem",
                                   0),
                      0u)
                << result;
        } else {
            EXPECT_EQ(c.ok(), k.failedRows == 0);
            EXPECT_NE(result.find("Wiersze odtworzone: " + std::to_string(k.rows) +
                                  ", wiersze z błędami: " + std::to_string(k.failedRows) + "."),
                      std::string::npos)
                << result;
            EXPECT_EQ(result.find("Pliki starszej kopii") != std::string::npos, k.untrailed) << result;
        }
    }
}

// A copy that breaks off in a table keeps the earlier copy's file whole and leaves nothing
// else behind; the files are the owner's only.
TEST(TableCopy, ABrokenCopyKeepsTheEarlierOneAndFilesAreTheOwners)
{
    TestDatabase t;
    t.runSql(kSchema);
    for (int i = 1; i <= 20; ++i)
        t.exec("INSERT INTO WLASCICIEL VALUES (" + std::to_string(i) + ", 'Właściciel " + std::to_string(i) + "')");
    const std::string folder = t.folder() + "/DATABKP/";
    std::filesystem::create_directories(folder);
    TableCopy copy(t.db());
    ASSERT_TRUE(copy.copyData(folder, false).ok());
    struct stat st;
    for (const char* f : {"WLASCICIEL", "DOKUMENT", "GENERATR.SQL"}) {
        ASSERT_EQ(::stat((folder + f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
    // An older copy's file left readable by all becomes the owner's at the next copy.
    ::chmod((folder + "PRZYKLAD").c_str(), 0644);
    const std::string before = slurp(folder + "WLASCICIEL");

    for (int i = 21; i <= 400; ++i)
        t.exec("INSERT INTO WLASCICIEL VALUES (" + std::to_string(i) + ", 'Właściciel " + std::to_string(i) + "')");
    std::string table;
    copy.onTable = [&](const std::string& name, const std::string&) { table = name; };
    copy.onRow = [&](int64_t n) {
        if (table == "WLASCICIEL" && n == 300)
            throw std::runtime_error("przerwane");
    };
    std::vector<std::string> errors;
    copy.onError = [&](const std::string& m, bool) { errors.push_back(m); };
    const TableCopyCounts c = copy.copyData(folder, false);
    EXPECT_EQ(c.failedTables, 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"przerwane"}));
    EXPECT_EQ(slurp(folder + "WLASCICIEL"), before);
    ASSERT_EQ(::stat((folder + "PRZYKLAD").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"DOKUMENT", "GENERATR.SQL", "PRZYKLAD", "WLASCICIEL"}));
}

}  // namespace
