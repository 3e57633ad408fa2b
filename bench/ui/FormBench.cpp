// Opening the login dialog from its description offscreen: the class loads the base
// dialog's and its own description, binds members and handlers, sizes itself and is shown
// and painted. Target: under 50 ms.
#include "manager/user/TfmLoginUser.h"
#include "ui/Application.h"
#include "ui/FormLoader.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void openLogin()
{
    mng::TfmLoginUser f;
    f.setHeader("Velmora", "wersja 1.0.0.0");
    f.Show();
    f.Repaint();
    QApplication::processEvents();
    f.Hide();
}

void BM_LoginDialogOpen(benchmark::State& state)
{
    for (auto _ : state)
        openLogin();
}
BENCHMARK(BM_LoginDialogOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application::Initialize(argc, argv);
    // The first opening parses the descriptions as well.
    const auto t0 = std::chrono::steady_clock::now();
    openLogin();
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("first opening of the login dialog (descriptions parsed): %.1f ms\n", ms);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
