/*
 * Tests what happens to a report's pages once a preview is asked for: the program's INI file
 * decides whether they open as a PDF, as an RTF or in the TfrmNetPrev window. The window tests
 * then cover saving and opening, printing in batches, duplex, zoom and scrolling, choosing
 * columns, progress and shading. Modal dialogs are answered by the hook, so an answer must be
 * queued before the call that opens one. The INI file, its TEMP folder, the preview handler and
 * the ActiveRap registry are shared state that the fixture or the test itself resets.
 */
#include "PrintingFixture.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "print/Report.h"
#include "printing/PageFile.h"
#include "printing/TfrmNetPrev.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "ui/PrintPage.h"
#include "ui/StatusBar.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"
#include "utils/forms/Kolumny.h"
#include "utils/forms/TfmColumner.h"

#include <set>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/MessageBox.h"
#include "utils/kyutils/TMyIni.h"

using namespace prn;
namespace fs = std::filesystem;

namespace {

// Builds n pages, numbered from 1, with a text holding Polish letters and a dash and an amount
// further right. The page number in the text lets tests tell pages apart after export or
// reloading.
PageList pagesOf(int n)
{
    PageList pages;
    pages.Title = "Wykaz opłat";
    for (int i = 1; i <= n; ++i)
    {
        Page p;
        PageItem t;
        t.x = 20;
        t.y = 20;
        t.w = 150;
        t.h = 6;
        t.text = "Strona " + std::to_string(i) + " – Łódź";
        p.items.push_back(t);
        PageItem amount = t;
        amount.x = 170;
        amount.text = "12,50";
        p.items.push_back(amount);
        pages.Pages.push_back(p);
    }
    return pages;
}

struct ReportPreview : PrintingFixture {
    ReportPreview()
    {
        // The INI file belongs to the test program and does not lie in the fixture's temporary
        // folder, so leftovers of an earlier run are removed before the test as well as after it.
        fs::remove(ini);
        fs::create_directories(temp);
    }
    ~ReportPreview() override
    {
        // The handler is static and would otherwise go on serving previews in later tests.
        PreviewForm::SetPreviewHandler({});
        fs::remove(ini);
        fs::remove_all(temp);
    }
    const std::string ini = kyutils::TMyIni::programIniName();
    // Derived from ini, so it must stay declared after it: members are initialised in the order of
    // declaration.
    const std::string temp = fs::path(ini).parent_path().string() + "/TEMP";
};

TEST_F(ReportPreview, SelectionFollowsViewAndTheOlderKey)
{
    struct Case {
        const char* view;   // nullptr: missing
        const char* pdf;
        const char* chosen;  // "pdf", "std" or "none"
        const char* viewAfter;
    };
    // VIEW wins when present, in any case of letters, and is left as written: "inny" with PDF=TAK
    // still selects nothing. Without VIEW the older PDF key decides, "tak" giving PDF and "nie" or
    // no key giving STD, and the choice is written to VIEW.
    const Case cases[] = {
        {"pdf", nullptr, "pdf", "pdf"},
        {"RTF", nullptr, "rtf", "RTF"},
        {"Std", nullptr, "std", "Std"},
        {"inny", "TAK", "none", "inny"},
        {nullptr, "tak", "pdf", "PDF"},
        {nullptr, nullptr, "std", "STD"},
        {nullptr, "nie", "std", "STD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.view ? c.view : "-") + "/" + (c.pdf ? c.pdf : "-"));
        fs::remove(ini);
        fs::remove_all(temp);
        fs::create_directories(temp);
        // Drops the handler of the previous case; otherwise "inny" could still be served by the
        // one registered before it.
        PreviewForm::SetPreviewHandler({});
        core::IniFile f(ini);
        if (c.view)
            f.writeString("frmNetPrev", "VIEW", c.view);
        if (c.pdf)
            f.writeString("frmNetPrev", "PDF", c.pdf);
        registerReportPreview();
        EXPECT_EQ(f.readString("frmNetPrev", "VIEW", ""), c.viewAfter);

        const std::string chosen = c.chosen;
        // Both of these open a modal window, which needs a queued answer to close; the file
        // previews open none.
        if (chosen == "std" || chosen == "none")
            hook.AnswerResult(ui::mrCancel);
        // The runner keeps its calls across the cases, so each one is measured against the count
        // before it.
        const std::size_t opened = runner.calls.size();
        PreviewForm::Preview(pagesOf(2));
        if (chosen == "pdf" || chosen == "rtf")
        {
            ASSERT_EQ(runner.calls.size(), opened + 1);
            const std::string file = runner.calls.back().program;
            // "prn", the three-letter kind and "T" make the seven characters compared.
            EXPECT_EQ(core::ExtractFileName(file).substr(0, 7), "prn" + chosen + "T");
            EXPECT_EQ(core::ExtractFileExt(file), "." + chosen);
            EXPECT_TRUE(fs::exists(file));
        }
        else
        {
            EXPECT_EQ(runner.calls.size(), opened);
            // only the program's window keeps its settings
            EXPECT_EQ(f.valueExists("frmNetPrev", "Width"), chosen == "std");
        }
    }
}

TEST_F(ReportPreview, PdfPreviewRemovesItsOwnStaleFilesAndStopsThePrint)
{
    std::ofstream(temp + "/prnpdfT000000.pdf") << "x";
    std::ofstream(temp + "/prnrtfT000000.rtf") << "x";
    core::IniFile(ini).writeString("frmNetPrev", "VIEW", "PDF");
    registerReportPreview();
    // Registering the PDF preview clears old PDF files only; the RTF file belongs to the other
    // kind of preview and stays.
    EXPECT_FALSE(fs::exists(temp + "/prnpdfT000000.pdf"));
    EXPECT_TRUE(fs::exists(temp + "/prnrtfT000000.rtf"));

    Report report("r");
    PreviewForm::Preview(pagesOf(1), true, &report);
    ASSERT_TRUE(report.BeforePrint);
    bool print = true;
    // Preview has put its own BeforePrint on the report. Calling it as the report would must turn
    // print to false, and the single shell call below shows that the PDF was opened once.
    report.BeforePrint(report, print);
    EXPECT_FALSE(print);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_NE(pdfText(runner.calls[0].program).find("Strona 1 – Łódź"), std::string::npos);
}

TEST_F(ReportPreview, WindowKeepsItsPlaceSizeAndDuplex)
{
    {
        // The inner block destroys the first window before the second is built, so the second can
        // know the place and size only from what was saved.
        kyutils::TfrmNetPrev w(pagesOf(3));
        w.SetBounds(40, 30, 700, 520);
        w.cbDuplex->SetItemIndex(2);
        if (w.cbDuplex->OnChange)
            w.cbDuplex->OnChange(w.cbDuplex);
        // Checked while the window is still open: the duplex choice is saved when it changes, not
        // on closing.
        EXPECT_EQ(core::IniFile(ini).readInteger("frmNetPrev", "Duplex2", -1), 2);
    }
    kyutils::TfrmNetPrev again(pagesOf(3));
    EXPECT_EQ(again.Left(), 40);
    EXPECT_EQ(again.Top(), 30);
    EXPECT_EQ(again.Width(), 700);
    EXPECT_EQ(again.Height(), 520);
    EXPECT_EQ(again.cbDuplex->ItemIndex(), 2);
}

// Takes the place of real printing and notes the page range of each job, first and last page
// included.
struct RecordingPreview : kyutils::TfrmNetPrev {
    using kyutils::TfrmNetPrev::TfrmNetPrev;
    void PrintPages(int from, int to) override { jobs.emplace_back(from, to); }
    std::vector<std::pair<int, int>> jobs;
};

TEST_F(ReportPreview, BatchesOfTenPagesAreSeparateJobs)
{
    RecordingPreview w(pagesOf(25));
    hook.AnswerResult(ui::IDYES);
    w.btnPrintPack->Click();
    // 25 pages give two full batches and a rest that ends at page 25, not 30. The single queued
    // IDYES serves the whole run, so the question is asked once and not for each batch.
    EXPECT_EQ(w.jobs, (std::vector<std::pair<int, int>>{{1, 10}, {11, 20}, {21, 25}}));
    EXPECT_EQ(hook.Shown()[0].text, "Wydrukować cały dokument?");
}

TEST_F(ReportPreview, SavingByExtensionAndAnUnknownOneIsReported)
{
    kyutils::TfrmNetPrev w(pagesOf(2));
    // The mixed-case names show that the extension is matched whatever its case.
    for (const char* name : {"a.htm", "b.Pdf", "c.rtf", "d.xml", "e.XLS", "f.txt"})
        EXPECT_TRUE(w.ExportToFile(tmp.file(name))) << name;
    EXPECT_NE(pdfText(tmp.file("b.Pdf")).find("Strona 2"), std::string::npos);
    int rc = -1;
    // The XLS export is XML too, so one xmllint call checks both files; rc starts at -1 so that a
    // status never filled in cannot pass as success.
    runCommand("xmllint --noout '" + tmp.file("d.xml") + "' '" + tmp.file("e.XLS") + "' 2>&1", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(runCommand("unrtf --text '" + tmp.file("c.rtf") + "' 2>/dev/null").find("Strona 2"), std::string::npos);

    hook.AnswerPath(tmp.file("g.doc"));
    hook.AnswerResult(ui::IDOK);
    w.btnSave->Click();
    EXPECT_FALSE(fs::exists(tmp.file("g.doc")));
    // The first box is the one that takes the path, the second is the error naming the file.
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_NE(hook.Shown()[1].text.find("nieznany format pliku g.doc"), std::string::npos);
}


TEST_F(ReportPreview, PageFileSavedAndOpenedAgainShowsTheSamePages)
{
    PageList pages = pagesOf(3);
    pages.Pages[1].items[0].font.Bold = true;
    // Page files are made of lines with tab-separated fields, so a tab, a backslash or a line
    // break inside a text would break a record unless it is escaped on saving and restored on
    // loading.
    pages.Pages[1].items[0].text = "Tab\tcudzysłów \\ koniec\nwiersza";
    {
        kyutils::TfrmNetPrev w(pages);
        hook.AnswerPath(tmp.file("wykaz.qrp"));
        w.btnSave->Click();
    }
    const std::string file = tmp.file("wykaz.qrp");
    ASSERT_TRUE(fs::exists(file));

    kyutils::TfrmNetPrev w(pagesOf(1));
    hook.AnswerPath(file);
    w.btnOpen->Click();
    // Opening replaces the single page the window was built with; the title, page number and
    // status bar must follow.
    ASSERT_EQ(w.Pages().Count(), 3);
    EXPECT_EQ(w.Pages().Title, "Wykaz opłat");
    EXPECT_EQ(w.Pages().PageText(2), pages.PageText(2));
    const PageItem& item = w.Pages().Pages[1].items[0];
    EXPECT_EQ(item.text, pages.Pages[1].items[0].text);
    EXPECT_TRUE(item.font.Bold);
    EXPECT_DOUBLE_EQ(w.Pages().Pages[1].items[1].x, 170);
    EXPECT_EQ(w.PageNumber(), 1);
    EXPECT_EQ(w.StatusBar1->PanelText(1), "Strona 1 z 3");

    // a file of another kind is refused with its name, not read as pages
    std::ofstream(tmp.file("inny.qrp")) << "VELMORA-QRP 1\nP\t210\tabc\n";
    // One file has a VELMORA-QRP line but letters in its P record, the other has no such line.
    // Both must throw, and the message must name the file.
    for (const char* bad : {"inny.qrp", "c.rtf"})
    {
        if (std::string(bad) == "c.rtf")
            std::ofstream(tmp.file(bad)) << "{\\rtf1 x}";
        try
        {
            loadPageFile(tmp.file(bad));
            ADD_FAILURE() << bad;
        }
        catch (const core::Exception& e)
        {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

// A report whose column "KWOTA" is one label; the active report's registry holds the set.
struct ColumnReport {
    ColumnReport()
    {
        ReportBand& band = report.AddBand(BandType::rbTitle, "Tytul", 10);
        band.AddLabel("laKwota", 20, 0, 30, "Kwota zł");
        auto set = std::make_unique<kyutils::Kolumny>();
        // The set refers to a label owned by the report, so the report must live at least as long
        // as the registered set.
        set->column("KWOTA").addCtrl(report.FindControl("laKwota"));
        kyutils::ActiveRap::getInstance().setColumns(std::move(set));
        kyutils::ActiveRap::getInstance().setValue(0);
    }
    // The destructor's body runs before the members are destroyed, so the registry lets go of the
    // set while the report's label still exists.
    ~ColumnReport() { kyutils::ActiveRap::getInstance().setColumns(nullptr); }
    Report report{"r"};
};

TEST_F(ReportPreview, ColumnChooserChangesTheReportAndKeepsTheColumns)
{
    {
        // Built before ColumnReport registers its set, because the window shows the button only if
        // there are columns to choose.
        kyutils::TfrmNetPrev none(pagesOf(1));
        EXPECT_FALSE(none.btnPageSetup->Visible()) << "no columns registered";
    }
    ColumnReport r;
    kyutils::TfrmNetPrev w(r.report.Prepare(), &r.report);
    EXPECT_TRUE(w.btnPageSetup->Visible());
    // Plays the user inside the modal dialog: changes the first row and presses the write button.
    // It has to be queued before the click, which returns only once the dialog has closed.
    hook.Answer([](ui::Form& f) {
        auto& dlg = dynamic_cast<kyutils::TfmColumner&>(f);
        dlg.cdsKols.First();
        dlg.cdsKols.Edit();
        // Positions are in pixels at 96 to the inch: 96 is 25.4 mm, the value expected of the
        // label below, and 192 is twice that.
        dlg.cdsKols.FieldByName("LEFT").SetValue(96);
        dlg.cdsKols.FieldByName("WIDTH").SetValue(192);
        dlg.cdsKols.Post();
        f.Find<ui::Button>("bbWrite")->Click();
    });
    w.btnPageSetup->Click();
    // No answer left over means that the dialog really opened.
    EXPECT_EQ(hook.Pending(), 0u);
    const core::IniFile f(ini);
    EXPECT_EQ(f.readInteger("KWOTA", "Left", -1), 96);
    EXPECT_EQ(f.readInteger("KWOTA", "Width", -1), 192);
    // the pages shown are the report's laid out again: the label one inch from the margin
    bool found = false;
    for (const PageItem& i : w.Pages().Pages[0].items)
        if (i.text == "Kwota zł")
        {
            found = true;
            // Page items are measured from the edge of the paper, so the margin is taken off
            // before comparing with one inch.
            EXPECT_NEAR(i.x - r.report.Page.LeftMargin, 25.4, 0.01);
        }
    // Without this the loop would pass even if the label had vanished from the page.
    EXPECT_TRUE(found);
}

TEST_F(ReportPreview, ClickZoomsAndDragScrollsThePage)
{
    kyutils::TfrmNetPrev w(pagesOf(2));
    w.ui::Form::Show();
    QApplication::processEvents();
    w.SetZoom(200);
    // The new zoom must be laid out before the mouse and scroll steps below, which depend on the
    // page's size in the window.
    QApplication::processEvents();
    auto* area = dynamic_cast<QScrollArea*>(ui::detail::widgetOf(w.PageView()));
    ASSERT_TRUE(area);
    QWidget* page = area->widget();
    // Sends the event straight to the page widget. A press reports its button as held and a
    // release reports none, as a real mouse would.
    auto mouse = [&](QEvent::Type type, Qt::MouseButton b, QPoint at) {
        QMouseEvent e(type, QPointF(at), page->mapToGlobal(QPointF(at)), b, type == QEvent::MouseButtonPress ? b : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(page, &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {300, 300});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {300, 300});
    // Press and release at the same point count as a click: the left button goes from 200 to 220,
    // the right one back to 200.
    EXPECT_EQ(w.Zoom(), 220);
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {300, 300});
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, {300, 300});
    EXPECT_EQ(w.Zoom(), 200);

    w.SetScrollPos(false, 100);
    w.SetScrollPos(true, 100);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {300, 300});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {260, 230});
    // The pointer moved 40 left and 70 up, so the page scrolls by as much the other way: 100 + 40
    // = 140 across and 100 + 70 = 170 down.
    EXPECT_EQ(w.ScrollPos(false), 140);
    EXPECT_EQ(w.ScrollPos(true), 170);
    EXPECT_EQ(w.Zoom(), 200) << "a drag does not zoom";

    int key = 0x28;  // Down
    w.OnKeyDown(&w, key, {});
    EXPECT_EQ(w.ScrollPos(true), 170 + w.ScrollStep(true));
    key = 0x63;  // pad 3: next page
    w.OnKeyDown(&w, key, {});
    EXPECT_EQ(w.PageNumber(), 2);
}

TEST_F(ReportPreview, DuplexChoiceReachesTheReport)
{
    Report report("r");
    report.AddBand(BandType::rbTitle, "Tytul", 10).AddLabel("la", 0, 0, 30, "x");
    struct Case {
        int index;
        bool duplex;
        int extended;
    };
    ui::SetPrintToFile(tmp.file("wydruk.pdf"));
    // The extended value is the list index plus one, and index 0 is the only one without duplex.
    // It comes last, so the report leaves the loop with duplex off and an extended value of 1.
    for (const Case c : {Case{2, true, 3}, Case{1, true, 2}, Case{0, false, 1}})
    {
        RecordingPreview w(report.Prepare(), &report);
        w.cbDuplex->SetItemIndex(c.index);
        // The qualified call skips the recording override and runs the real printing, which copies
        // the duplex choice into the report; the output goes to the PDF set above.
        w.kyutils::TfrmNetPrev::PrintPages(1, 1);
        EXPECT_EQ(report.PrinterSettings.Duplex, c.duplex) << c.index;
        EXPECT_EQ(report.PrinterSettings.ExtendedDuplex, c.extended) << c.index;
    }
    ui::SetPrintToFile("");

    // a report form applies the saved flag, with no duplex kind of its own
    applyDuplexSetting(report);
    EXPECT_FALSE(report.PrinterSettings.Duplex);
    // The loop left 1 here, so a 0 shows that applyDuplexSetting resets the value even when no
    // flag is saved.
    EXPECT_EQ(report.PrinterSettings.ExtendedDuplex, 0);
    core::IniFile(ini).writeBool("frmNetPrev", "Duplex", true);
    applyDuplexSetting(report);
    EXPECT_TRUE(report.PrinterSettings.Duplex);
    EXPECT_EQ(report.PrinterSettings.ExtendedDuplex, 0);
}

TEST_F(ReportPreview, ProgressFollowsTheReportsRowsAgainstTheExpectedCount)
{
    data::ClientDataSet rows;
    rows.AddField("N", data::FieldType::ftInteger);
    rows.CreateDataSet();
    for (int i = 1; i <= 20; ++i)
    {
        rows.Append();
        rows.FieldByName("N").SetValue(i);
        rows.Post();
    }
    Report report("r");
    report.DataSet = &rows;
    struct Case {
        int expected;   // registered count
        int recNo;      // 0: at the end
        int value;      // the components' own value
        int percent;
    };
    // The percentage is the row number over the expected count: row 5 of 10 gives 50. Row 10 of 10
    // would give 100 but is held at 99, since only the end of the data counts as done.
    const Case cases[] = {
        {0, 5, 37, 37},    // nothing expected: the components' value
        {10, 5, 37, 50},
        {10, 10, 37, 99},  // reached the estimate: not yet done
        {10, 0, 37, 100},  // the data at its end
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.recNo);
        kyutils::ActiveRap::getInstance().setValue(c.expected);
        kyutils::TfrmNetPrev w(pagesOf(1), &report);
        if (c.recNo)
            rows.SetRecNo(c.recNo);
        else
        {
            // Last() stops on the final row; the extra Next() moves past it, which is what marks
            // the end of the data.
            rows.Last();
            rows.Next();
        }
        w.QRPreview1ProgressUpdate(c.value);
        EXPECT_EQ(w.StatusBar1->PanelText(0), std::to_string(c.percent));
        EXPECT_EQ(w.ProgressBar->Visible(), c.percent < 100);
        // The bar is hidden at 100, so its position is checked only while it is in use.
        if (c.percent < 100)
        {
            EXPECT_EQ(w.ProgressBar->Position(), c.percent);
        }
        if (c.percent == 99)
        {
            // the estimate grew by ten rows
            rows.SetRecNo(15);
            // The estimate is now 10 + 10 = 20, and row 15 of 20 gives 75.
            w.QRPreview1ProgressUpdate(c.value);
            EXPECT_EQ(w.StatusBar1->PanelText(0), "75");
        }
    }
    // The registry outlives the test, so the expected count is taken back to none.
    kyutils::ActiveRap::getInstance().setValue(0);
}


TEST_F(ReportPreview, ShadingOffPaintsBandsAndTextsWhiteAndTheWindowOpensAtPageWidth)
{
    // Runs one preview with a new INI file and returns the distinct fill colours of the first
    // page. With cienie false the key is left out, which tests the default.
    auto fills = [&](bool cienie, const char* value) {
        Report report("r");
        ReportBand& band = report.AddBand(BandType::rbTitle, "Tytul", 12);
        // Band and label are both opaque and differ in colour, so each adds its own entry to the
        // set unless it is painted white.
        band.Transparent = false;
        band.Color = ui::clSilver;
        ReportControl& label = band.AddLabel("la", 10, 2, 40, "Wykaz opłat");
        label.Transparent = false;
        label.Color = ui::RGB(200, 200, 255);
        fs::remove(ini);
        core::IniFile f(ini);
        f.writeString("frmNetPrev", "VIEW", "STD");
        if (cienie)
            f.writeString("DRUK", "Cienie", value);
        registerReportPreview();
        std::set<ui::Color> colours;
        int zoom = 0;
        hook.Answer([&](ui::Form& form) {
            auto& w = dynamic_cast<kyutils::TfrmNetPrev&>(form);
            for (const PageItem& i : w.Pages().Pages[0].items)
                if (i.filled)
                    colours.insert(i.fill);
            // Activation is triggered by hand, and the zoom is read after it, so the saved 333
            // must have been replaced by then.
            w.OnActivate(&w);
            zoom = w.Zoom();
            form.SetModalResult(ui::mrCancel);
        });
        f.writeInteger("frmNetPrev", "Zoom", 333);
        report.Preview();
        EXPECT_NE(zoom, 333) << "activation zooms to the page width";
        return colours;
    };
    // With shading off the silver band and the light blue label both turn white, leaving one
    // colour. The value 1 and a missing key give the same result, so shading is on by default.
    EXPECT_EQ(fills(true, "0"), (std::set<ui::Color>{ui::clWhite}));
    EXPECT_EQ(fills(true, "1"), (std::set<ui::Color>{ui::clSilver, ui::RGB(200, 200, 255)}));
    EXPECT_EQ(fills(false, ""), (std::set<ui::Color>{ui::clSilver, ui::RGB(200, 200, 255)}));
}

}  // namespace
