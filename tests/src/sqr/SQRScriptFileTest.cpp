/*
 * Checks how report scripts travel between INI-style files and memory. The file tests write a
 * script into a temporary folder, load it and look at the defaults, fallbacks and parameter list
 * that result; the writer test also saves over the same file and loads it again. Parameter
 * definitions, access codes and script events are tested in memory, without a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/IniFile.h"
#include "core/StringList.h"
#include "manager/db/User.h"
#include "sqr/SQRScriptFile.h"

namespace fs = std::filesystem;

namespace {

// The process id and a counter in the name keep folders apart between processes and between
// objects of one run. The destructor deletes the whole folder, so the object must outlive the last
// use of its files.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("sqr_file_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name, const std::string& utf8) const {
        std::string p = (path_ / name).string();
        core::SaveTextFile(p, utf8);
        return p;
    }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

// Changes a text only when the whole of it is @ROK#, which lets a test see that parameter values
// pass through the expander.
struct UpperMacros : sqr::MacroExpander {
    std::string expandMacros(const std::string& t) override { return t == "@ROK#" ? "2026" : t; }
};

} // namespace

TEST(SQRScriptParam, ReadsFallbacksAndRoundTrips) {
    // SQLCNT rules the reading: with 2, SQL0 and SQL1 are taken, the absent SQL1 as an empty line,
    // and SQL5 is ignored. A type that is no number becomes -1, and the lower-case key typ is
    // still found.
    sqr::SQRScriptParam p(core::StringList({"typ=abc", "RODZAJ=2", "SQLCNT=2", "SQL0=SELECT 1", "SQL5=x",
                                            "LONGNAME=Miesiąc", "KEYFIELD=K"}));
    EXPECT_EQ(p.type(), -1);
    EXPECT_EQ(p.kind(), 2);
    EXPECT_EQ(p.sql().lines(), (std::vector<std::string>{"SELECT 1", ""}));
    core::StringList lines;
    p.toLines(lines);
    EXPECT_EQ(lines[0], "TYP=-1");
    EXPECT_EQ(lines[6], "SQLCNT=2");
    EXPECT_TRUE(sqr::SQRScriptParam(lines) == p);
    EXPECT_TRUE(sqr::SQRScriptParam(core::StringList({"SQLCNT=0", "SQL0=x"})).sql().empty());
    EXPECT_THROW(sqr::SQRScriptParam(static_cast<const core::StringList*>(nullptr)), core::Exception);
}

TEST(SQRScriptFile, FullReaderFillsScriptAndParameterList) {
    TempDir dir;
    std::string f = dir.file("a.sqr",
                             "[REPORT]\r\nname=Stary\r\ncomment=Opis\r\ntype=2\r\ncode=X\r\n"
                             "[HEADER]\r\nno=2\r\nline1=Zestawienie\r\nline2=za rok :rok\r\n"
                             "[SQL]\r\nno=3\r\nline1=SELECT * FROM T\r\nline2=   \r\nline3=WHERE R = :ROK AND M IN (:MIES)\r\n"
                             "[CHART]\r\nchartlabelangle=400\r\n"
                             "[PARAMS]\r\nROK=@ROK#\r\nMIES=   \r\nINNY=5\r\n"
                             "[PARAM_ROK]\r\nTYP=1\r\nRODZAJ=-1\r\n"
                             "[PARAM_INNY]\r\nTYP=4\r\n"
                             "[EVENTS]\r\nbefore=A;B\r\n");
    sqr::SQRScript s;
    UpperMacros macros;
    core::StringList params = sqr::loadScript(f, s, &macros);
    EXPECT_EQ(s.header(), "Zestawienie\r\nza rok :rok\r\n");
    EXPECT_EQ(s.sqlLines().lines(), (std::vector<std::string>{" SELECT * FROM T", " WHERE R = :ROK AND M IN (:MIES)"}));
    // INNY is dropped with its definition because neither header nor SQL refers to it. MIES stays,
    // its blank value cut to empty, but it has no section of its own, so one definition is left.
    EXPECT_EQ(params.lines(), (std::vector<std::string>{"ROK=2026", "MIES="}));
    EXPECT_EQ(s.params().size(), 1u);
    EXPECT_EQ(s.paramDefinition(std::string("ROK")).type(), 1);
    EXPECT_EQ(s.reportType(), 2);
    // An angle of 400 is not accepted and falls back to 0; the absent width takes its default of
    // 800.
    EXPECT_EQ(s.chartLabelAngle(), 0);
    EXPECT_EQ(s.chartWidth(), 800);
    EXPECT_EQ(s.ordinalWidth(), 3);
    EXPECT_EQ(s.columnSeparator(), "");
    EXPECT_EQ(s.eventsBefore(), "A;B");
    EXPECT_EQ(s.accessCode(), "X");
}

TEST(SQRScriptFile, ListEntryGroupsAndHeader) {
    TempDir dir;
    dir.file("a.sqr", "[REPORT]\r\nname=Nagłówek\r\nrapgroup=   \r\n");
    dir.file("b.sqr", "[REPORT]\r\nname=N\r\nrapgroup=zestawienia\r\n[HEADER]\r\nno=1\r\nline1=Z pliku\r\n");
    sqr::PlikiSQR a = sqr::readScriptEntry(dir.str(), "a.sqr");
    sqr::PlikiSQR b = sqr::readScriptEntry(dir.str(), "b.sqr");
    // A blank group falls back to Różne, and a file without header lines shows its name instead,
    // with no line end.
    EXPECT_EQ(a.group, "Różne");
    EXPECT_EQ(a.header, "Nagłówek");
    EXPECT_EQ(b.group, "zestawienia");
    EXPECT_EQ(b.header, "Z pliku\r\n");
}

TEST(SQRScriptFile, WriterKeepsWhatTheEditorDoesNotWrite) {
    TempDir dir;
    std::string f = dir.file("a.sqr", "[REPORT]\r\nname=Stary\r\ncode=KOD\r\nfooter=Stopka\r\n[EVENTS]\r\nafter=X\r\n");
    sqr::SQRScript s;
    sqr::loadScript(f, s);
    s.setHeader("");
    s.setSqlText("SELECT :A FROM T");
    // Entries are trimmed on writing; B= has no text to show and the second A repeats a key, so
    // only A=Kolumna is stored. For SUMFIELDS just the field name is kept: KWOTA=1 is written as
    // KWOTA=0.
    s.displayNames() = core::StringList({" A = Kolumna ", "B=", "A=druga"});
    s.sumFields() = core::StringList({"KWOTA=1"});
    s.findOrAddParam("A").setType(1);
    sqr::saveScript(f, s);
    core::IniFile ini(f);
    EXPECT_EQ(ini.readString("REPORT", "code", ""), "KOD");
    EXPECT_EQ(ini.readString("EVENTS", "after", ""), "X");
    EXPECT_EQ(ini.readSectionValues("DISPLAYNAMES"), (std::vector<std::string>{"A=Kolumna"}));
    EXPECT_EQ(ini.readSectionValues("SUMFIELDS"), (std::vector<std::string>{"KWOTA=0"}));
    EXPECT_EQ(ini.readInteger("PARAM_A", "TYP", 0), 1);
    sqr::SQRScript back;
    core::StringList params = sqr::loadScript(f, back);
    EXPECT_EQ(back.header(), "Stary");  // no header lines: the old name shows again
    EXPECT_EQ(back.footer(), "Stopka\r\n");  // the editor writes the footer as lines
    EXPECT_EQ(back.sqlText(), " SELECT :A FROM T");
    EXPECT_EQ(back.paramDefinition(std::string("A")).type(), 1);
}

TEST(SQRScriptFile, AccessCodeNamesRights) {
    mng::User user;
    user.rights().add(512, "VMRAP");
    const std::string mine = sqr::encodeReportRight(512, "VMRAP");
    // A right matches only with both number and name: 512 with VMINNE and 513 with VMRAP fail,
    // while one matching entry among several is enough.
    const std::string other = sqr::encodeReportRight(512, "VMINNE");
    ASSERT_EQ(mine.size(), static_cast<std::size_t>(sqr::kRightEntryLength));
    EXPECT_TRUE(sqr::hasReportRight(mine, user));
    EXPECT_TRUE(sqr::hasReportRight(other + " " + mine, user));
    EXPECT_FALSE(sqr::hasReportRight(other, user));
    EXPECT_FALSE(sqr::hasReportRight("", user));
    EXPECT_FALSE(sqr::hasReportRight(mine.substr(0, 40), user));
    EXPECT_FALSE(sqr::hasReportRight(sqr::encodeReportRight(513, "VMRAP"), user));
    // The part x1 is no number and gives a NUL character, so the expected length is passed
    // explicitly; a plain literal would end after AB.
    EXPECT_EQ(sqr::decodeCharCodes("065.066.x1..067"), std::string("AB\0C", 4));
}

#include "sqr/ScriptEventManager.h"

TEST(ScriptEvents, NamesRunTheirHandlersInOrder) {
    struct H : sqr::ScriptEventHandler {
        H(std::string n, std::string& log) : name(std::move(n)), log(log) {}
        void run(sqr::SQRScript&) override { log += name; }
        bool matches(const std::string& e) const override { return e == name || e == "*"; }
        std::string name;
        std::string& log;
    };
    std::string log;
    H a("A", log), b("B", log);
    sqr::ScriptEventManager m;
    m.add(&a);
    m.add(&b);
    sqr::SQRScript s;
    // Events run in the order of the text and, within one event, handlers in the order added: A,
    // B, A, nothing for C, then A and B for *.
    sqr::runScriptEvents(&m, "A;B;A;C;*", s);
    EXPECT_EQ(log, "ABAAB");
    log.clear();
    sqr::runScriptEvents(&m, "", s);
    sqr::runScriptEvents(nullptr, "A", s);
    EXPECT_EQ(log, "");
}
