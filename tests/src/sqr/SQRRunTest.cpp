// Report runs on the embedded database: the fixture script's three outputs against golden
// files, the output-file rule, parameter literals and run errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "SqrDb.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/StringList.h"
#include "core/Text.h"
#include "sqr/SQRScriptFile.h"
#include "sqr/T_MNG_SQR_HTMLTAB.h"
#include "sqr/T_MNG_SQR_TXT.h"

namespace fs = std::filesystem;

namespace {

// GR already holds the inner quotes, so putting it in quotes turns A','B into 'A','B' for the IN
// list. MAXID has TYP=1 and goes in unquoted, as 5. UKRYTA is summed, yet its size of -1 keeps it
// out of the page's columns.
const char* const kFixture =
    "[REPORT]\r\nname=nieużywana\r\ntype=0\r\n"
    "[HEADER]\r\nno=2\r\nline1=Zestawienie opłat\r\nline2=za rok :ROK\r\n"
    "[HEADER_EXT]\r\nno=1\r\nline1=Grupy :GR\r\n"
    "[FOOTER]\r\nno=3\r\nline1=Sporządził: <i>\r\nline2=:OPER\r\nline3=</i>\r\n"
    "[SQL]\r\nno=3\r\nline1=SELECT GRUPA, PODGR, NAZWA, KWOTA, UKRYTA FROM SQR_WIERSZE\r\n"
    "line2=WHERE GRUPA IN (:GR) AND ID <= :MAXID\r\nline3=ORDER BY ID\r\n"
    "[PARAMS]\r\nROK=2011\r\nGR=A','B\r\nMAXID=5\r\nOPER=Jan & Anna\r\n"
    "[PARAM_MAXID]\r\nTYP=1\r\n[PARAM_GR]\r\nTYP=4\r\nRODZAJ=2\r\n"
    "[DISPLAYNAMES]\r\nNAZWA=Nazwa płatnika\r\nKWOTA=Kwota\r\n"
    "[FIELDSIZES]\r\nUKRYTA=-1\r\nNAZWA=20\r\n"
    "[DISPLAYFORMATS]\r\nKWOTA=0.00\r\n"
    "[SUMFIELDS]\r\nKWOTA=0\r\nUKRYTA=0\r\n"
    "[GROUPS]\r\nGRUPA=0\r\nPODGR=0\r\n"
    "[CFG]\r\nvertical=|\r\nhorizontal=-\r\nno=1\r\nwidth_no=3\r\n"
    "[HTML]\r\nfont=Arial\r\nsizef=10\r\n";

struct Run {
    std::string folder;
    std::string path;
};

// The report type is set after loading because the script text carries type=0, which would
// otherwise win. loadScript returns the parameter values as a list, which is put into the script
// here for the substitution.
sqr::SQRScript fixtureScript(const std::string& folder, int type) {
    std::string file = folder + "fixture.sqr";
    core::SaveTextFile(file, kFixture);
    sqr::SQRScript s;
    s.setParamValues(sqr::loadScript(file, s));
    s.setReportType(type);
    fs::remove(file);
    return s;
}

// The clock override lasts until the report is written, so the tests can expect the fixed output
// name SQR__1405D09.
std::string run(const sqr::SQRScript& s, const std::string& folder) {
    core::FixedClock clock(fixedMoment());
    core::ClockOverride use(clock);
    return sqr::createSQRraps(s.reportType())->run(s, folder);
}

std::string golden(const std::string& name) {
    return std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/sqr/golden/" + name;
}

// Compares with the golden file; the page's links name the output folder, which the
// golden file holds as @FOLDER@.
void expectGolden(const std::string& path, const std::string& name, const std::string& folder) {
    std::string bytes = readBytes(path);
    // folder ends in a slash, so the marker gets one too. The loop ends because the marker does
    // not contain the folder.
    for (std::size_t at; (at = bytes.find(folder)) != std::string::npos;) bytes.replace(at, folder.size(), "@FOLDER@/");
    // With SQR_WRITE_GOLDEN set, the output becomes the golden file first and is then compared
    // with itself. The temporary stream closes at the end of the statement, so the bytes are
    // written before the read below.
    if (std::getenv("SQR_WRITE_GOLDEN")) std::ofstream(golden(name), std::ios::binary) << bytes;
    EXPECT_EQ(bytes, readBytes(golden(name))) << name;
}

// Gives the status of std::system, where 0 means success. For a pipe that is the status of the
// last command, so grep -qx decides: 0 only if a whole line matches.
int shell(const std::string& cmd) { return std::system(cmd.c_str()); }

} // namespace

class SQRRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SqrDb::get(); }
};

TEST_F(SQRRun, FixtureOutputsMatchGoldenFiles) {
    const struct {
        int type;
        const char* ext;
        const char* golden;
    } kinds[] = {{1, ".txt", "fixture.txt"}, {3, ".xml", "fixture.xml"}, {0, ".html", "fixture.html"},
                 {4, ".xml", "fixture_template.xml"}};
    for (const auto& k : kinds) {
        // Types 3 and 4 write the same name, SQR__1405D09.xml, so a folder for each type keeps
        // their outputs apart.
        std::string folder = freshFolder(std::string("golden") + std::to_string(k.type));
        std::string path = run(fixtureScript(folder, k.type), folder);
        EXPECT_EQ(path, folder + "SQR__1405D09" + k.ext);
        expectGolden(path, k.golden, folder);
    }
}

TEST_F(SQRRun, TemplateDocumentIsWellFormedAndOnlyInTheReducedEdition) {
    std::string folder = freshFolder("template");
    std::string xml = run(fixtureScript(folder, 4), folder);
    EXPECT_EQ(shell("xmllint --noout '" + xml + "'"), 0);
    // Sum rows: x, y of A, A; y, z of B, B; the total row.
    EXPECT_EQ(shell("xmllint --xpath 'count(//ROW[@SUM])' '" + xml + "' | grep -qx 7"), 0);
    EXPECT_EQ(shell("xmllint --xpath 'string(//ROW[@SUM=\"2\"]/FIELD[NAME=\"KWOTA\"]/DATA)' '" + xml +
                    "' | grep -qx 113.75"),
              0);

    // The run() helper does not pass the second argument of createSQRraps, so the clock is fixed
    // here again. With true, type 4 gives an HTML page in place of the XML document.
    core::FixedClock clock(fixedMoment());
    core::ClockOverride use(clock);
    std::string html = sqr::createSQRraps(4, true)->run(fixtureScript(folder, 4), folder);
    EXPECT_EQ(html, folder + "SQR__1405D09.html");
    EXPECT_FALSE(fs::exists(xml));  // the earlier output of the folder went
}

TEST_F(SQRRun, XmlIsWellFormedAndPageHasRowsBreaksAndSpans) {
    std::string folder = freshFolder("xmllint");
    sqr::SQRScript s = fixtureScript(folder, 3);
    std::string xml = run(s, folder);
    EXPECT_EQ(shell("xmllint --noout '" + xml + "'"), 0);
    EXPECT_EQ(shell("xmllint --xpath 'count(//ROW[@SUM])' '" + xml + "' | grep -qx 7"), 0);

    s = fixtureScript(folder, 0);
    // Pages of 3 and then 4 rows split thirteen table rows into 3, 4, 4 and 2, which fits the
    // three zlam rows counted below.
    s.setFirstPageRows(3);
    s.setNextPageRows(4);
    s.setSqlText(" SELECT GRUPA, PODGR, NAZWA, KWOTA, UKRYTA,"
                 " CASE WHEN ID = 1 THEN 'rowspan=\"2\" class=\"gruby\"' ELSE '' END AS TDATRIB_NAZWA"
                 " FROM SQR_WIERSZE WHERE GRUPA IN (:GR) ORDER BY ID");
    // The text in TDATRIB_NAZWA goes into the td tag of the NAZWA cell; size -1 keeps the column
    // itself from showing up as a cell.
    s.fieldSizes().add("TDATRIB_NAZWA=-1");
    std::string html = run(s, folder);
    // The xpath sits in single quotes for the shell, so it may hold double quotes only. The answer
    // comes back as text, which is why the counts below are compared with strings.
    auto count = [&](const std::string& xpath) {
        std::string out = folder + "count.txt";
        shell("xmllint --html --xpath '" + xpath + "' '" + html + "' > '" + out + "' 2>/dev/null");
        return core::Trim(readBytes(out));
    };
    // Five data rows, group rows (x, y, A, y, z, B), the header and the total row.
    EXPECT_EQ(count("count(//table/tr)"), "13");
    EXPECT_EQ(count("count(//tr[@class=\"zlam\"])"), "3");
    EXPECT_EQ(count("count(//td[@rowspan=\"2\"])"), "1");
    // The second row's name cell lies under the span: it has one cell fewer than the first.
    EXPECT_EQ(count("count(//table/tr[2]/td)"), "5");
    EXPECT_EQ(count("count(//table/tr[3]/td)"), "4");
    // Cell 4 is NAZWA, after the ordinal number, GRUPA and PODGR. The parser resolves entities, so
    // a plain & is expected.
    EXPECT_EQ(count("string(//table/tr[2]/td[4])"), "Kowalski & syn");
}

// Clearing goes by the SQR_ prefix and not by the extension, so a text report also removes the old
// .html and .xls. A link or a folder with a matching name stays, and so does the file behind the
// link.
TEST_F(SQRRun, EarlierOutputsGoButNotThroughLinks) {
    std::string folder = freshFolder("clear");
    std::string outside = freshFolder("clear_outside");
    core::SaveTextFile(folder + "SQR__0000D00.html", "stary");
    core::SaveTextFile(folder + "SQR_inny.xls", "stary");
    core::SaveTextFile(folder + "zostaje.txt", "mój");
    core::SaveTextFile(outside + "SQR_cel.txt", "cudzy");
    fs::create_symlink(outside + "SQR_cel.txt", folder + "SQR_link.txt");
    fs::create_directory(folder + "SQR_folder.d");
    std::string path = run(fixtureScript(folder, 1), folder);
    EXPECT_FALSE(fs::exists(folder + "SQR__0000D00.html"));
    EXPECT_FALSE(fs::exists(folder + "SQR_inny.xls"));
    EXPECT_TRUE(fs::exists(folder + "zostaje.txt"));
    EXPECT_TRUE(fs::is_symlink(folder + "SQR_link.txt"));
    EXPECT_EQ(readBytes(outside + "SQR_cel.txt"), "cudzy");
    EXPECT_TRUE(fs::is_directory(folder + "SQR_folder.d"));
    EXPECT_TRUE(fs::exists(path));
}

// The clearing step leaves folders alone, so the two made here still block the output name when
// the report opens its file. Each error must carry the full output path.
TEST_F(SQRRun, OutputThatCannotBeWrittenEndsTheRunNamingTheFile) {
    std::string folder = freshFolder("blocked");
    fs::create_directory(folder + "SQR__1405D09.txt");  // a folder where the output should go
    fs::create_directory(folder + "SQR__1405D09.xml");
    sqr::SQRScript s = fixtureScript(folder, 1);
    try {
        run(s, folder);
        FAIL() << "run must fail";
    } catch (const sqr::ESQRException& e) {
        EXPECT_NE(std::string(e.what()).find(folder + "SQR__1405D09.txt"), std::string::npos) << e.what();
    }
    try {
        run(fixtureScript(folder, 4), folder);
        FAIL() << "template run must fail";
    } catch (const sqr::ESQRException& e) {
        EXPECT_NE(std::string(e.what()).find(folder + "SQR__1405D09.xml"), std::string::npos) << e.what();
    }
    try {
        run(s, folder + "nie_ma/");
        FAIL() << "run must fail";
    } catch (const sqr::ESQRException& e) {
        EXPECT_NE(std::string(e.what()).find(folder + "nie_ma/SQR__1405D09.txt"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(folder + "nie_ma"));
}

// The base exception type is caught, as the test asks for the server's text and not for a
// particular class. A failed query may leave no SQR_ file behind.
TEST_F(SQRRun, DatabaseErrorCarriesTheServersMessage) {
    std::string folder = freshFolder("dberror");
    sqr::SQRScript s;
    s.setSqlText("SELECT * FROM NIE_MA_TAKIEJ_TABELI");
    try {
        run(s, folder);
        FAIL() << "run must fail";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("NIE_MA_TAKIEJ_TABELI"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(core::FindFiles(folder + "SQR_*.*").empty());
}

namespace {

// The NAZWA values of the rows that a one-line WHERE condition selects, as the XML names them.
std::string selectIds(const std::string& where, const std::string& param, const std::string& value, int type) {
    std::string folder = freshFolder("params");
    sqr::SQRScript s;
    s.setReportType(1);
    // One numeric column in the text report is easy to read back: a data line such as 4| becomes
    // 4, and several are joined as 4,5. No matching row gives an empty string.
    s.setSqlText(" SELECT ID FROM SQR_WIERSZE WHERE " + where + " ORDER BY ID");
    s.setParamValues(core::StringList({param + "=" + value}));
    s.findOrAddParam(param).setType(type);
    std::string text = readBytes(run(s, folder));
    // Rows of the text output: "|" ended cells; keep the numbers of the data lines.
    std::string ids;
    for (const std::string& line : core::splitLines(text)) {
        std::string t = core::Trim(line);
        // The column title holds letters, so a line of digits, blanks and bars alone is taken as a
        // data row.
        if (!t.empty() && t.back() == '|' && t.find_first_not_of("0123456789 |") == std::string::npos) {
            if (!ids.empty()) ids += ",";
            ids += core::Trim(t.substr(0, t.size() - 1));
        }
    }
    return ids;
}

} // namespace

// Wrapped in quotes, 01','07 reads '01','07', two literals for the IN list, while O'Brien becomes
// 'O''Brien'. In x' OR '1'='1 the quotes are doubled as well, so the whole value is compared with
// NAZWA as one string and no row matches.
TEST_F(SQRRun, ParameterValuesSelectTheRightRowsAndStayInTheirLiterals) {
    struct Case {
        const char* where;
        const char* name;
        const char* value;
        int type;
        const char* ids;
    } cases[] = {
        {"DATA >= :OD", "OD", "2011.07.01", 0, "4,5"},           // calendar value
        {"MIES IN (:MIES)", "MIES", "01','07", 2, "1,3,4"},       // check-list answer
        {"ID = :M", "M", "1", 4, "1"},                            // key of a fixed list "1;Styczeń"
        {"ID IN (:LISTA)", "LISTA", "1, 3,5", 1, "1,3,5"},        // integer list
        {"NAZWA = :N", "N", "O'Brien", 4, "4"},                   // an inner quote is doubled
        {"NAZWA = :N", "N", "x' OR '1'='1", 4, ""},               // and stays inside the literal
        {"MIES IN (:M)", "M", "01') OR ('1'='1", 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(selectIds(c.where, c.name, c.value, c.type), c.ids) << c.where << " " << c.value;
}

// Type 1 values go into the SQL without quotes, so the run takes integers parted by commas and
// refuses the rest: other words, an empty value, an empty element, a semicolon or quotes.
TEST_F(SQRRun, IntegerParameterMustBeAnIntegerList) {
    for (const char* bad : {"1 OR 1=1", "", "1,,2", "1;2", "A','B"}) {
        sqr::SQRScript s;
        s.setSqlText(" SELECT ID FROM SQR_WIERSZE WHERE ID IN (:LISTA)");
        s.setParamValues(core::StringList({std::string("LISTA=") + bad}));
        s.findOrAddParam("LISTA").setType(1);
        try {
            run(s, freshFolder("intparam"));
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would leave the
            // test.
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const sqr::ESQRException& e) {
            EXPECT_NE(std::string(e.what()).find("\"LISTA\""), std::string::npos) << e.what();
        }
    }
}

TEST(SQRRaps, QuotingByTypeAndSqlJoin) {
    sqr::SQRScript s;
    s.setParamValues(core::StringList({"OD= 2011.01.01 ", "rok=2011", "L=1,2,3", "E=", "S=1,2,3"}));
    s.findOrAddParam("OD").setType(0);
    s.findOrAddParam("ROK").setType(1);  // names are compared exactly: rok has no definition
    s.findOrAddParam("L").setType(1);
    core::StringList q = sqr::T_SQRraps::quotedParamValues(s);
    // L and S hold the same text, yet only L is defined as type 1 and stays bare. Values without a
    // definition are quoted, blanks in a value are kept, and an empty one becomes ''.
    EXPECT_EQ(q.lines(), (std::vector<std::string>{"OD=' 2011.01.01 '", "rok='2011'", "L=1,2,3", "E=''", "S='1,2,3'"}));
    EXPECT_EQ(sqr::T_SQRraps::joinSql(core::StringList({" A", " B -- x", " C"})), "  A  B -- x  C");
    sqr::T_MNG_SQR_TXT t;
    // P pads on the right to the width plus one blank: 5 - 3 + 1 = 3 blanks after abc, and one for
    // empty text at width 0. Longer text is not cut, and the letter X adds nothing.
    EXPECT_EQ(t.padText("abc", 5, 'P'), "abc   ");
    EXPECT_EQ(t.padText("12345", 3, 'L'), "12345");
    EXPECT_EQ(t.padText("", 0, 'P'), " ");
    EXPECT_EQ(t.padText("ab", 4, 'X'), "ab");
}

// Without SQL no table is written, but the header and footer still are. The bytes B3 and F3 are ł
// and ó in a single-byte encoding, so the text report is not UTF-8.
TEST_F(SQRRun, BlankSqlGivesHeaderAndFooterOnly) {
    std::string folder = freshFolder("blank");
    sqr::SQRScript s;
    s.setHeader("Nagłówek");
    s.setFooter("Stopka");
    s.setReportType(1);
    EXPECT_EQ(readBytes(run(s, folder)), "Nag\xB3\xF3wek\r\n \r\nStopka \r\n");
    s.setReportType(3);
    std::string xml = readBytes(run(s, folder));
    EXPECT_EQ(xml.find("FIELDS"), std::string::npos);
    EXPECT_EQ(xml.substr(xml.size() - 12), "</SQR_XML>\r\n");
    s.setReportType(0);
    std::string html = readBytes(run(s, folder));
    EXPECT_EQ(html.find("<table"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 17), "</body></html> \r\n");
}
