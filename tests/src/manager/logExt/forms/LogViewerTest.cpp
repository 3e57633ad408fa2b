// The change-log viewer offscreen on a real database: creation, search, preset, buttons,
// details, export and the printout as PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "core/CodePage.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/SlwOperacje.h"
#include "manager/formatki/SlwSystemy.h"
#include "manager/logExt/forms/TFrmLogSysOper.h"
#include "manager/logExt/forms/TLogInfoDlg.h"
#include "manager/logExt/forms/TLogRapDziennik.h"
#include "data/ClientDataSet.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"

using namespace mng;
using namespace mng::log;
namespace fs = std::filesystem;

namespace {

// Opens the dialog on a fresh database with three entries of system 512 and one of system 1,
// clicks its buttons and reads the grid, the files it writes and the windows it opens. Modal
// windows are answered by the hook, and an answer has to be queued before the click or ShowModal
// that needs it, because that call returns only after the window has closed. The Manager is one
// shared instance, so it is set up here and released after each test.
struct Viewer : ::testing::Test {
    Viewer() {
        buildSchema(db);
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (10, 'ANNA', 'A')");
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (11, 'BOLESŁAW', 'A')");
        const char* rows[] = {
            "1, '2026-01-10 10:00:00', 10, 5, 512, 3, 'Skrypty do wersji: 000002'",
            "2, '2026-01-10 10:00:00', 11, 7, 512, 25, 'Zmiana ścieżki wydruków'",
            "3, '2026-01-11 09:00:00', null, 100, 512, 3, 'Skrypty do wersji: 000003'",
            "4, '2026-01-09 08:00:00', 10, 512, 1, 11, 'Połączenie'",
        };
        for (const char* r : rows)
            db.exec(std::string("insert into LZ_LOG (ID_LOG, DATA, KOD_OPERATORA, ID_DANYCH, ID_SYSTEMU, "
                                "KOD_OPERACJI, OPIS) values (") + r + ")");
        Manager& m = Manager::getInstance();
        m.init(512, 1, (fs::path(db.folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, db);
    }
    // This body runs before the members are destroyed, so the Manager is shut down while the
    // database still exists. Clearing the configuration keeps this test's settings from the next
    // one.
    ~Viewer() override {
        Manager& m = Manager::getInstance();
        while (m.isInitialised()) m.done();
        m.getConfiguration().clear();
    }
    // Gives the texts as the grid shows them, from the top row down. In these tests column 3 is
    // the description and column 5 the system's name.
    static std::vector<std::string> column(ui::DBGrid& g, int col) {
        std::vector<std::string> out;
        for (int r = 0; r < g.RowCount(); ++r) out.push_back(g.CellText(r, col));
        return out;
    }
    // Set VELMORA_SHOTS to a folder to keep the pictures and the PDF; without it they go beside
    // the test database.
    std::string shots() {
        const char* dir = std::getenv("VELMORA_SHOTS");
        return dir ? dir : db.folder();
    }
    TestDatabase db;
    // What the hook reports through this function fails the test. The member is ready before the
    // constructor's body runs, so it already covers the connecting.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

}  // namespace

TEST_F(Viewer, OpensEmptyAndSearchesTheRunningSystemsLog) {
    TLogInfoDlg dlg(nullptr);
    EXPECT_EQ(dlg.Caption(), " Dziennik zdarzeń (Velmora)");
    // No system is given, so the dialog takes the running one, 512, and gets the frame for a
    // single system instead of the administration's.
    EXPECT_NE(dynamic_cast<TFrmLogSysOperOther*>(&dlg.frame()), nullptr);
    EXPECT_EQ(dlg.cbSort->Text(), "Data wpisu");
    EXPECT_FALSE(dlg.dtDataOD->Checked());
    EXPECT_FALSE(dlg.dtDataDO->Checked());
    // Before the first search there is no row to move to, show, print or save. The casts give the
    // list one element type.
    for (ui::Button* b : {(ui::Button*)dlg.sbFirst, (ui::Button*)dlg.sbNext, (ui::Button*)dlg.sbInfo,
                          (ui::Button*)dlg.sbPrint, (ui::Button*)dlg.sbSave})
        EXPECT_FALSE(b->Enabled()) << b->Name();

    dlg.bbSearch->Click();
    // With no operation checked, all entries of system 512 come, newest first. Entries 2 and 1
    // share a moment, so operation 25 stands before 3. The entry of system 1 is left out.
    EXPECT_EQ(column(*dlg.dgrLog, 3),
              (std::vector<std::string>{"Skrypty do wersji: 000003", "Zmiana ścieżki wydruków", "Skrypty do wersji: 000002"}));
    EXPECT_EQ(dlg.dgrLog->CellText(0, 5), "VELMORA");
    EXPECT_FALSE(dlg.sbFirst->Enabled());
    EXPECT_TRUE(dlg.sbNext->Enabled());
    EXPECT_TRUE(dlg.sbSave->Enabled());
    dlg.sbLast->Click();
    EXPECT_FALSE(dlg.sbNext->Enabled());
    EXPECT_TRUE(dlg.sbPrev->Enabled());
    ASSERT_TRUE(dlg.RenderToPng(shots() + "/log_viewer.png"));

    // Nothing matches: navigation, details, printout and export are off.
    dlg.edDaneOD->SetCaption("5000");
    dlg.bbSearch->Click();
    EXPECT_EQ(dlg.dgrLog->RowCount(), 0);
    // The cursor was on the last row before this search, so sbPrev was on and has to be switched
    // off by the empty result.
    for (ui::Button* b : {(ui::Button*)dlg.sbLast, (ui::Button*)dlg.sbPrev, (ui::Button*)dlg.sbInfo,
                          (ui::Button*)dlg.sbPrint, (ui::Button*)dlg.sbSave})
        EXPECT_FALSE(b->Enabled()) << b->Name();
}

TEST_F(Viewer, APresetSearchRunsOnShow) {
    TLogInfoDlg dlg(nullptr);
    // The operation list may mix semicolons, commas and spaces. "x" is no number and is passed
    // over, and 77 does no harm, so 3 and 25 end up checked.
    dlg.preset(5, "Zmiany konta", "3; x ,25,77");
    EXPECT_TRUE(dlg.frame().viewedOperations().isChecked(3));
    EXPECT_TRUE(dlg.frame().viewedOperations().isChecked(25));
    EXPECT_EQ(dlg.edDaneDO->Text(), "5");
    std::vector<std::string> shown;
    // The grid has to be read inside the answer, while the dialog is open. No search button is
    // clicked: the rows are there because showing the dialog ran the search.
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Zmiany konta");
        shown = column(*f.Find<ui::DBGrid>("dgrLog"), 3);
        f.SetModalResult(ui::mrCancel);
    });
    dlg.ShowModal();
    EXPECT_EQ(shown, std::vector<std::string>{"Skrypty do wersji: 000002"});
    EXPECT_EQ(dlg.Tag, 0);
}

TEST_F(Viewer, DetailsAndExportOfTheResult) {
    TLogInfoDlg dlg(nullptr);
    dlg.bbSearch->Click();
    // Moves to the second row, entry 2, whose operator and data id the details window must show.
    dlg.sbNext->Click();
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), " Podgląd szczegółów");
        EXPECT_EQ(f.Find<ui::DBEdit>("edOperator")->Text(), "BOLESŁAW");
        EXPECT_EQ(f.Find<ui::DBEdit>("edDane")->Text(), "7");
        EXPECT_TRUE(f.RenderToPng(shots() + "/log_detail.png"));
        f.Find<ui::Button>("bbZamknij")->Click();
    });
    dlg.sbInfo->Click();

    const std::string file = db.folder() + "/DziennikZdarzen.txt";
    hook.AnswerPath(file);
    dlg.sbSave->Click();
    const std::string text = core::fromCp1250(core::readFileBytes(file));
    // 142 is the rule of 140 dashes plus CR LF.
    EXPECT_EQ(text.substr(0, 142), std::string(140, '-') + "\r\n");
    // The name takes 8 of 15 places, then come two spaces and a data id right-aligned in 9: 7 + 2
    // + 8 makes the 17 spaces.
    EXPECT_NE(text.find("  BOLESŁAW" + std::string(17, ' ') + "7  VELMORA        Zmiana ustawień programu            Zmiana ścieżki"),
              std::string::npos);
    EXPECT_EQ(dlg.stream().dataSet().RecNo(), 2);  // back on the row it was on

    // The folder "brak" does not exist, so the file cannot be opened. Two answers are queued: the
    // path for the file dialog, then OK for the error message.
    const std::string bad = db.folder() + "/brak/DziennikZdarzen.txt";
    hook.AnswerPath(bad);
    hook.AnswerResult(ui::mrOk);
    dlg.sbSave->Click();
    EXPECT_EQ(hook.Shown().back().caption, "Zapis dziennika zdarzeń");
    EXPECT_EQ(hook.Shown().back().text, "Błąd podczas próby otwarcia pliku '" + bad + "'");
}

TEST_F(Viewer, TheAdministrationViewerChoosesAnySystem) {
    TLogInfoDlg dlg(nullptr, SysID(1));
    EXPECT_EQ(dlg.Caption(), " Dziennik zdarzeń");
    auto* admin = dynamic_cast<TFrmLogSysOperAdmin*>(&dlg.frame());
    // Stops the test here, because the lines below use the pointer.
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->systems().getSelected(), SysID(1));
    dlg.bbSearch->Click();
    EXPECT_EQ(column(*dlg.dgrLog, 3), std::vector<std::string>{"Połączenie"});
    admin->systems().select(SysID(0));  // "Wszystkie systemy"
    // Selecting from code is followed by a direct call of the click handler, which brings the
    // operation list in line with the chosen system. With all systems that list is empty.
    admin->lbSystemyClick(nullptr);
    EXPECT_EQ(admin->cklRodzOper->Count(), 0);
    dlg.bbSearch->Click();
    EXPECT_EQ(dlg.dgrLog->RowCount(), 4);
}

TEST_F(Viewer, ThePrintoutIsAPdfWithItsHeaderRowsAndEnd) {
    TLogInfoDlg dlg(nullptr);
    dlg.bbSearch->Click();
    TLogRapDziennik printout;
    // The printout reads the dialog's own result set, so the search comes first and the dialog
    // must outlive the printout.
    printout.bind(dlg.stream().dataSet());
    printout.setHeader("Velmora do Windows", "1.0.0", "Urząd Gminy Testowo");
    const std::string pdf = shots() + "/log_printout.pdf";
    printout.exportToPdf(pdf);
    const std::string txt = db.folder() + "/printout.txt";
    // Needs the pdftotext program on the path. The layout option keeps the columns in place; the
    // check then looks for single parts, not the whole page.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string text = core::readFileBytes(txt);
    for (const char* part : {"DZIENNIK ZDARZEŃ", "Velmora do Windows", "Urząd Gminy Testowo", "Operacja",
                             "Zmiana ścieżki wydruków", "BOLESŁAW", "<< KONIEC WYDRUKU >>", "Strona 1"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Printing from the dialog opens the preview; closing it prints nothing.
    hook.AnswerResult(ui::mrCancel);
    dlg.sbPrint->Click();
    // No answer is left over, which proves that the preview really opened and used the one queued.
    EXPECT_EQ(hook.Pending(), 0u);
}
