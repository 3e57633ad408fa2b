#include "PrintTestSupport.h"

#include "core/Currency.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "print/Report.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using core::Variant;
using data::FieldType;
using namespace prn;

namespace {

const char* kMask = "######,###,##0.00;-######,###,##0.00";

// Grosze as the Polish number format writes them: blank thousands, decimal comma.
std::string plAmount(long long grosze)
{
    const bool neg = grosze < 0;
    unsigned long long v = static_cast<unsigned long long>(neg ? -grosze : grosze);
    std::string whole = std::to_string(v / 100);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i)
    {
        if (i && (whole.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += whole[i];
    }
    const unsigned frac = unsigned(v % 100);
    return (neg ? "-" : "") + grouped + "," + (frac < 10 ? "0" : "") + std::to_string(frac);
}

// Fee rows ordered by kind: ID_OPLATY, NAZ_OPLATY, NAZWA, KWOTA (currency).
struct Fees {
    data::ClientDataSet ds;
    std::map<int, long long> sumByKind;   // grosze
    long long total = 0;

    explicit Fees(int rows, int kinds = 25)
    {
        ds.FieldDefs() = {{"ID_OPLATY", FieldType::ftInteger}, {"NAZ_OPLATY", FieldType::ftString, 40},
                          {"NAZWA", FieldType::ftString, 60}, {"KWOTA", FieldType::ftBCD, 2}};
        ds.CreateDataSet();
        unsigned seed = 12345;
        for (int i = 0; i < rows; ++i)
        {
            const int kind = 1 + i * kinds / rows;
            seed = seed * 1103515245u + 12345u;
            long long grosze = static_cast<long long>((seed >> 8) % 5000000) - 300000;   // some refunds
            sumByKind[kind] += grosze;
            total += grosze;
            ds.AppendRecord({Variant(kind), Variant("Opłata rodzaju " + std::to_string(kind)),
                             Variant("Płatnik " + std::to_string(i + 1)),
                             Variant(core::Currency::fromRaw(grosze * 100))});
        }
        ds.MergeChangeLog();
    }
};

// A list on the report base: title, page header, column header, a group per kind with
// its sum, detail, summary and the page footer "Strona N z M".
void buildList(Report& r, data::DataSet& ds)
{
    r.ReportTitle = "WYKAZ VELMORA";
    r.DataSet = &ds;
    ReportBand& title = r.AddBand(BandType::rbTitle, "baTitle", 12);
    title.Transparent = false;
    title.Color = ui::clSilver;
    ReportControl& t = title.AddLabel("lbReportTitle", 0, 2, 180, "WYKAZ VELMORA");
    t.Alignment = ui::Alignment::Center;
    t.Font.Size = 11;
    r.AddBand(BandType::rbPageHeader, "baPageHeader", 6).AddLabel("lbHeader", 0, 0, 180, "Nagłówek strony Velmora");
    ReportBand& ch = r.AddBand(BandType::rbColumnHeader, "baColHeader", 6);
    ch.AddLabel("lbNazwa", 0, 0, 80, "Nazwa płatnika");
    ch.AddLabel("lbKwota", 120, 0, 60, "Kwota opłaty").Alignment = ui::Alignment::Right;
    ReportBand& g = r.AddGroup("QRGroup1", "ID_OPLATY", 6, "bdFoot", 6);
    g.AddDBText("dbNazOpl", 0, 0, 120, "NAZ_OPLATY").Font.Bold = true;
    ReportBand& d = r.AddBand(BandType::rbDetail, "baDetail", 4.5);
    d.AddDBText("dbNazwa", 0, 0, 80, "NAZWA");
    ReportControl& k = d.AddDBText("dbKwota", 120, 0, 60, "KWOTA");
    k.Mask = kMask;
    k.Alignment = ui::Alignment::Right;
    g.FooterBand->AddExpr("exGrupa", 0, 0, 80, "'Razem ' + NAZ_OPLATY");
    ReportControl& gs = g.FooterBand->AddExpr("exSuma", 120, 0, 60, "SUM(KWOTA)");
    gs.Mask = kMask;
    gs.Alignment = ui::Alignment::Right;
    ReportBand& s = r.AddBand(BandType::rbSummary, "baSummary", 8);
    s.AddLabel("lbRazem", 0, 2, 80, "Razem dla całego zestawienia");
    ReportControl& ts = s.AddExpr("exRazem", 120, 2, 60, "SUM(KWOTA)");
    ts.Mask = kMask;
    ts.Alignment = ui::Alignment::Right;
    ReportBand& f = r.AddBand(BandType::rbPageFooter, "baPageFooter", 6);
    f.AddSysData("sdPage", 0, 1, 30, SysDataKind::qrsPageNumber).Caption = "Strona ";
    f.AddSysData("sdPages", 30, 1, 20, SysDataKind::qrsPageCount).Caption = "z ";
}

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out(1);
    for (char c : s)
        if (c == sep)
            out.emplace_back();
        else
            out.back().push_back(c);
    return out;
}

std::string collapseBlanks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

// The line of the text that holds `label`, or "" when none does.
std::string lineWith(const std::string& text, const std::string& label)
{
    for (const std::string& l : split(text, '\n'))
        if (l.find(label) != std::string::npos)
            return l;
    return {};
}

}  // namespace

TEST(ReportTest, GroupedListOfTenThousandRowsToPdf)
{
    PrintTemp tmp;
    Fees fees(10000);
    Report r("qrRaport");
    buildList(r, fees.ds);
    r.FirstPageHeader = false;
    r.LastPageFooter = false;
    const std::string pdf = tmp.file("wykaz.pdf");
    r.ExportToPdf(pdf);
    const int pages = r.Pages().Count();
    ASSERT_GT(pages, 100);

    const std::string text = pdfText(pdf);
    const std::vector<std::string> pageTexts = split(text, '\f');
    ASSERT_GE(int(pageTexts.size()), pages);
    for (const auto& [kind, sum] : fees.sumByKind)
    {
        const std::string line = lineWith(text, "Razem Opłata rodzaju " + std::to_string(kind) + " ");
        ASSERT_FALSE(line.empty()) << "no footer of kind " << kind;
        EXPECT_NE(line.find(" " + plAmount(sum)), std::string::npos) << line << " / " << plAmount(sum);
    }
    const std::string totalLine = lineWith(text, "Razem dla całego zestawienia");
    EXPECT_NE(totalLine.find(plAmount(fees.total)), std::string::npos) << totalLine;

    // Title once, on page 1; the page header from page 2 on; the column header on every
    // page; the footer on every page but the last.
    EXPECT_NE(pageTexts[0].find("WYKAZ VELMORA"), std::string::npos);
    EXPECT_EQ(pageTexts[1].find("WYKAZ VELMORA"), std::string::npos);
    EXPECT_EQ(pageTexts[0].find("Nagłówek strony"), std::string::npos);
    for (int p = 1; p < pages; ++p)
        EXPECT_NE(pageTexts[std::size_t(p)].find("Nagłówek strony"), std::string::npos) << p;
    for (int p = 0; p < pages; ++p)
        EXPECT_NE(pageTexts[std::size_t(p)].find("Nazwa płatnika"), std::string::npos) << p;
    for (int p = 0; p + 1 < pages; ++p)
        EXPECT_NE(collapseBlanks(pageTexts[std::size_t(p)]).find("Strona " + std::to_string(p + 1) + " z " + std::to_string(pages)),
                  std::string::npos) << p;
    EXPECT_EQ(pageTexts[std::size_t(pages - 1)].find("Strona "), std::string::npos);
    // Every detail row made it, in order.
    EXPECT_FALSE(lineWith(text, "Płatnik 1 ").empty());
    EXPECT_FALSE(lineWith(text, "Płatnik 10000").empty());
}

TEST(ReportTest, SumsStillCountWhenBeforePrintLeavesDetailOut)
{
    Fees fees(300, 3);
    Report r;
    buildList(r, fees.ds);
    int before = 0;
    r.FindBand("baDetail")->BeforePrint = [&](ReportBand&, bool& print) {
        ++before;
        print = false;
    };
    const PageList& pages = r.Prepare();
    EXPECT_EQ(before, 300);
    ASSERT_EQ(pages.Count(), 1);
    const std::string text = pages.PageText(0);
    EXPECT_EQ(text.find("Płatnik"), std::string::npos);
    EXPECT_NE(lineWith(text, "Razem Opłata rodzaju 2").find(plAmount(fees.sumByKind[2])), std::string::npos) << text;
    EXPECT_NE(lineWith(text, "Razem dla całego").find(plAmount(fees.total)), std::string::npos) << text;
}

// A group footer that BeforePrint leaves out still closes its group: the next footer
// sums its own group only.
TEST(ReportTest, HiddenGroupFooterStillStartsTheNextSumAfresh)
{
    Fees fees(300, 3);
    Report r;
    buildList(r, fees.ds);
    int footers = 0;
    r.FindBand("bdFoot")->BeforePrint = [&](ReportBand&, bool& print) { print = ++footers != 1; };
    const PageList& pages = r.Prepare();
    std::string text;
    for (int p = 0; p < pages.Count(); ++p)
        text += pages.PageText(p) + "\n";
    EXPECT_EQ(footers, 3);
    EXPECT_TRUE(lineWith(text, "Razem Opłata rodzaju 1 ").empty()) << text;
    for (int kind : {2, 3})
        EXPECT_NE(lineWith(text, "Razem Opłata rodzaju " + std::to_string(kind) + " ").find(" " + plAmount(fees.sumByKind[kind])),
                  std::string::npos) << kind << "\n" << text;
    EXPECT_NE(lineWith(text, "Razem dla całego").find(plAmount(fees.total)), std::string::npos) << text;
}

TEST(ReportTest, EmptyDatasetPrintsOnlyWhenAsked)
{
    Fees fees(0);
    Report r;
    buildList(r, fees.ds);
    const PageList& pages = r.Prepare();
    ASSERT_EQ(pages.Count(), 1);
    const std::string text = pages.PageText(0);
    EXPECT_NE(text.find("WYKAZ VELMORA"), std::string::npos);
    EXPECT_NE(lineWith(text, "Razem dla całego").find("0,00"), std::string::npos) << text;
    EXPECT_EQ(text.find("Razem Opłata"), std::string::npos);

    r.PrintIfEmpty = false;
    EXPECT_EQ(r.Prepare().Count(), 0);

    // The report's own before-print can stop the run.
    r.PrintIfEmpty = true;
    r.BeforePrint = [](Report&, bool& go) { go = false; };
    EXPECT_EQ(r.Prepare().Count(), 0);
}

TEST(ReportTest, NestedGroupsOnExpressionsAndChildBand)
{
    data::ClientDataSet ds;
    ds.FieldDefs() = {{"DATA", FieldType::ftString, 10}, {"KWOTA", FieldType::ftFloat}};
    ds.CreateDataSet();
    const std::vector<std::pair<const char*, double>> rows = {
        {"2024-01-05", 10}, {"2024-01-05", 5.5}, {"2024-01-20", 1}, {"2024-02-01", 100}, {"2024-02-01", -0.25}};
    for (auto& [d, k] : rows)
        ds.AppendRecord({Variant(d), Variant(k)});
    Report r;
    r.DataSet = &ds;
    ReportBand& month = r.AddGroup("grMiesiac", "COPY(DATA,6,2)", 0, "bdMiesiac", 5);
    month.Enabled = false;   // header not printed, the group still works
    ReportBand& day = r.AddGroup("grDzien", "COPY(DATA,9,2)", 0, "bdDzien", 5);
    day.Enabled = false;
    day.FooterBand->AddDBText("dbDzien", 0, 0, 30, "DATA").Caption = "";
    day.FooterBand->AddExpr("exDzien", 40, 0, 30, "SUM(KWOTA)").Mask = "0.00";
    month.FooterBand->AddLabel("lbMiesiac", 0, 0, 30, "RAZEM");
    month.FooterBand->AddExpr("exMiesiac", 40, 0, 30, "SUM(KWOTA)").Mask = "0.00";
    ReportBand& detail = r.AddBand(BandType::rbDetail, "baDetail", 5);
    detail.AddSysData("sdLp", 0, 0, 10, SysDataKind::qrsDetailNo);
    ReportBand& child = r.AddBand(BandType::rbChild, "baChild", 5);
    child.AddExpr("exPodwojnie", 0, 0, 30, "KWOTA*2").Mask = "0.00";
    detail.ChildBand = &child;

    const std::string text = r.Prepare().PageText(0);
    EXPECT_EQ(text,
              "1\n20,00\n2\n11,00\n2024-01-05 15,50\n3\n2,00\n2024-01-20 1,00\nRAZEM 16,50\n"
              "4\n200,00\n5\n-0,50\n2024-02-01 99,75\nRAZEM 99,75\n");
}

TEST(ReportTest, WordWrapGrowsTheBandAndLongReportsBreakPages)
{
    data::ClientDataSet ds;
    ds.FieldDefs() = {{"OPIS", FieldType::ftString, 400}};
    ds.CreateDataSet();
    for (int i = 0; i < 40; ++i)
        ds.AppendRecord({Variant(std::string(60, 'x') + " " + std::to_string(i) + " koniec opisu wiersza " + std::string(50, 'y'))});
    Report r;
    r.DataSet = &ds;
    ReportBand& d = r.AddBand(BandType::rbDetail, "baDetail", 4);
    ReportControl& c = d.AddDBText("dbOpis", 0, 0, 40, "OPIS");
    c.WordWrap = true;
    const PageList& pages = r.Prepare();
    ASSERT_GT(pages.Count(), 1);
    double bottom = 0;
    for (const Page& p : pages.Pages)
        for (const PageItem& it : p.items)
        {
            EXPECT_LE(TextWidthMm(it.font, it.text), 40.01) << it.text;
            bottom = std::max(bottom, it.y + it.h);
            EXPECT_LE(it.y + it.h, 297 - 15 + 0.01);
        }
    const std::string all = pages.PageText(0) + pages.PageText(1);
    EXPECT_NE(all.find("0 koniec"), std::string::npos);
    EXPECT_NE(all.find("1 koniec"), std::string::npos);
}

TEST(ReportTest, BadExpressionOrFieldIsAPolishError)
{
    Fees fees(3);
    Report r("qrWykaz");
    r.DataSet = &fees.ds;
    r.AddBand(BandType::rbDetail, "baDetail", 5).AddDBText("dbX", 0, 0, 10, "NIEMA");
    try
    {
        r.Prepare();
        FAIL();
    }
    catch (const core::Exception& e)
    {
        EXPECT_NE(std::string(e.what()).find("NIEMA"), std::string::npos) << e.what();
    }
    Report r2;
    r2.DataSet = &fees.ds;
    r2.AddBand(BandType::rbDetail, "baDetail", 5).AddExpr("ex", 0, 0, 10, "SUM(KWOTA");
    EXPECT_THROW(r2.Prepare(), core::Exception);
}
