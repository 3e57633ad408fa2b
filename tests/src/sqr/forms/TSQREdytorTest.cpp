// "Edytor SQR" on real script files: what it shows, what it writes and what it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Clock.h"
#include "core/CodePage.h"
#include "core/DateTime.h"
#include "core/IniFile.h"
#include "sqr/forms/TSQREdytor.h"
#include "sqr/forms/TfmEditParamsMem.h"
#include "sqr/forms/TfrmSQRParams.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Memo.h"
#include "ui/Menu.h"
#include "ui/ModalHook.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

namespace fs = std::filesystem;

namespace {

// Plays a user in the script editor and compares the script file before and after. The fixture
// writes a small raport.sqr to a temporary folder before a test and deletes the folder afterwards.
// A test first queues a callback with hook.Answer and then makes the call that opens a window:
// loadScript, newScript, a double click or a menu click. The callback gets the open form, checks
// and changes its controls, and ends by pressing a button. The saved file is then read back
// through core::IniFile, so the callback has to be queued before the opening call.
struct Editor : ::testing::Test {
    Editor()
    {
        fs::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the editor opens it. Binary mode keeps the "\r\n" endings as written,
        // and the text is stored in code page 1250, not UTF-8.
        std::ofstream(folder / "raport.sqr", std::ios::binary) << core::toCp1250(
            "[REPORT]\r\nname=Zestawienie wpłat\r\nname_ext=Rozszerzony\r\nfooter=Stopka raportu\r\ncode=R#KOD\r\n"
            "comment=Wpłaty\r\ntype=7\r\n[HEADER]\r\nno=0\r\n[EVENTS]\r\nbefore=PRZED\r\nafter=PO\r\n"
            "[SQL]\r\nno=2\r\nline1=select * from T where D = :od\r\nline2=and K in (:lista)\r\n"
            "[CHART]\r\nwidth=640\r\n[DISPLAYNAMES]\r\nKOD=Kod\r\n"
            "[PARAM_STARY]\r\nTYP=1\r\n");
    }
    ~Editor() override { fs::remove_all(folder); }
    // Writes a picture only when VELMORA_SQR_SHOTS names a folder; without it the call does
    // nothing, so no check may depend on the picture.
    void shot(ui::Form& f, const std::string& name)
    {
        if (const char* dir = std::getenv("VELMORA_SQR_SHOTS"))
        {
            fs::create_directories(dir);
            f.RenderToPng((fs::path(dir) / (name + ".png")).string());
        }
    }

    // The process id keeps test processes running side by side apart. Tests of one process share
    // the name, which works because the destructor removes the folder before the next test builds
    // it.
    const fs::path folder = fs::temp_directory_path() / ("sqr_edytor_" + std::to_string(::getpid()));
    // A message passed to this callback fails the running test and shows its text.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

}  // namespace

TEST_F(Editor, SavingWritesTheControlsByTheRulesAndLeavesWhatTheEditorDoesNotWrite)
{
    sqr::TSQREdytor ed;
    ed.addMacroRow("@DATA#", "Bieżąca data.");
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(ed.Caption(), "Edytor SQR : raport.sqr");
        // [HEADER] says no=0, so the header text shown here comes from "name" of [REPORT], and the
        // extended one from "name_ext".
        EXPECT_EQ(ed.memHeader->Lines(), std::vector<std::string>{"Zestawienie wpłat"});
        EXPECT_EQ(ed.memHeaderExt->Lines(), std::vector<std::string>{"Rozszerzony"});
        EXPECT_EQ(ed.cbType->ItemIndex(), -1);  // 7 is no type of the list
        EXPECT_EQ(ed.edWChart->Caption(), "640");
        // The file has a chart width but no height, so 600 is a default while the 640 above was
        // read.
        EXPECT_EQ(ed.edHChart->Caption(), "600");
        EXPECT_EQ(ed.ledSepPion->Caption(), "|");
        EXPECT_EQ(ed.ledSepPoziom->Caption(), "-");
        EXPECT_EQ(ed.memDispN->Lines(), std::vector<std::string>{"KOD = Kod"});
        for (int i = 0; i < ed.PageControl1->PageCount(); ++i)
        {
            ed.PageControl1->SetActivePageIndex(i);
            shot(ed, "TSQREdytor_" + std::to_string(i));
        }
        ed.PageControl1->SetActivePageIndex(0);
        // "12a" is not a number, and saving it gives the default 800 checked below, not the 640
        // that was in the file. The emptied height likewise comes back as 600 and the label angle
        // as 0.
        ed.edWChart->SetCaption("12a");
        ed.edHChart->SetCaption("");
        ed.edChartLabelAngle->SetCaption("");
        ed.edLPwidth->SetCaption("");
        // Four rows for the saving rule: a plain pair, a row without "=", a name without a value
        // and a pair with stray spaces. The second and third are dropped and the last is trimmed,
        // which leaves KOD=Kod and ILE=Ilość.
        ed.memDispN->SetLines({"KOD = Kod", "BEZ ROWNA", "NAZWA = ", " ILE = Ilość "});
        ed.memFooter->SetLines({});
        ed.bbWrite->Click();
    });
    ed.loadScript(folder.string(), "raport.sqr");
    EXPECT_EQ(ed.Caption(), "Edytor SQR");

    const core::IniFile ini((folder / "raport.sqr").string());
    EXPECT_EQ(ini.readString("REPORT", "code", ""), "R#KOD");
    EXPECT_EQ(ini.readString("REPORT", "name", ""), "Zestawienie wpłat");
    EXPECT_EQ(ini.readString("REPORT", "footer", ""), "Stopka raportu");
    EXPECT_EQ(ini.readString("EVENTS", "before", ""), "PRZED");
    EXPECT_EQ(ini.readString("EVENTS", "after", ""), "PO");
    // The type is saved as the list index. The unknown 7 selected nothing, so -1 replaces it even
    // though the user never touched the list.
    EXPECT_EQ(ini.readString("REPORT", "type", ""), "-1");
    // The header that was shown from "name" is now stored as a line of [HEADER], while "name"
    // itself keeps its old value.
    EXPECT_EQ(ini.readString("HEADER", "no", ""), "1");
    EXPECT_EQ(ini.readString("HEADER", "line1", ""), "Zestawienie wpłat");
    EXPECT_EQ(ini.readString("FOOTER", "no", ""), "0");
    EXPECT_EQ(ini.readString("CHART", "width", ""), "800");
    EXPECT_EQ(ini.readString("CHART", "height", ""), "600");
    EXPECT_EQ(ini.readString("CHART", "chartlabelangle", ""), "0");
    EXPECT_EQ(ini.readString("CFG", "width_no", ""), "3");
    EXPECT_EQ(ini.readSectionValues("DISPLAYNAMES"), (std::vector<std::string>{"KOD=Kod", "ILE=Ilość"}));
    EXPECT_EQ(ini.readString("SQL", "line2", ""), "and K in (:lista)");
    EXPECT_EQ(ini.readString("PARAM_STARY", "TYP", ""), "1");  // a definition the editor did not load

    // The footer cleared: the old "footer" of [REPORT] shows again on the next opening.
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(ed.memFooter->Lines(), std::vector<std::string>{"Stopka raportu"});
        ed.bbCancel->Click();
    });
    ed.loadScript(folder.string(), "raport.sqr");
}

TEST_F(Editor, TheParametersTabListsReferencedNamesAndKalendarzForcesData)
{
    sqr::TSQREdytor ed;
    hook.Answer([&](ui::Form&) {
        ed.memHeader->SetLines({"Za rok :ROK", "od :OD"});
        ed.PageControl1->SetActivePage(ed.tsParametry);
        ed.PageControl1Change(ed.PageControl1);
        // Names are upper-cased and listed once: ":od" in the SQL and ":OD" in the header give a
        // single OD. Those of the SQL come first, then the new one of the header.
        EXPECT_EQ(ed.cbParams->Items(), (std::vector<std::string>{"OD", "LISTA", "ROK"}));
        EXPECT_EQ(ed.cbParams->Caption(), "ROK");
        EXPECT_EQ(ed.cbRodzajParam->Caption(), "Nieznany");
        // The saved RODZAJ is the list index less one: item 1 is written as 0 below, and the
        // unknown kind of PARAM_OD as -1.
        ed.cbRodzajParam->SetItemIndex(1);
        ed.cbRodzajParamChange(ed.cbRodzajParam);
        EXPECT_EQ(ed.cbTypParam->Caption(), "Data");
        EXPECT_FALSE(ed.cbTypParam->Enabled());
        EXPECT_FALSE(ed.edParamSQL->Enabled());
        ed.edLongName->SetCaption("Rok sprawozdania");
        shot(ed, "TSQREdytor_Parametry");
        ed.bbWrite->Click();
    });
    ed.loadScript(folder.string(), "raport.sqr");
    const core::IniFile ini((folder / "raport.sqr").string());
    EXPECT_EQ(ini.readSectionValues("PARAM_ROK"),
              (std::vector<std::string>{"TYP=0", "RODZAJ=0", "LONGNAME=Rok sprawozdania", "SQLCNT=0"}));
    // A name the file referenced gets its (empty) definition when loaded; empty entries are
    // not written.
    EXPECT_EQ(ini.readSectionValues("PARAM_OD"), (std::vector<std::string>{"TYP=-1", "RODZAJ=-1", "SQLCNT=0"}));
}

TEST_F(Editor, NewScriptsNeverOverwriteAnExistingOneAndCancellingWritesNothing)
{
    // Time stands still for both new scripts, so a file name made from the clock alone would be
    // the same twice. The second script must still get another name and leave the first file as it
    // was.
    core::FixedClock clock(core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0));
    core::ClockOverride use(clock);
    sqr::TSQREdytor first;
    hook.Answer([&](ui::Form&) {
        first.edComment->SetCaption("Pierwszy");
        first.bbWrite->Click();
    });
    const std::string a = first.newScript(folder.string());
    sqr::TSQREdytor second;
    hook.Answer([&](ui::Form&) {
        second.edComment->SetCaption("Drugi");
        second.bbWrite->Click();
    });
    const std::string b = second.newScript(folder.string());
    EXPECT_EQ(a.rfind("SQR", 0), 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(core::IniFile((folder / a).string()).readString("REPORT", "comment", ""), "Pierwszy");
    EXPECT_EQ(core::IniFile((folder / b).string()).readString("REPORT", "comment", ""), "Drugi");
    EXPECT_EQ(core::IniFile((folder / b).string()).readString("CHART", "legendalignment", ""), "1");
    EXPECT_FALSE(core::IniFile((folder / b).string()).valueExists("REPORT", "code"));

    sqr::TSQREdytor third;
    hook.Answer([&](ui::Form&) { third.bbCancel->Click(); });
    // Cancelling is reported by an empty file name.
    EXPECT_EQ(third.newScript(folder.string()), "");
    // Three files: raport.sqr from the fixture and the two saved scripts. The cancelled third one
    // left nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST_F(Editor, AMemoIsEditedInTheTextWindowByDoubleClickOrItsMenu)
{
    sqr::TSQREdytor ed;
    ed.memSQL->SetLines({"select 1"});
    hook.Answer([&](ui::Form& w) {
        // The cast to a reference throws std::bad_cast if another window opens, so a wrong form
        // cannot pass unnoticed.
        auto& mem = dynamic_cast<sqr::TfmEditParamsMem&>(w);
        EXPECT_FALSE(mem.frmSQRParams1->paRTop->Visible());
        EXPECT_EQ(mem.frmSQRParams1->memParams->Lines(), std::vector<std::string>{"select 1"});
        shot(w, "TfmEditParamsMem");
        mem.frmSQRParams1->memParams->SetLines({"select 2", "from RDB$DATABASE"});
        mem.BitBtn1->Click();
    });
    ed.memSQLDblClick(ed.memSQL);
    EXPECT_EQ(ed.memSQL->Lines(), (std::vector<std::string>{"select 2", "from RDB$DATABASE"}));

    // The menu has one edit item for several memos, so the memo it was opened on is set before the
    // popup handler runs and before the item is clicked.
    ed.PopupMenu1->PopupComponent = ed.memFooter;
    ed.memSQLContextPopup(ed.PopupMenu1);
    hook.Answer([&](ui::Form& w) {
        auto& mem = dynamic_cast<sqr::TfmEditParamsMem&>(w);
        mem.frmSQRParams1->memParams->SetLines({"Sporządził: @OPERNAME#"});
        mem.BitBtn2->Click();  // cancelled: the memo keeps its text
    });
    ed.mipEdytuj->Click();
    // An empty memo may report no lines or one empty line, and both count as unchanged.
    EXPECT_TRUE(ed.memFooter->Lines().empty() || ed.memFooter->Lines() == std::vector<std::string>{""});
}
