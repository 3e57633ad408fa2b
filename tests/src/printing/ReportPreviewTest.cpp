#include "PrintingFixture.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "print/Report.h"
#include "printing/TfrmNetPrev.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/MessageBox.h"
#include "utils/kyutils/TMyIni.h"

using namespace prn;
namespace fs = std::filesystem;

namespace {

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
        fs::remove(ini);
        fs::create_directories(temp);
    }
    ~ReportPreview() override
    {
        PreviewForm::SetPreviewHandler({});
        fs::remove(ini);
        fs::remove_all(temp);
    }
    const std::string ini = kyutils::TMyIni::programIniName();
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
        PreviewForm::SetPreviewHandler({});
        core::IniFile f(ini);
        if (c.view)
            f.writeString("frmNetPrev", "VIEW", c.view);
        if (c.pdf)
            f.writeString("frmNetPrev", "PDF", c.pdf);
        registerReportPreview();
        EXPECT_EQ(f.readString("frmNetPrev", "VIEW", ""), c.viewAfter);

        const std::string chosen = c.chosen;
        if (chosen == "std" || chosen == "none")
            hook.AnswerResult(ui::mrCancel);
        const std::size_t opened = runner.calls.size();
        PreviewForm::Preview(pagesOf(2));
        if (chosen == "pdf" || chosen == "rtf")
        {
            ASSERT_EQ(runner.calls.size(), opened + 1);
            const std::string file = runner.calls.back().program;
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
    EXPECT_FALSE(fs::exists(temp + "/prnpdfT000000.pdf"));
    EXPECT_TRUE(fs::exists(temp + "/prnrtfT000000.rtf"));

    Report report("r");
    PreviewForm::Preview(pagesOf(1), true, &report);
    ASSERT_TRUE(report.BeforePrint);
    bool print = true;
    report.BeforePrint(report, print);
    EXPECT_FALSE(print);
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_NE(pdfText(runner.calls[0].program).find("Strona 1 – Łódź"), std::string::npos);
}

TEST_F(ReportPreview, WindowKeepsItsPlaceSizeAndDuplex)
{
    {
        kyutils::TfrmNetPrev w(pagesOf(3));
        w.SetBounds(40, 30, 700, 520);
        w.cbDuplex->SetItemIndex(2);
        if (w.cbDuplex->OnChange)
            w.cbDuplex->OnChange(w.cbDuplex);
        EXPECT_EQ(core::IniFile(ini).readInteger("frmNetPrev", "Duplex2", -1), 2);
    }
    kyutils::TfrmNetPrev again(pagesOf(3));
    EXPECT_EQ(again.Left(), 40);
    EXPECT_EQ(again.Top(), 30);
    EXPECT_EQ(again.Width(), 700);
    EXPECT_EQ(again.Height(), 520);
    EXPECT_EQ(again.cbDuplex->ItemIndex(), 2);
}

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
    EXPECT_EQ(w.jobs, (std::vector<std::pair<int, int>>{{1, 10}, {11, 20}, {21, 25}}));
    EXPECT_EQ(hook.Shown()[0].text, "Wydrukować cały dokument?");
}

TEST_F(ReportPreview, SavingByExtensionAndAnUnknownOneIsReported)
{
    kyutils::TfrmNetPrev w(pagesOf(2));
    for (const char* name : {"a.htm", "b.Pdf", "c.rtf", "d.xml", "e.XLS", "f.txt"})
        EXPECT_TRUE(w.ExportToFile(tmp.file(name))) << name;
    EXPECT_NE(pdfText(tmp.file("b.Pdf")).find("Strona 2"), std::string::npos);
    int rc = -1;
    runCommand("xmllint --noout '" + tmp.file("d.xml") + "' '" + tmp.file("e.XLS") + "' 2>&1", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(runCommand("unrtf --text '" + tmp.file("c.rtf") + "' 2>/dev/null").find("Strona 2"), std::string::npos);

    hook.AnswerPath(tmp.file("g.doc"));
    hook.AnswerResult(ui::IDOK);
    w.btnSave->Click();
    EXPECT_FALSE(fs::exists(tmp.file("g.doc")));
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_NE(hook.Shown()[1].text.find("nieznany format pliku g.doc"), std::string::npos);
}

}  // namespace
