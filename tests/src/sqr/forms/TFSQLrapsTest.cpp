// "Generator SQR" over the real database: the report list, the right check of every run
// item, run errors, the parameter prompts from the grid, "Wykonaj skrypt...", the work
// folder and the spreadsheet items (a fake converter, and one real LibreOffice conversion).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>

#include "SqrDb.h"
#include "core/Clock.h"
#include "core/CodePage.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "core/Process.h"
#include "sqr/SQRScriptFile.h"
#include "sqr/forms/SQRMan.h"
#include "sqr/forms/SpreadsheetConverter.h"
#include "sqr/forms/TFSQLraps.h"
#include "sqr/forms/TfmEditParamsGrid.h"
#include "sqr/forms/TfmSQRParamGetCheckList.h"
#include "sqr/forms/TfmSQRParamGetDate.h"
#include "sqr/forms/TfrmSQRGetCheckList.h"
#include "sqr/forms/TfrmSQRGetDate.h"
#include "sqr/forms/TfrmSQRParamsCG.h"
#include "ui/DBGrid.h"
#include "ui/FileDialog.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"
#include "ui/StatusBar.h"
#include "ui/TreeView.h"

namespace fs = std::filesystem;

namespace {

// Report pages and saved scripts are in Windows-1250. Converting them to UTF-8 lets the tests
// search for Polish words written as plain literals.
std::string readCp1250(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return core::fromCp1250(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Files of a folder, by name.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no particular order, so the names are sorted to
    // make the result stable.
    std::sort(names.begin(), names.end());
    return names;
}

// The list parameter is stored without its outer quotes: one month is 02, two are 01','07.
// RODZAJ=2 brings up the check list, filled by SQL0, and KEYFIELD names the column whose values
// are returned. The stored value 02 is what a run uses when nobody edits the grid.
const char* const kMonths =
    "[REPORT]\r\ncomment=Miesiące z listy\r\nrapgroup=Zestawienia\r\ntype=0\r\n"
    "[SQL]\r\nno=2\r\nline1=select KOD, NAZWA from T_MIESIACE\r\nline2=where KOD in (:LISTA) order by KOD\r\n"
    "[PARAMS]\r\nLISTA=02\r\n"
    "[PARAM_LISTA]\r\nTYP=4\r\nRODZAJ=2\r\nKEYFIELD=KOD\r\nLISTFIELDS=NAZWA\r\nLONGNAME=Miesiące\r\nSQLCNT=1\r\n"
    "SQL0=select KOD, NAZWA from T_MIESIACE order by KOD\r\n";

// Adds sample scripts, the macro manager and a recording process runner to the database fixture.
// The base class is constructed first, so the script folder exists and the Manager is initialised
// before anything here runs.
struct Window : SqrDb {
    Window()
    {
        writeScript("miesiace.sqr", kMonths);
        // The group is written in lower case, yet the report must land beside the one in
        // "Zestawienia"; the file also lies in a subfolder, which covers the recursive search.
        writeScript("Roczne/bilans.sqr", "[REPORT]\r\nname=Bilans\r\nrapgroup=zestawienia\r\n"
                                         "[SQL]\r\nno=1\r\nline1=select KOD from T_MIESIACE\r\n");
        // The code is the encoded right VMXYZ of system 512. Tests decide whether this report may
        // run by giving the operator that right or another one.
        writeScript("inne.sqr", "[REPORT]\r\nname=Inny raport\r\ncode=" + sqr::encodeReportRight(512, "VMXYZ") +
                                    "\r\n[SQL]\r\nno=1\r\nline1=select KOD from T_MIESIACE\r\n");
        writeScript("blad.sqr", "[REPORT]\r\nname=Błędny raport\r\n[SQL]\r\nno=1\r\nline1=select * from NIE_MA_TABELI\r\n");
        writeScript("wykres.sqr", "[REPORT]\r\ncomment=Kwartały miesięcy\r\nrapgroup=Wykresy\r\ntype=2\r\n"
                                  "[SQL]\r\nno=1\r\nline1=select NAZWA, KWARTAL from T_MIESIACE order by KOD\r\n"
                                  "[CHART]\r\nxfield=NAZWA\r\nxstyle=2\r\nwidth=480\r\nheight=320\r\n"
                                  "[CHARTSERIES]\r\nKWARTAL=0\r\n");
        // The content is that of a valid script; the extension alone must keep it off the list.
        writeScript("notatka.txt", "[REPORT]\r\nname=To nie skrypt\r\n");
        // The default work folder is made below this cache folder, so the tests do not touch the
        // one of the user who runs them.
        setenv("XDG_CACHE_HOME", (fs::path(db.folder()) / "cache").c_str(), 1);
    }
    ~Window() override { unsetenv("XDG_CACHE_HOME"); }

    // Makes a window on the test's own script and work folders. Each call gives an independent
    // window, so one test can compare rights checking on and off.
    std::unique_ptr<sqr::TFSQLraps> open(bool checkRights = false)
    {
        auto f = std::make_unique<sqr::TFSQLraps>();
        f->setScriptRoot(scripts.string());
        f->setWorkFolder(work.string());
        for (sqr::SQRMakro* m : man.macros())
            f->addMacro(m);
        f->setCheckRights(checkRights);
        return f;
    }
    // Finds a node by the text of its group and, if given, of its report. A missing node fails the
    // test but returns an empty node, so the caller goes on.
    ui::TreeNode node(sqr::TFSQLraps& f, const std::string& group, const std::string& report = {})
    {
        for (ui::TreeNode g : f.TreeView->Children({}))
            if (f.TreeView->NodeText(g) == group)
            {
                if (report.empty())
                    return g;
                for (ui::TreeNode r : f.TreeView->Children(g))
                    if (f.TreeView->NodeText(r) == report)
                        return r;
            }
        ADD_FAILURE() << "no node " << group << " / " << report;
        return {};
    }
    void select(sqr::TFSQLraps& f, const std::string& group, const std::string& report)
    {
        // The change handler is called directly after the selection is set, so the script is
        // loaded by the time this returns.
        f.TreeView->SetSelected(node(f, group, report));
        f.TreeViewChange(f.TreeView);
    }
    sqr::SQRMan man;
    core::RecordingProcessRunner runner;
    // Declared after the runner it refers to, so it is destroyed before it. While it stands,
    // opening an output is recorded in runner.calls and starts no program.
    core::ProcessRunnerOverride useRunner{runner};
};

std::vector<std::string> texts(ui::TreeView* t, ui::TreeNode parent)
{
    std::vector<std::string> v;
    for (ui::TreeNode n : t->Children(parent))
        v.push_back(t->NodeText(n));
    return v;
}

// A converter that leaves a file where the spreadsheet should be.
struct FakeConverter : sqr::SpreadsheetConverter {
    // Records the call and leaves a small file at the target, so code that expects a result after
    // conversion finds one.
    void convert(const std::string& html, const std::string& target, sqr::SpreadsheetKind kind) override
    {
        calls.push_back(html + " -> " + target + (kind == sqr::SpreadsheetKind::Excel ? " xls" : " ods"));
        std::ofstream(target) << "arkusz";
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(Window, ListsScriptsOfTheFolderAndItsSubfoldersByGroupAndLoadsTheSelectedOne)
{
    loginWith({});
    auto f = open();
    ui::TreeView* t = f->TreeView;
    // Groups and reports are in alphabetical order. Scripts without a rapgroup fall under "Różne",
    // and the text file does not appear there.
    EXPECT_EQ(texts(t, {}), (std::vector<std::string>{"Różne", "Wykresy", "Zestawienia"}));
    EXPECT_EQ(texts(t, node(*f, "Zestawienia")), (std::vector<std::string>{"Bilans", "Miesiące z listy"}));
    EXPECT_EQ(texts(t, node(*f, "Różne")), (std::vector<std::string>{"Błędny raport", "Inny raport"}));
    bool subfolder = false;
    // Entries carry the path relative to the script root, with the subfolder in front.
    for (const sqr::PlikiSQR& e : f->entries())
        subfolder |= e.fileName == "Roczne/bilans.sqr";
    EXPECT_TRUE(subfolder);

    select(*f, "Zestawienia", "Miesiące z listy");
    EXPECT_TRUE(f->bbGenDrukHtml->Enabled());
    EXPECT_EQ(f->StatusBar->SimpleText(), " (miesiace.sqr)");
    EXPECT_EQ(f->frmParams->dgrData->CellText(0, 0), "Miesiące");
    EXPECT_EQ(f->frmParams->dgrData->CellText(0, 1), "02");
    shot(*f, "TFSQLraps");

    // A group node: nothing to run, the status bar empty, the parameters kept.
    f->TreeView->SetSelected(node(*f, "Różne"));
    f->TreeViewChange(f->TreeView);
    EXPECT_FALSE(f->bbGenDrukHtml->Enabled());
    EXPECT_EQ(f->StatusBar->SimpleText(), "");
    EXPECT_EQ(f->frmParams->dgrData->CellText(0, 1), "02");
}

TEST_F(Window, EveryRunItemRefusesAReportWhoseCodeNamesNoRightOfTheOperator)
{
    // The operator does hold a right, but not the one in the report's code, so the refusal comes
    // from comparing rights and not from having none.
    loginWith({{512, "VMREJ"}});
    FakeConverter converter;
    sqr::SpreadsheetConverterOverride useConverter(converter);
    // Both settings must refuse: turning rights checking off does not open up a report that
    // carries a code.
    for (bool checkRights : {false, true})
    {
        SCOPED_TRACE(checkRights);
        auto f = open(checkRights);
        select(*f, "Różne", "Inny raport");
        // The ways to start a report, listed as calls so that they pass through the same checks:
        // the button, the double click, the menu items and the text handler.
        const std::vector<std::function<void()>> items = {
            [&] { f->bbGenDrukHtml->Click(); },
            [&] { f->TreeViewDblClick(f->TreeView); },
            [&] { f->Find<ui::MenuItem>("pmiRaportTXT")->Click(); },
            [&] { f->Find<ui::MenuItem>("pmiRaportHTML")->Click(); },
            [&] { f->Find<ui::MenuItem>("pmiRaportChart")->Click(); },
            [&] { f->Find<ui::MenuItem>("pmiRaportXML")->Click(); },
            [&] { f->Find<ui::MenuItem>("pmiRaportXLS")->Click(); },
            [&] { f->Find<ui::MenuItem>("pmiRaportODS")->Click(); },
            [&] { f->bbGenDrukTxtClick(nullptr); },
        };
        for (const auto& item : items)
        {
            hook.AnswerResult(ui::mrOk);
            item();
            // The queued answer is used up only if a message box appeared. This is an ASSERT
            // because the next lines read the last box shown, which would otherwise belong to an
            // earlier item.
            ASSERT_EQ(hook.Pending(), 0u);
            EXPECT_EQ(hook.Shown().back().caption, "Uwaga");
            EXPECT_EQ(hook.Shown().back().text, "Brak uprawnień do sporządzenia raportu.");
        }
        // "Wykonaj skrypt..." refuses the file chosen on disk and shows the selected report again.
        hook.AnswerPath((scripts / "inne.sqr").string());
        hook.AnswerResult(ui::mrOk);
        f->Find<ui::MenuItem>("pmiExecuteScript")->Click();
        EXPECT_EQ(hook.Shown().back().text, "Brak uprawnień do sporządzenia raportu.");
    }
    // After the refusals in both settings there is no output file, no program start and no
    // conversion, so the check comes before any work is done.
    EXPECT_TRUE(filesIn(work).empty());
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_TRUE(converter.calls.empty());

    // An empty code runs with rights checking off and is refused with it on.
    auto on = open(true);
    select(*on, "Zestawienia", "Bilans");
    hook.AnswerResult(ui::mrOk);
    on->bbGenDrukHtml->Click();
    EXPECT_EQ(hook.Shown().back().text, "Brak uprawnień do sporządzenia raportu.");
    auto off = open(false);
    select(*off, "Zestawienia", "Bilans");
    const std::string path = off->runReport(true);
    // The name holds hours and minutes, the letter D and then the seconds: a run at 14:05:09 gives
    // SQR__1405D09.html. A pattern is used since the clock is not fixed here.
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex(R"(SQR__\d{4}D\d{2}\.html)")));
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].program, path);

    // The operator holding the right runs the coded report.
    loginWith({{512, "VMXYZ"}});
    auto granted = open(true);
    select(*granted, "Różne", "Inny raport");
    EXPECT_FALSE(granted->runReport(false).empty());
}

TEST_F(Window, ADatabaseErrorShowsTheServersMessageAndOpensNothing)
{
    loginWith({});
    auto f = open();
    select(*f, "Różne", "Błędny raport");
    hook.AnswerResult(ui::mrOk);
    f->bbGenDrukHtml->Click();
    ASSERT_EQ(hook.Pending(), 0u);
    EXPECT_EQ(hook.Shown().back().caption, "Błąd wewnętrzny programu");
    // The table name comes from the text of the failed query, so finding it shows that the
    // database's own message reaches the user instead of a general one.
    EXPECT_NE(hook.Shown().back().text.find("NIE_MA_TABELI"), std::string::npos) << hook.Shown().back().text;
    EXPECT_TRUE(runner.calls.empty());

    // A file the desktop cannot open is named.
    runner.succeed = false;
    select(*f, "Zestawienia", "Bilans");
    hook.AnswerResult(ui::mrOk);
    // The report itself is made, so its path is returned although opening it fails; the message
    // must name that same path.
    const std::string path = f->runReport(true);
    EXPECT_NE(hook.Shown().back().text.find(path), std::string::npos);
    hook.AnswerResult(ui::mrOk);
    // This item opens the selected script, not its output, so the message names the script with
    // its full path.
    f->Find<ui::MenuItem>("pmiOpen")->Click();
    EXPECT_NE(hook.Shown().back().text.find((scripts / "Roczne/bilans.sqr").string()), std::string::npos);
}

TEST_F(Window, ACheckListPickedInTheGridSelectsTheRowsOnTheServer)
{
    loginWith({}, "Jan Kowalski");
    auto f = open();
    select(*f, "Zestawienia", "Miesiące z listy");
    // The old outputs of the work folder go; a link named like one, and its target, stay.
    std::ofstream(work / "SQR_old.txt") << "x";
    // The link's target lies outside the work folder. A cleanup that followed links would harm a
    // file that is not a report output.
    std::ofstream(fs::path(db.folder()) / "cudzy.txt") << "y";
    fs::create_symlink(fs::path(db.folder()) / "cudzy.txt", work / "SQR_link.txt");

    hook.Answer([&](ui::Form& prompt) {
        // The cast to a reference throws if some other window opened, so a wrong prompt fails the
        // test at once.
        auto& w = dynamic_cast<sqr::TfmSQRParamGetCheckList&>(prompt);
        shot(w, "TfmSQRParamGetCheckList");
        w.frmSQRGetCheckList->clbData->SetChecked(0, true);
        w.frmSQRGetCheckList->clbData->SetChecked(2, true);
        w.bbWrite->Click();
    });
    f->frmParamsdgrDataDblClick(nullptr);
    // The prompt's value is '01','07'; the grid keeps it without the outer quotes, in the same
    // form as the script's stored 02.
    EXPECT_EQ(f->frmParams->dgrData->CellText(0, 1), "01','07");

    const std::string path = f->runReport(false);
    const std::string html = readCp1250(path);
    // Two months present and the third absent show that the value acts as two list items in "KOD
    // in (...)". Taken as one string it would match no row.
    EXPECT_NE(html.find("Styczeń"), std::string::npos);
    EXPECT_NE(html.find("Lipiec"), std::string::npos);
    EXPECT_EQ(html.find("Luty"), std::string::npos);
    // The cleanup happens during the run, not when the window opens, since these files were
    // created afterwards.
    EXPECT_FALSE(fs::exists(work / "SQR_old.txt"));
    EXPECT_TRUE(fs::is_symlink(work / "SQR_link.txt"));
    EXPECT_TRUE(fs::exists(fs::path(db.folder()) / "cudzy.txt"));

    // A chart report draws its chart beside its page, at the script's size.
    select(*f, "Wykresy", "Kwartały miesięcy");
    const std::string chart = f->runReport(false);
    // The chart has the page's name with another extension, and the page must refer to it by bare
    // file name, so the two can be moved together.
    const fs::path bmp = fs::path(chart).replace_extension(".bmp");
    ASSERT_TRUE(fs::is_regular_file(bmp));
    EXPECT_NE(readCp1250(chart).find(bmp.filename().string()), std::string::npos);
    // The target folder exists by now, because the same variable made shot create it earlier in
    // this test.
    if (const char* dir = std::getenv("VELMORA_SQR_SHOTS"))
        fs::copy_file(bmp, fs::path(dir) / "wykres.bmp", fs::copy_options::overwrite_existing);

    // The operator macros read the logged-in operator.
    EXPECT_EQ(f->expandMacros("@OPERNAME# (@OPERLOGIN#)"), "Jan Kowalski (OPER1)");
}

TEST_F(Window, TheCalendarOpensOnTheValuesDateAndAnUnreadableValueIsReported)
{
    loginWith({});
    core::FixedClock clock(core::EncodeDate(2011, 3, 15));
    core::ClockOverride use(clock);
    // The value has a year and a month but no day. The condition compares the parameter with
    // itself, so the script needs the date without depending on a date column.
    writeScript("daty.sqr", "[REPORT]\r\nname=Daty\r\n[SQL]\r\nno=1\r\nline1=select KOD from T_MIESIACE where :OD = :OD\r\n"
                            "[PARAMS]\r\nOD=2011.02\r\n[PARAM_OD]\r\nTYP=0\r\nRODZAJ=0\r\n");
    auto f = open();
    select(*f, "Różne", "Daty");
    hook.Answer([&](ui::Form& prompt) {
        auto& w = dynamic_cast<sqr::TfmSQRParamGetDate&>(prompt);
        // With the day missing the calendar opens on the 15th, so 2011.02 becomes 2011.02.15, and
        // accepting it writes the full date to the grid.
        EXPECT_EQ(w.frmSQRGetDate1->date(), core::EncodeDate(2011, 2, 15));
        shot(w, "TfmSQRParamGetDate");
        w.bbWrite->Click();
    });
    f->frmParamsdgrDataDblClick(nullptr);
    EXPECT_EQ(f->frmParams->dgrData->CellText(0, 1), "2011.02.15");

    // An empty value opens on today.
    data::DataSet& values = f->frmParams->cdsData;
    values.Edit();
    values.FieldByName("VALUE").SetAsString("");
    values.Post();
    hook.Answer([&](ui::Form& prompt) {
        EXPECT_EQ(dynamic_cast<sqr::TfmSQRParamGetDate&>(prompt).frmSQRGetDate1->date(), core::EncodeDate(2011, 3, 15));
        dynamic_cast<sqr::TfmSQRParamGetDate&>(prompt).bbCancel->Click();
    });
    // Cancelling leaves the empty value alone; today's date was just where the calendar opened.
    f->frmParamsdgrDataDblClick(nullptr);
    EXPECT_EQ(f->frmParams->dgrData->CellText(0, 1), "");

    data::DataSet& ds = f->frmParams->cdsData;
    ds.Edit();
    // Month 13 has the right shape but is no date. The value must stay as typed, so the operator
    // can see and correct it.
    ds.FieldByName("VALUE").SetAsString("2011.13.01");
    ds.Post();
    f->frmParamsdgrDataDblClick(nullptr);  // no prompt opens; the error goes to the error log
    EXPECT_EQ(f->frmParams->dgrData->CellText(0, 1), "2011.13.01");
    // This is the log path the base fixture gave the Manager at initialisation.
    std::ifstream log(fs::path(db.folder()) / "errors_log.xml", std::ios::binary);
    const std::string logged = core::fromCp1250(std::string(std::istreambuf_iterator<char>(log), {}));
    EXPECT_NE(logged.find("Niepoprawna data parametru OD: 2011.13.01"), std::string::npos);
}

TEST_F(Window, AScriptFromDiskRunsWithTheValuesConfirmedInTheParameterWindow)
{
    loginWith({});
    // The year macro reads the clock, so fixing it makes the expected ROK=2011 hold whenever the
    // test runs.
    core::FixedClock clock(core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0));
    core::ClockOverride use(clock);
    // The script lies outside the script root, so it is not in the tree and can be reached through
    // the file dialog alone.
    const fs::path outside = fs::path(db.folder()) / "kwartal.sqr";
    std::ofstream(outside, std::ios::binary) << core::toCp1250(
        "[REPORT]\r\nname=Kwartał :KW roku :ROK\r\ntype=1\r\n[SQL]\r\nno=1\r\n"
           "line1=select NAZWA from T_MIESIACE where KWARTAL = :KW\r\n"
           "[PARAMS]\r\nROK=@ROK#\r\nKW=1\r\n[PARAM_KW]\r\nTYP=1\r\n");
    auto f = open();
    select(*f, "Zestawienia", "Bilans");
    hook.AnswerPath(outside.string());
    hook.Answer([&](ui::Form& w) {
        auto& g = dynamic_cast<sqr::TfmEditParamsGrid&>(w);
        std::vector<std::string> lines;
        g.getValues(lines);
        // The window gets its values with macros already expanded, and KW comes before ROK
        // although the script lists them the other way round.
        EXPECT_EQ(lines, (std::vector<std::string>{"KW=1", "ROK=2011"}));
        data::DataSet& ds = g.frmSQRParams1->cdsData;
        ds.First();
        ds.Edit();
        ds.FieldByName("VALUE").SetAsString("3");
        ds.Post();
        g.BitBtn1->Click();
    });
    f->Find<ui::MenuItem>("pmiExecuteScript")->Click();
    ASSERT_EQ(runner.calls.size(), 1u);
    const std::string text = readCp1250(runner.calls[0].program);
    // Parameters are also replaced in the report's name: with KW changed from 1 to 3, ":KW roku
    // :ROK" becomes "3 roku 2011". Quarter 3 holds Lipiec, and Styczeń belongs to quarter 1.
    EXPECT_NE(text.find("Kwartał 3 roku 2011"), std::string::npos) << text;
    EXPECT_NE(text.find("Lipiec"), std::string::npos);
    EXPECT_EQ(text.find("Styczeń"), std::string::npos);
    // Afterwards the grid shows the selected report again.
    EXPECT_EQ(f->frmParams->cdsData.RecordCount(), 0);

    // Cancelling runs nothing.
    hook.AnswerPath(outside.string());
    hook.Answer([&](ui::Form& w) { dynamic_cast<sqr::TfmEditParamsGrid&>(w).BitBtn2->Click(); });
    f->Find<ui::MenuItem>("pmiExecuteScript")->Click();
    // Still the one call of the first run, so cancelling the parameter window stopped before any
    // output was opened.
    EXPECT_EQ(runner.calls.size(), 1u);
}

TEST_F(Window, TheWorkFolderIsTheUsersOwnerOnlyFolderOrTheGivenOne)
{
    // A name of blanks counts as no name and gives the default folder, made with its missing
    // parent folders and a closing slash.
    const std::string own = sqr::SQRMan::workFolderFor("  ");
    EXPECT_EQ(own, (fs::path(db.folder()) / "cache" / "velmora" / "SQR").string() + "/");
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds; 0700
    // leaves access to the owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // One left open to others is narrowed again.
    fs::permissions(own, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(sqr::SQRMan::workFolderFor(""), own);
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const fs::path raporty = fs::path(db.folder()) / "Raporty z blankiem";
    EXPECT_EQ(sqr::SQRMan::workFolderFor(raporty.string()), raporty.string() + "/");
    EXPECT_TRUE(fs::is_directory(raporty));
    try
    {
        // The parent "nie" does not exist. A folder given by name is not made together with
        // missing parents, so this must end in an exception.
        sqr::SQRMan::workFolderFor((fs::path(db.folder()) / "nie" / "ma").string());
        ADD_FAILURE() << "no error";
    }
    catch (const core::Exception& e)
    {
        // Searching backwards from position 0 finds the text at the very start or not at all, so
        // this is a test for a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Błąd 1: Nie mogę utowrzyć katalogu ", 0), 0u) << e.what();
    }
}

TEST_F(Window, SpreadsheetItemsConvertTheHtmlPageBesideItAndOpenTheResult)
{
    loginWith({});
    FakeConverter converter;
    sqr::SpreadsheetConverterOverride useConverter(converter);
    auto f = open();
    select(*f, "Zestawienia", "Bilans");
    f->Find<ui::MenuItem>("pmiRaportXLS")->Click();
    f->Find<ui::MenuItem>("pmiRaportODS")->Click();
    ASSERT_EQ(converter.calls.size(), 2u);
    // One program start per item: the converted file is opened and the HTML page it came from is
    // not.
    ASSERT_EQ(runner.calls.size(), 2u);
    // The page's conversion scripts are still written beside it.
    EXPECT_TRUE(fs::exists(work / "html2xls.js"));
    EXPECT_TRUE(fs::exists(work / "html2ods.js"));
    for (int i = 0; i < 2; ++i)
    {
        const std::string target = runner.calls[std::size_t(i)].program;
        EXPECT_TRUE(std::regex_match(fs::path(target).filename().string(),
                                     std::regex(i == 0 ? R"(SQR__\d{4}D\d{2}\.html\.xls)" : R"(SQR__\d{4}D\d{2}\.html\.ods)")));
        // The target is the page's full name with an extension added, such as
        // SQR__1405D09.html.ods; cutting off the last four characters gives back the page the
        // converter must have received.
        EXPECT_EQ(converter.calls[std::size_t(i)],
                  target.substr(0, target.size() - 4) + " -> " + target + (i == 0 ? " xls" : " ods"));
    }
}

// LibreOffice's own failures, each reported with the page's path.
TEST_F(Window, TheConversionReportsAMissingOfficeAFailureATimeOutAndNoResult)
{
    const fs::path bin = fs::path(db.folder()) / "bin";
    fs::create_directories(bin);
    const fs::path page = work / "SQR__1405D09.html";
    std::ofstream(page) << "<html><body><table><tr><td>1</td></tr></table></body></html>";
    // The converter's time limit is read from the INI file beside the test program. One second
    // keeps the time-out case short; the file is removed at the end so that it does not affect
    // other tests.
    const std::string ini = core::ChangeFileExt(core::programFile(), ".INI");
    std::ofstream(ini) << "[SQR]\r\nCzasKonwersji=1\r\n";
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct Case {
        const char* script;  // the fake soffice; none: no office at all
        const char* message;
    };
    // From top to bottom: no program found, a non-zero exit code, a run past the limit, and
    // success without a file. The sleep is given by full path because PATH is about to hold
    // nothing but the fake's folder.
    const Case cases[] = {
        {nullptr, "nie znaleziono programu LibreOffice"},
        {"exit 3", "nie powiodła się (kod 3)"},
        {"/bin/sleep 5", "przekroczyła limit czasu (1 s)"},
        {"exit 0", "nie utworzyła pliku"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The script of the previous case must go first, or the case without an office would find
        // it.
        fs::remove(bin / "soffice");
        if (c.script)
        {
            std::ofstream(bin / "soffice") << "#!/bin/sh\n" << c.script << "\n";
            fs::permissions(bin / "soffice", fs::perms::owner_all);
        }
        // PATH is narrowed to the fake's folder, so an office installed on the machine is not
        // picked up; it is restored after each case.
        setenv("PATH", bin.c_str(), 1);
        try
        {
            sqr::LibreOfficeConverter().convert(page.string(), page.string() + ".ods", sqr::SpreadsheetKind::OpenOffice);
            ADD_FAILURE() << "no error";
        }
        catch (const core::Exception& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(page.string()), std::string::npos) << e.what();
        }
        setenv("PATH", path.c_str(), 1);
    }
    fs::remove(ini);
    EXPECT_FALSE(fs::exists(page.string() + ".ods"));
}

TEST_F(Window, LibreOfficeTurnsARealReportPageIntoASpreadsheetWithItsCells)
{
    // Needs a real installation, so the test is skipped and not failed on a machine without one.
    if (sqr::LibreOfficeConverter::findProgram().empty())
        GTEST_SKIP() << "LibreOffice nie jest zainstalowany";
    loginWith({});
    auto f = open();
    select(*f, "Zestawienia", "Miesiące z listy");
    const std::string page = f->runReport(false);
    ASSERT_FALSE(page.empty());
    // Goes through the general conversion function with no fake converter in place, so the real
    // office does the work.
    sqr::convertToSpreadsheet(page, page + ".ods", sqr::SpreadsheetKind::OpenOffice);
    ASSERT_TRUE(fs::is_regular_file(page + ".ods"));
    // The cells read back by an independent reader, as CSV lines.
    const std::string csv = (fs::path(db.folder()) / "cells.csv").string();
    // An ODS file is a zip archive with its cells in content.xml. The script writes one line per
    // table row and drops empty cells and empty rows, so padding added by the office does not
    // matter.
    const std::string py =
        "import sys,zipfile,xml.etree.ElementTree as E\n"
        "t='{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'\n"
        "r=E.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
        "out=open(sys.argv[2],'w',encoding='utf-8')\n"
        "for row in r.iter(t+'table-row'):\n"
        "  cells=[''.join(c.itertext()).strip() for c in row.iter(t+'table-cell')]\n"
        "  cells=[c for c in cells if c]\n"
        "  if cells: out.write(','.join(cells)+'\\n')\n";
    // The system runner is asked for by name, because the fixture's recording runner would not
    // start Python.
    const core::ProcessResult r = core::ProcessRunner::system().run("python3", {"-c", py, page + ".ods", csv}, "", 60000);
    ASSERT_EQ(r.exitCode, 0);
    std::ifstream in(csv);
    const std::string cells((std::istreambuf_iterator<char>(in)), {});
    // Calc's HTML import reads the code 02 as the number 2.
    EXPECT_EQ(cells, "KOD,NAZWA\n2,Luty\n");
}

TEST_F(Window, NewSaveAsAndEditWorkOnTheScriptFiles)
{
    loginWith({});
    auto f = open();
    // "Nowy": the saved script joins the list.
    hook.Answer([&](ui::Form& ed) {
        ed.Find<ui::Edit>("edComment")->SetCaption("Nowy raport");
        ed.Find<ui::Edit>("edRapGroup")->SetCaption("Moje");
        ed.Find<ui::Button>("bbWrite")->Click();
    });
    f->Find<ui::MenuItem>("pmiNew")->Click();
    // The comment typed in the editor becomes the report's text in the tree and the group its
    // parent node, without the window being opened again.
    EXPECT_EQ(texts(f->TreeView, node(*f, "Moje")), std::vector<std::string>{"Nowy raport"});

    // "Zapisz jako...": the selected script copied byte for byte.
    select(*f, "Zestawienia", "Miesiące z listy");
    const fs::path copy = fs::path(db.folder()) / "kopia.sqr";
    hook.AnswerPath(copy.string());
    f->Find<ui::MenuItem>("pmiSaveAs")->Click();
    EXPECT_EQ(readCp1250(copy), readCp1250(scripts / "miesiace.sqr"));

    // "Edytuj": the editor on the selected script; the list shows the saved comment.
    hook.Answer([&](ui::Form& ed) {
        EXPECT_EQ(ed.Caption(), "Edytor SQR : miesiace.sqr");
        ed.Find<ui::Edit>("edComment")->SetCaption("Miesiące wybrane");
        ed.Find<ui::Button>("bbWrite")->Click();
    });
    f->Find<ui::MenuItem>("pmiEdit")->Click();
    // The list is rebuilt after saving, yet the selection stays on the edited script, now under
    // its new text.
    EXPECT_EQ(f->TreeView->NodeText(f->TreeView->Selected()), "Miesiące wybrane");
    EXPECT_EQ(hook.Pending(), 0u);
}

TEST_F(Window, ResizingKeepsTheParameterPanelsShareOfTheWidth)
{
    auto f = open();
    f->Show();
    f->SetClientSize(1000, 600);
    const int main1 = f->paMain->Width();
    // The right panel starts with 34 percent of the main panel: 340 of 1000, for example. One
    // pixel of tolerance allows for rounding.
    EXPECT_NEAR(f->paRight->Width(), main1 * 0.34, 1.0);
    // A splitter move made by the operator is the share kept from then on.
    f->Splitter1->MoveBy(-100);
    // The share is taken from the width really reached after the move, so the check does not
    // depend on how far the splitter was allowed to go.
    const double share = double(f->paRight->Width()) / main1;
    f->SetClientSize(800, 600);
    EXPECT_NEAR(f->paRight->Width(), f->paMain->Width() * share, 1.0);
    f->Hide();
}

TEST_F(Window, TheOutputFollowsTheScriptsTypeOrTheItemChosen)
{
    loginWith({});
    writeScript("xml.sqr", "[REPORT]\r\nname=Dane XML\r\ntype=3\r\n[SQL]\r\nno=1\r\nline1=select KOD from T_MIESIACE\r\n");
    auto f = open();
    select(*f, "Różne", "Dane XML");
    // Type 3 gives XML when no format is chosen. This call does not open its output, so the two
    // calls counted below come from the menu items.
    EXPECT_EQ(fs::path(f->runReport(false)).extension(), ".xml");
    f->Find<ui::MenuItem>("pmiRaportHTML")->Click();
    f->Find<ui::MenuItem>("pmiRaportTXT")->Click();
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(fs::path(runner.calls[0].program).extension(), ".html");
    EXPECT_EQ(fs::path(runner.calls[1].program).extension(), ".txt");
}

TEST_F(Window, TypeFourIsTheTemplateDocumentInTheReducedEditionOnly)
{
    loginWith({});
    // At 14:05:09 the output's base name is SQR__1405D09, which allows exact paths below; both
    // editions write the same name with different extensions.
    core::FixedClock clock(core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0));
    core::ClockOverride use(clock);
    writeScript("wzorzec.sqr", "[REPORT]\r\nname=Wzorzec\r\ntype=4\r\ntemplatefile=wzor.xml\r\n"
                               "[SQL]\r\nno=1\r\nline1=select KOD from T_MIESIACE\r\n");
    auto f = open();
    select(*f, "Różne", "Wzorzec");
    EXPECT_EQ(f->runReport(false), (work / "SQR__1405D09.xml").string());
    std::ifstream xml(work / "SQR__1405D09.xml", std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(xml), {}).find("<FIELDS_DATA>"), std::string::npos);

    // The last argument turns the reduced edition off; the same script of type 4 then comes out as
    // an HTML page.
    sqr::TFSQLraps full(nullptr, nullptr, false);
    full.setScriptRoot(scripts.string());
    full.setWorkFolder(work.string());
    select(full, "Różne", "Wzorzec");
    EXPECT_EQ(full.runReport(false), (work / "SQR__1405D09.html").string());

    // An output that cannot be made ends the run with its name and opens nothing.
    fs::create_directory(work / "SQR__1405D09.xml");
    hook.AnswerResult(ui::mrOk);
    // The empty path tells the caller that no output was made, in contrast to a failed opening,
    // where the path is still returned.
    EXPECT_EQ(f->runReport(true), "");
    ASSERT_EQ(hook.Pending(), 0u);
    EXPECT_EQ(hook.Shown().back().caption, "Błąd wewnętrzny programu");
    EXPECT_NE(hook.Shown().back().text.find((work / "SQR__1405D09.xml").string()), std::string::npos)
        << hook.Shown().back().text;
    EXPECT_TRUE(runner.calls.empty());
}
