// The data grid over a million-row client dataset: opening it (form, grid, first paint)
// and scrolling to the last row (cursor move, grid follow, repaint).
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"

#include "core/Currency.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

data::ClientDataSet& fees()
{
    static std::unique_ptr<data::ClientDataSet> ds = [] {
        auto d = std::make_unique<data::ClientDataSet>("cdsOplaty");
        d->FieldDefs() = {{"LP", data::FieldType::ftInteger},
                          {"NAZWA", data::FieldType::ftString, 80},
                          {"KWOTA", data::FieldType::ftCurrency},
                          {"DOKUMENT", data::FieldType::ftString, 1}};
        d->CreateDataSet();
        d->SetLogChanges(false);
        d->DisableControls();
        for (int i = 1; i <= 1000000; ++i)
            d->AppendRecord({core::Variant(i), core::Variant("Płatnik " + std::to_string(i)),
                             core::Variant(core::Currency::fromRaw(int64_t(i % 100003) * 100)),
                             core::Variant(std::string(i % 2 ? "K" : "P"))});
        d->EnableControls();
        return d;
    }();
    return *ds;
}

struct GridForm {
    data::DataSource source{"dsOplaty"};
    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>();
    ui::DBGrid* grid = nullptr;

    explicit GridForm(data::DataSet& ds)
    {
        source.SetDataSet(&ds);
        form->SetClientSize(800, 600);
        grid = new ui::DBGrid(form.get(), form.get());
        grid->SetAlign(ui::Align::Client);
        grid->SetDataSource(&source);
        grid->AddColumn("LP", "Lp.", 70);
        grid->AddColumn("NAZWA", "Płatnik", 250);
        grid->AddColumn("KWOTA", "Kwota", 100).SetAlignment(ui::Alignment::Right);
        grid->AddColumn("DOKUMENT", "Forma", 60);
        grid->DefaultDrawing = false;
        grid->OnDrawColumnCell = [this](ui::Component*, const ui::Rect& r, int col, ui::Column& c,
                                        ui::GridDrawState st) {
            grid->GetCanvas().Brush.Color = grid->DrawingRow() % 2 ? 0xE9E9E9 : 0xFDFDFD;
            grid->DefaultDrawColumnCell(r, col, c, st);
        };
    }
    ~GridForm()
    {
        delete grid;
    }
    void paint()
    {
        form->Show();
        form->Repaint();
        grid->Repaint();
        QApplication::processEvents();
    }
};

void BM_GridOpen(benchmark::State& state)
{
    data::ClientDataSet& ds = fees();
    ds.First();
    for (auto _ : state)
    {
        GridForm g(ds);
        g.paint();
        benchmark::DoNotOptimize(g.grid->RowCount());
        state.PauseTiming();
        g.form->Hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond);

void BM_GridScrollToEnd(benchmark::State& state)
{
    data::ClientDataSet& ds = fees();
    GridForm g(ds);
    for (auto _ : state)
    {
        state.PauseTiming();
        ds.First();
        g.paint();
        state.ResumeTiming();
        ds.Last();
        g.grid->Repaint();
        QApplication::processEvents();
        if (g.grid->TopRow() + g.grid->VisibleRowCount() < 999999)
            state.SkipWithError("the grid did not follow the dataset to its end");
    }
    g.form->Hide();
}
BENCHMARK(BM_GridScrollToEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application::Initialize(argc, argv);
    fees();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
