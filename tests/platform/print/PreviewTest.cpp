/*
 * Builds a grouped report of several pages and takes it through the preview window: paging, zoom,
 * the page box, printing, printer set-up and export. Printed output goes to a PDF file, whose
 * extracted text shows which pages were printed by their "Strona" footers. Dialog answers and the
 * print file must be set before the click that needs them, since the click runs the whole action.
 */
#include "PrintTestSupport.h"
#include "TestHook.h"

#include "data/ClientDataSet.h"
#include "print/PreviewForm.h"
#include "print/PrinterSetupDialog.h"
#include "print/Report.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/PrintPage.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/StatusBar.h"

#include <gtest/gtest.h>

using core::Variant;
using data::FieldType;
using namespace prn;

namespace {

// A grouped payers' report of some pages.
struct Grouped {
    // The report keeps a pointer to the data set. Members are destroyed in reverse order, so
    // declaring ds first makes it outlive r.
    data::ClientDataSet ds;
    Report r{"qrRaport"};
    Grouped()
    {
        ds.FieldDefs() = {{"RODZAJ", FieldType::ftString, 30}, {"NAZWA", FieldType::ftString, 40},
                          {"KWOTA", FieldType::ftFloat}};
        ds.CreateDataSet();
        // Integer division starts a new kind every 60 records: 0 to 59 give number 1, and 360 to
        // 399 give number 7 with 40 records. The records are appended already grouped, so each
        // kind forms a single run.
        for (int i = 0; i < 400; ++i)
            ds.AppendRecord({Variant("Opłata skarbowa " + std::to_string(1 + i / 60)),
                             Variant("Płatnik Żółkiewski " + std::to_string(i + 1)), Variant(12.5 * (i % 7 + 1))});
        r.ReportTitle = "ZESTAWIENIE WG RODZAJU OPŁATY";
        r.DataSet = &ds;
        ReportBand& t = r.AddBand(BandType::rbTitle, "baTitle", 10);
        t.Transparent = false;
        t.Color = ui::clSilver;
        ReportControl& title = t.AddSysData("lbReportTitle", 0, 2, 180, SysDataKind::qrsReportTitle);
        title.Alignment = ui::Alignment::Center;
        title.Font.Size = 11;
        ReportBand& g = r.AddGroup("QRGroup1", "RODZAJ", 7, "bdFoot", 7);
        g.AddDBText("dbRodzaj", 0, 1, 100, "RODZAJ").Font.Bold = true;
        ReportBand& d = r.AddBand(BandType::rbDetail, "baDetail", 4.5);
        d.AddDBText("dbNazwa", 5, 0, 100, "NAZWA");
        ReportControl& k = d.AddDBText("dbKwota", 130, 0, 50, "KWOTA");
        k.Mask = "###,##0.00";
        k.Alignment = ui::Alignment::Right;
        g.FooterBand->AddLabel("lbRazem", 5, 1, 60, "Razem");
        // The sum stands in the footer of the group, below the detail rows that it adds up.
        ReportControl& s = g.FooterBand->AddExpr("exSuma", 130, 1, 50, "SUM(KWOTA)");
        s.Mask = "###,##0.00";
        s.Alignment = ui::Alignment::Right;
        s.Frame.DrawTop = true;
        ReportBand& f = r.AddBand(BandType::rbPageFooter, "baPageFooter", 6);
        f.Transparent = false;
        f.Color = ui::clSilver;
        // The caption is put before the number and gives "Strona 2", the text that the checks on
        // the PDF look for.
        f.AddSysData("sdPage", 0, 1, 30, SysDataKind::qrsPageNumber).Caption = "Strona ";
        f.AddSysData("sdDate", 130, 1, 50, SysDataKind::qrsDateTime).Alignment = ui::Alignment::Right;
    }
};

}  // namespace

TEST(PreviewTest, PagesZoomsAndPrintsAGroupedReport)
{
    TestHook hook;
    PrintTemp tmp;
    Grouped g;
    const PageList& pages = g.r.Prepare();
    const int n = pages.Count();
    // The print range below runs to page 3, so a shorter report could not test it.
    ASSERT_GE(n, 3);
    PreviewForm f(pages);
    f.SetClientSize(900, 700);
    f.Show();
    EXPECT_EQ(f.StatusBar1->PanelText(1), "Strona 1 z " + std::to_string(n));
    f.btnNextPage->Click();
    EXPECT_EQ(f.PageNumber(), 2);
    EXPECT_EQ(f.StatusBar1->PanelText(1), "Strona 2 z " + std::to_string(n));
    EXPECT_EQ(f.edNoPage->Caption(), "2");
    f.SetZoom(120);
    f.btnZoomIn->Click();
    EXPECT_EQ(f.Zoom(), 130);
    f.SetZoom(120);
    shot(f, "preview_page2_zoom120");

    // The page box: a number past the end goes to the last page; letters are refused.
    f.edNoPage->SetCaption("999");
    // The handler takes the character by reference and may change it, so a variable is needed.
    // Setting it to zero, as happens to the letter below, swallows the key.
    char32_t enter = U'\r';
    f.edNoPage->OnKeyPress(f.edNoPage, enter);
    EXPECT_EQ(f.PageNumber(), n);
    EXPECT_EQ(f.edNoPage->Caption(), std::to_string(n));
    char32_t letter = U'a';
    f.edNoPage->OnKeyPress(f.edNoPage, letter);
    EXPECT_EQ(letter, 0u);
    f.btnFirstPage->Click();
    EXPECT_EQ(f.PageNumber(), 1);
    // On the first page, stepping back does nothing.
    f.btnPrevPage->Click();
    EXPECT_EQ(f.PageNumber(), 1);
    f.btnLastPage->Click();
    EXPECT_EQ(f.PageNumber(), n);

    // Printing asks first; the job goes to the print-to-file PDF.
    const std::string pdf = tmp.file("druk.pdf");
    // The print file stays set until it is cleared, hence the reset after each job.
    ui::SetPrintToFile(pdf);
    hook.AnswerResult(ui::IDYES);
    f.btnPrintPage->Click();
    ui::SetPrintToFile("");
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Wydrukować bieżącą stronę?");
    const std::string printed = pdfText(pdf);
    EXPECT_NE(printed.find("Strona " + std::to_string(n)), std::string::npos);
    // This is a prefix search that "Strona 10" would also satisfy, so the report has to stay below
    // ten pages.
    EXPECT_EQ(printed.find("Strona 1"), std::string::npos);

    // Printer set-up: pages 2 to 3, two copies, vertical duplex.
    ui::SetPrintToFile(pdf);
    hook.Answer([](ui::Form& d) {
        shot(d, "printer_setup");
        EXPECT_EQ(d.Name(), "PrinterSetupDialog");
        // Index 1 selects printing by range, which makes the from and to values count.
        d.Find<ui::RadioGroup>("rgRange")->SetItemIndex(1);
        d.Find<ui::SpinEdit>("seFrom")->SetValue(2);
        d.Find<ui::SpinEdit>("seTo")->SetValue(3);
        d.Find<ui::SpinEdit>("seCopies")->SetValue(2);
        d.Find<ui::ComboBox>("cbDuplex")->SetItemIndex(1);
        d.Find<ui::Button>("bbOk")->Click();
    });
    f.btnPrinterSetup->Click();
    ui::SetPrintToFile("");
    // The duplex mode chosen in the dialog must also appear in the preview's own box.
    EXPECT_EQ(f.cbDuplex->ItemIndex(), 1);
    const std::string range = pdfText(pdf);
    EXPECT_NE(range.find("Strona 2"), std::string::npos);
    EXPECT_NE(range.find("Strona 3"), std::string::npos);
    EXPECT_EQ(range.find("Strona 4"), std::string::npos);

    // Saving by extension.
    EXPECT_TRUE(f.ExportToFile(tmp.file("raport.Pdf")));
    EXPECT_NE(pdfText(tmp.file("raport.Pdf")).find("ZESTAWIENIE WG RODZAJU OPŁATY"), std::string::npos);
    EXPECT_TRUE(f.ExportToFile(tmp.file("raport.txt")));
    EXPECT_NE(readFile(tmp.file("raport.txt")).find("Razem"), std::string::npos);
    EXPECT_TRUE(f.ExportToFile(tmp.file("raport.htm")));
    // An unknown extension is refused with false, and no file may be left behind.
    EXPECT_FALSE(f.ExportToFile(tmp.file("raport.doc")));
    EXPECT_FALSE(std::filesystem::exists(tmp.file("raport.doc")));
    f.Close();
}
