// Text copy of the user tables and its restore into empty tables of the same schema.
#include "DbSchema.h"
#include "ChildTest.h"
#include "TestDatabase.h"

#include "PROGMAIN/TableCopy.h"
#include "core/CodePage.h"
#include "core/Files.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <csignal>
#include <cstdio>

extern char** environ;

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
    EXPECT_EQ(files, (std::set<std::string>{"DOKUMENT", "GENERATR.SQL", "KOPIA.TXT", "PRZYKLAD", "WLASCICIEL"}));
    // The list names the copy and each table's rows; each file's row count names the copy.
    const std::string list = slurp(folder + "KOPIA.TXT");
    ASSERT_EQ(list.rfind("#KOPIA ", 0), 0u) << list;
    const std::string id = list.substr(7, list.find("\r\n") - 7);
    EXPECT_NE(list.find("\r\nWLASCICIEL 2\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("\r\nDOKUMENT 4\r\n"), std::string::npos) << list;
    if (!encipher)
        EXPECT_EQ(slurp(folder + "PRZYKLAD"), "\"ab\"|12|12.50| NULL |\r\n#WIERSZY 1 " + id + "\r\n");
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

    // Rows the server refuses among many (they travel several in one call): each is
    // reported with its line, the others are restored, the commits fall between calls.
    t.exec("DELETE FROM WLASCICIEL");
    std::string rows;
    for (int line = 1; line <= 70; ++line)
        rows += std::to_string(line == 30 ? 5 : line == 66 ? 7 : line) + "|\"nr " + std::to_string(line) + "\"|\r\n";
    std::ofstream(folder + "WLASCICIEL", std::ios::binary) << rows;
    restore.setCommitEvery(40);
    errors.clear();
    c = TableCopyCounts{};
    restore.restoreTable("WLASCICIEL", folder + "WLASCICIEL", false, c);
    EXPECT_EQ(c.rows, 68);
    EXPECT_EQ(c.failedRows, 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("WLASCICIEL, wiersz 30: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("WLASCICIEL, wiersz 66: ", 0), 0u) << errors[1];
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM WLASCICIEL").toInt(), 68);
    EXPECT_EQ(t.scalar("SELECT NAZWA FROM WLASCICIEL WHERE ID = 5").toString(), "nr 5");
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

// The schema with 20 owners and one sample row.
void ownersAndASample(TestDatabase& t)
{
    t.runSql(kSchema);
    for (int i = 1; i <= 20; ++i)
        t.exec("INSERT INTO WLASCICIEL VALUES (" + std::to_string(i) + ", 'Właściciel " + std::to_string(i) + "')");
    t.exec("INSERT INTO PRZYKLAD VALUES ('ab', 12, 12.50, NULL)");
}

// A copy that breaks off in a table replaces no file of the earlier copy and leaves nothing
// else behind: the earlier copy restores whole. The files are the owner's only.
TEST(TableCopy, ABrokenCopyKeepsTheEarlierOneAndFilesAreTheOwners)
{
    TestDatabase t, target;
    ownersAndASample(t);
    target.runSql(kSchema);
    const std::string folder = t.folder() + "/DATABKP/";
    std::filesystem::create_directories(folder);
    TableCopy copy(t.db());
    ASSERT_TRUE(copy.copyData(folder, false).ok());
    std::map<std::string, std::string> earlier;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        earlier[e.path().filename().string()] = slurp(e.path().string());
    EXPECT_EQ(earlier.size(), 5u);

    for (int i = 21; i <= 400; ++i)
        t.exec("INSERT INTO WLASCICIEL VALUES (" + std::to_string(i) + ", 'Właściciel " + std::to_string(i) + "')");
    t.exec("INSERT INTO PRZYKLAD VALUES ('cd', 13, 1.50, NULL)");
    std::string table;
    copy.onTable = [&](const std::string& name, const std::string&) { table = name; };
    copy.onRow = [&](int64_t n) {
        if (table == "PRZYKLAD" && n == 1)
            throw std::runtime_error("przerwane");
    };
    std::vector<std::string> errors;
    copy.onError = [&](const std::string& m, bool) { errors.push_back(m); };
    const TableCopyCounts c = copy.copyData(folder, false);
    EXPECT_EQ(c.failedTables, 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"przerwane"}));
    EXPECT_NE(TableCopy::resultText(false, c).find("\nŻaden plik tej kopii nie zastąpił plików poprzedniej kopii"),
              std::string::npos);
    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        after[e.path().filename().string()] = slurp(e.path().string());
    EXPECT_EQ(after, earlier);  // WLASCICIEL, copied whole before the break, replaced nothing

    TableCopy restore(target.db());
    const TableCopyCounts r = restore.restoreData(folder, false);
    EXPECT_TRUE(r.ok()) << TableCopy::resultText(true, r);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM WLASCICIEL").toInt(), 20);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM PRZYKLAD").toInt(), 1);

    // An older copy's file left readable by all becomes the owner's at the next copy.
    ::chmod((folder + "PRZYKLAD").c_str(), 0644);
    copy.onRow = {};
    ASSERT_TRUE(copy.copyData(folder, false).ok());
    struct stat st;
    for (const char* f : {"WLASCICIEL", "DOKUMENT", "PRZYKLAD", "GENERATR.SQL", "KOPIA.TXT"}) {
        ASSERT_EQ(::stat((folder + f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
}

// Folders whose files are not of one whole copy: files of another copy than the list names,
// a listed copy that never wrote its list, and a file that lost its row count among files
// that kept theirs.
TEST(TableCopy, FilesOfDifferentCopiesAreNotRestored)
{
    TestDatabase source, target;
    ownersAndASample(source);
    target.runSql(kSchema);
    const std::string a = source.folder() + "/A/", b = source.folder() + "/B/";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    TableCopy copy(source.db());
    ASSERT_TRUE(copy.copyData(a, false).ok());
    ASSERT_TRUE(copy.copyData(b, false).ok());
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> change;
        const char* refusal;  // the start of the refusal's second line, or empty
    };
    const std::vector<Case> cases = {
        {"a file of another copy", [&](const std::string& f) { std::filesystem::copy_file(b + "PRZYKLAD", f + "PRZYKLAD",
                                                                     std::filesystem::copy_options::overwrite_existing); },
         "Plik "},
        {"no list", [](const std::string& f) { std::filesystem::remove(f + "KOPIA.TXT"); }, "Kopia w folderze "},
        {"no list, a file of another copy",
         [&](const std::string& f) {
             std::filesystem::remove(f + "KOPIA.TXT");
             std::filesystem::copy_file(b + "PRZYKLAD", f + "PRZYKLAD", std::filesystem::copy_options::overwrite_existing);
         },
         "Kopia w folderze "},
        {"a file cut before its row count",
         [](const std::string& f) {
             std::string t = slurp(f + "WLASCICIEL");
             t.erase(t.rfind("#WIERSZY"));
             t.erase(t.size() / 2);
             t.erase(t.rfind("\r\n") + 2);
             std::ofstream(f + "WLASCICIEL", std::ios::binary | std::ios::trunc) << t;
         },
         ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string folder = source.folder() + "/C/";
        std::filesystem::remove_all(folder);
        std::filesystem::copy(a, folder);
        k.change(folder);
        for (const char* t : {"DOKUMENT", "WLASCICIEL", "PRZYKLAD"})
            target.exec(std::string("DELETE FROM ") + t);
        TableCopy restore(target.db());
        std::vector<std::string> errors;
        restore.onError = [&](const std::string& m, bool) { errors.push_back(m); };
        const TableCopyCounts c = restore.restoreData(folder, false);
        EXPECT_FALSE(c.ok());
        const std::string result = TableCopy::resultText(true, c);
        if (*k.refusal) {
            EXPECT_EQ(result.rfind("Odtwarzanie danych nie zostało wykonane, nic nie dopisano.\n" + std::string(k.refusal), 0),
                      0u)
                << result;
            EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM WLASCICIEL").toInt() +
                          target.scalar("SELECT COUNT(*) FROM PRZYKLAD").toInt(),
                      0);
        } else {
            // Not an older copy: a failed table, its rows not appended, the rest restored.
            EXPECT_EQ(c.failedTables, 1);
            EXPECT_EQ(c.untrailed, 0);
            EXPECT_EQ(errors.size(), 1u);
            EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM WLASCICIEL").toInt(), 0);
            EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM PRZYKLAD").toInt(), 1);
            EXPECT_NE(result.find("Odtwarzanie danych zakończone niepowodzeniem."), std::string::npos) << result;
        }
    }
}

const char* const kKillFolder = "VELMORA_COPY_KILL_FOLDER";
const char* const kKillAt = "VELMORA_COPY_KILL_AT";

// Run by the kill test below: a copy of 40 owners and two samples into the folder, killed
// at the step the test names (0: while its rows are written; n: before the n-th rename
// of the swap); a step past the last ends the copy whole.
TEST(TableCopyChild, KilledAtAStep)
{
    const char* folder = std::getenv(kKillFolder);
    const char* at = std::getenv(kKillAt);
    if (!folder || !at) GTEST_SKIP() << "run by the kill test only";
    TestDatabase t;
    ownersAndASample(t);
    for (int i = 21; i <= 40; ++i)
        t.exec("INSERT INTO WLASCICIEL VALUES (" + std::to_string(i) + ", 'Właściciel " + std::to_string(i) + "')");
    t.exec("INSERT INTO PRZYKLAD VALUES ('cd', 13, 1.50, NULL)");
    const int step = std::atoi(at);
    int renames = 0;
    TableCopy copy(t.db());
    copy.onRow = [&](int64_t n) {
        if (step == 0 && n == 5) ::kill(::getpid(), SIGKILL);
    };
    copy.onSwap = [&](const std::string&) {
        if (++renames == step) ::kill(::getpid(), SIGKILL);
    };
    EXPECT_TRUE(copy.copyData(std::string(folder) + "/", false).ok());
    std::printf("renames: %d\n", renames);
}

// A copy killed at each step of its swap, in a child process: the folder always restores
// one whole copy, the earlier one until the new list is in and the new one from then on,
// and the next copy leaves nothing of the killed one behind.
TEST(TableCopy, AKillAtAnyStepOfTheSwapLeavesOneWholeCopy)
{
    TestDatabase t, target;
    ownersAndASample(t);
    target.runSql(kSchema);
    const std::string earlier = t.folder() + "/EARLIER/", folder = t.folder() + "/DATABKP/";
    std::filesystem::create_directories(earlier);
    TableCopy copy(t.db());
    ASSERT_TRUE(copy.copyData(earlier, false).ok());
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(earlier))
        names.insert(e.path().filename().string());
    // 0: while rows are written; 1: the list; 2-5: DOKUMENT, GENERATR.SQL, PRZYKLAD and
    // WLASCICIEL moved in; 6: the hidden folder's removal; 7: not killed.
    for (int step = 0; step <= 7; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        std::filesystem::remove_all(folder);
        std::filesystem::copy(earlier, folder);
        const int status = childtest::run("TableCopyChild.KilledAtAStep",
                                          {std::string(kKillFolder) + "=" + folder, std::string(kKillAt) + "=" +
                                                                                        std::to_string(step)});
        if (step == 7)
            EXPECT_TRUE(childtest::exitedWith(status, 0)) << status;
        else
            ASSERT_TRUE(childtest::killedBy(status, SIGKILL)) << status;

        for (const char* table : {"DOKUMENT", "PRZYKLAD", "WLASCICIEL"})
            target.exec(std::string("DELETE FROM ") + table);
        TableCopy restore(target.db());
        const TableCopyCounts r = restore.restoreData(folder, false);
        EXPECT_TRUE(r.ok()) << TableCopy::resultText(true, r);
        const bool renewed = step >= 2;
        EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM WLASCICIEL").toInt(), renewed ? 40 : 20);
        EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM PRZYKLAD").toInt(), renewed ? 2 : 1);

        // The next copy: whole, and the folder holds its files alone.
        ASSERT_TRUE(copy.copyData(folder, false).ok());
        std::set<std::string> after;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            after.insert(e.path().filename().string());
        EXPECT_EQ(after, names);
    }
}

const char* const kFullDiskFolder = "VELMORA_FULL_DISK_FOLDER";

// Owners and documents of 1 000 characters each, `n` of both.
void ownersAndDocuments(TestDatabase& db, int from, int to)
{
    db.runSql("SET TERM ^;\nEXECUTE BLOCK AS DECLARE i INTEGER = " + std::to_string(from) + "; BEGIN WHILE (i <= " +
              std::to_string(to) + ") DO BEGIN INSERT INTO WLASCICIEL VALUES (:i, 'Właściciel ' || :i); "
              "INSERT INTO DOKUMENT (ID, ID_WL, T) VALUES (:i, :i, LPAD('', 1000, 'x')); i = i + 1; END END^\n"
              "SET TERM ;^\n");
}

// Run by the full-disk test in a mount namespace of its own, where the copy's folder is a
// tmpfs of 1 MB: a copy of 300 owners and documents, then one of 900 that fills the disk
// while its documents are written, then a restore of the folder.
TEST(TableCopyChild, FillsTheDisk)
{
    const char* folderVar = std::getenv(kFullDiskFolder);
    if (!folderVar) GTEST_SKIP() << "run by the full-disk test only";
    const std::string folder = std::string(folderVar) + "/";
    TestDatabase source, target;
    source.runSql(kSchema);
    target.runSql(kSchema);
    ownersAndDocuments(source, 1, 300);
    TableCopy copy(source.db());
    ASSERT_TRUE(copy.copyData(folder, false).ok());
    ownersAndDocuments(source, 301, 900);
    std::vector<std::string> errors;
    copy.onError = [&](const std::string& m, bool) { errors.push_back(m); };
    const TableCopyCounts c = copy.copyData(folder, false);
    ASSERT_FALSE(c.ok());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(core::SysErrorMessage(ENOSPC)), std::string::npos) << errors.front();

    TableCopy restore(target.db());
    const TableCopyCounts r = restore.restoreData(folder, false);
    const long long owners = target.scalar("SELECT COUNT(*) FROM WLASCICIEL").toInt64();
    const long long documents = target.scalar("SELECT COUNT(*) FROM DOKUMENT").toInt64();
    // A state that existed, restored as a success: the earlier copy whole.
    EXPECT_TRUE(r.ok()) << TableCopy::resultText(true, r);
    EXPECT_EQ(owners, 300);
    EXPECT_EQ(documents, 300);
}

// A full disk during a copy, for real: a tmpfs mounted in a user and mount namespace of a
// child process (no root needed), where the child test above runs.
TEST(TableCopy, AFullDiskDuringACopyLeavesTheEarlierCopyWhole)
{
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelny-dysk-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // The child's engine keeps its lock files apart: the shared folder may be reachable
    // only through groups a user namespace drops.
    const std::string lock = folder + "-blokady";
    std::filesystem::create_directories(lock);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=TableCopyChild.FillsTheDisk";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kFullDiskFolder) + "=" + folder);
    env.push_back("FIREBIRD_LOCK=" + lock);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    const std::string uidMap = "0 " + std::to_string(::getuid()) + " 1";
    const std::string gidMap = "0 " + std::to_string(::getgid()) + " 1";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Only system calls between fork and exec.
        auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0) ::close(fd);
            return ok;
        };
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", uidMap) ||
            !put("/proc/self/gid_map", gidMap))
            ::_exit(77);
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0)
            ::_exit(77);
        ::execve(self.c_str(), argv, envp.data());
        ::_exit(78);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(lock);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this kernel lets no user namespace mount a tmpfs";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child test failed: " << status;
}

}  // namespace
