// 100 pages of a list report to PDF (layout and PDF writing), against LibreOffice
// converting an RTF of the same 100 pages to PDF in the same run (headless, its own
// profile; the profile is made once before timing).
#include "core/Currency.h"
#include "data/ClientDataSet.h"
#include "print/Report.h"
#include "print/RtfDocument.h"
#include "ui/Application.h"
#include "../Growth.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRowsPerPage = 58;
constexpr int kPages = 100;

std::string workDir()
{
    static const std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("velmora_print_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
}

data::ClientDataSet& fees()
{
    static std::unique_ptr<data::ClientDataSet> ds = [] {
        auto d = std::make_unique<data::ClientDataSet>("cdsOplaty");
        d->FieldDefs() = {{"LP", data::FieldType::ftInteger},
                          {"NAZWA", data::FieldType::ftString, 60},
                          {"KWOTA", data::FieldType::ftBCD, 2}};
        d->CreateDataSet();
        d->SetLogChanges(false);
        for (int i = 1; i <= kRowsPerPage * kPages; ++i)
            d->AppendRecord({core::Variant(i), core::Variant("Płatnik Żółkiewski " + std::to_string(i)),
                             core::Variant(core::Currency::fromRaw(int64_t(i % 100003) * 1700))});
        return d;
    }();
    return *ds;
}

// The fee list: column header, detail of three fields, page footer.
void buildList(prn::Report& r)
{
    r.DataSet = &fees();
    r.ReportTitle = "WYKAZ VELMORA";
    auto& h = r.AddBand(prn::BandType::rbColumnHeader, "baColHeader", 6);
    h.AddLabel("lbLp", 0, 0, 15, "LP");
    h.AddLabel("lbNazwa", 20, 0, 100, "Nazwa płatnika");
    h.AddLabel("lbKwota", 130, 0, 50, "KWOTA").Alignment = ui::Alignment::Right;
    auto& d = r.AddBand(prn::BandType::rbDetail, "baDetail", 4.3);
    d.AddDBText("dbLp", 0, 0, 15, "LP");
    d.AddDBText("dbNazwa", 20, 0, 100, "NAZWA");
    auto& k = d.AddDBText("dbKwota", 130, 0, 50, "KWOTA");
    k.Mask = "####,###,##0.00";
    k.Alignment = ui::Alignment::Right;
    auto& f = r.AddBand(prn::BandType::rbPageFooter, "baPageFooter", 5);
    f.AddSysData("sdPage", 0, 0, 30, prn::SysDataKind::qrsPageNumber).Caption = "Strona ";
}

void BM_ReportToPdf(benchmark::State& state)
{
    const std::string pdf = workDir() + "/wykaz.pdf";
    int pages = 0;
    for (auto _ : state)
    {
        prn::Report r("qrWykaz");
        buildList(r);
        r.Prepare();
        r.ExportToPdf(pdf);
        pages = r.Pages().Count();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(growth::sized(5, 1));

// The same rows as an RTF list: tab stops for the columns, a page break every page.
std::string listRtf()
{
    prn::RtfDocument doc = prn::RtfDocument::blank();
    data::ClientDataSet& ds = fees();
    ds.First();
    int n = 0;
    const std::vector<prn::RtfNode> fmt = {prn::RtfNode::control("fs", 16), prn::RtfNode::control("tx", 1134),
                                           prn::RtfNode::control("tqr"), prn::RtfNode::control("tx", 10200)};
    while (!ds.Eof())
    {
        if (n % kRowsPerPage == 0)
        {
            if (n)
                doc.root().children.push_back(prn::RtfNode::control("page"));
            doc.addParagraph("LP\tNazwa płatnika\tKWOTA", fmt);
        }
        doc.addParagraph(ds.FieldByName("LP").AsString() + "\t" + ds.FieldByName("NAZWA").AsString() + "\t" +
                             ds.FieldByName("KWOTA").AsString(),
                         fmt);
        ++n;
        ds.Next();
    }
    return doc.write();
}

void BM_LibreOfficeRtfToPdf(benchmark::State& state)
{
    const std::string dir = workDir();
    const std::string rtf = dir + "/wykaz.rtf";
    {
        FILE* f = std::fopen(rtf.c_str(), "wb");
        const std::string text = listRtf();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const std::string cmd = "soffice --headless -env:UserInstallation=file://" + dir +
                            "/lo-profile --convert-to pdf --outdir " + dir + " " + rtf + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)   // first start makes the profile
    {
        state.SkipWithError("LibreOffice (soffice) did not run");
        return;
    }
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("conversion failed");
}
BENCHMARK(BM_LibreOfficeRtfToPdf)->Unit(benchmark::kMillisecond)->Iterations(growth::sized(3, 1));

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(workDir());
    return 0;
}
