// The posting window on accounts of 100 to 30 000 postings in the year: the number chosen to
// a usable entry row, "Zaksięguj" of a payment back to number entry (the number's message
// answered by the hook), each up to the window drawn, and the arrears view; each with the
// exponent of its growth and the peak memory of the size (limits 0.5 s, 0.3 s and 0.3 s at
// 1 000 postings).
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"
#include "../Growth.h"
#include "../Median.h"

#include "baseforms/CustomPars.h"
#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "konta/TObConfig.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The account of n postings is VK_KONTA_W 10 000 000 + n; its posting ids start at 10 * n.
int konto(int n) { return 10000000 + n; }

// Charges of four instalments and the payments that settle them; the last quarter's charges
// are still open (arrears for the arrears view) and have interest postings instead.
void dodajKonto(TestDatabase& db, int n)
{
    const std::string kw = std::to_string(konto(n));
    const std::string kk = std::to_string(100000 + n);
    const std::string id = std::to_string(10 * n);
    db.exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI, STATUS) values (8, " + kw + ", 'Działka 12/3', 'A')");
    db.exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (12, " + kk + ")");
    db.exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, " + kw + ", 12, " + kk + ")");
    db.exec("execute block as declare i integer = 0; declare r integer; declare d timestamp; begin "
            "while (i < " + std::to_string(n / 2) + ") do begin "
            "r = mod(i, 4) + 1; d = dateadd(month, 3 * r - 3, cast('2026-01-15' as timestamp)); "
            "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
            "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values (" + id + " + 2 * :i, " + kk + ", " + kw +
            ", 12, 2026, 'P', :r, 10, :d, :d, 'T', 'N', 8, 'R', 12); "
            "if (r < 4) then insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, "
            "KWOTA, DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values (" + id +
            " + 1 + 2 * :i, " + kk + ", " + kw + ", 12, 2026, 'W', :r, 10, :d, :d, 'T', 'N', 8, 'R', 12); "
            "else insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, "
            "DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values (" + id + " + 1 + 2 * :i, " +
            kk + ", " + kw + ", 12, 2026, 'D', 1, 1, :d, :d, 'T', 'N', 8, 'R', 12); "
            "i = i + 1; end end");
}

struct Bench {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    std::unique_ptr<obgui::TFKsieguj> w;
    explicit Bench(const std::vector<int>& sizes)
    {
        buildSchema(db);
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) values (8, 'OBLIGON', "
                "'Księgowość zobowiązań', '000001', 2026)");
        db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (12, 'PN', 'Podatek od nieruchomości')");
        for (int n : sizes)
            dodajKonto(db, n);
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);
        const std::filesystem::path ini = std::filesystem::path(db.folder()) / "ini";
        std::filesystem::create_directories(ini);
        core::SetProgramSettings("VELMORA.INI", ini.string());
        obgui::CustomPars::instance().setDataKsg(core::EncodeDate(2026, 12, 20));
        obgui::CustomPars::instance().setTyp('W');
        w = std::make_unique<obgui::TFKsieguj>(nullptr);
        w->Show();
        w->setBiezacaData(core::EncodeDate(2026, 12, 20));
        w->m_WyborKontaFR->setSystem(mng::SysID(8));
    }
    void wybierz(int n) { w->onSelect(mng::EntityID(mng::SysID(8), konto(n))); }
};

// Made in main once the application object exists, and destroyed before it.
std::unique_ptr<Bench> g_bench;

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The median of the iterations, its growth and the peak memory of the size.
void wynik(benchmark::State& state, const char* operacja, std::vector<double>& czasy)
{
    const long n = state.range(0);
    growth::record(state, operacja, n, medianOf(czasy), 1000);
    state.counters["median_ms"] = medianOf(czasy) * 1000;
    state.counters["peak_MB"] = growth::peakMB();
}

void BM_NumberToEntryRow(benchmark::State& state)
{
    const int n = int(state.range(0));
    growth::resetPeak();
    std::vector<double> czasy;
    for (auto _ : state) {
        const auto t = Clock::now();
        g_bench->wybierz(n);
        // Usable once drawn: the account's window painted.
        QApplication::processEvents();
        czasy.push_back(since(t));
        state.SetIterationTime(czasy.back());
        if (g_bench->w->ksieg().State() != data::DataSetState::dsInsert)
            state.SkipWithError("no entry row");
    }
    wynik(state, "entry row", czasy);
}

void BM_PaymentBackToNumberEntry(benchmark::State& state)
{
    const int n = int(state.range(0));
    Bench& b = *g_bench;
    growth::resetPeak();
    std::vector<double> czasy;
    for (auto _ : state) {
        b.wybierz(n);
        data::ClientDataSet& k = b.w->ksieg();
        k.FieldByName("ID_ZOBOW").SetAsInteger(12);
        k.FieldByName("ID_KONTA_K").SetAsInteger(100000 + n);
        k.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(5));
        k.FieldByName("RATA").SetAsInteger(4);
        k.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2026, 1, 2));
        b.hook.AnswerResult(ui::mrOk);
        // The window as the clerk has it at the click: drawn (else the number's box, the
        // first event loop to run, paints the account chosen behind it).
        QApplication::processEvents();
        const auto t = Clock::now();
        b.w->btKsiegujClick(b.w->btKsieguj);
        QApplication::processEvents();  // back at the number entry, drawn
        czasy.push_back(since(t));
        state.SetIterationTime(czasy.back());
    }
    wynik(state, "payment", czasy);
}

void BM_ArrearsView(benchmark::State& state)
{
    const int n = int(state.range(0));
    Bench& b = *g_bench;
    b.wybierz(n);
    growth::resetPeak();
    std::vector<double> czasy;
    int rows = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        b.w->btZalClick(b.w->btZal);
        czasy.push_back(since(t));
        state.SetIterationTime(czasy.back());
        rows = b.w->zal().RecordCount();
    }
    state.counters["arrears"] = rows;
    wynik(state, "arrears", czasy);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool quick = growth::quickRun();
    const std::vector<int> sizes = quick ? std::vector<int>{100, 1000, 10000} : std::vector<int>{100, 1000, 10000, 30000};
    const int iterations = quick ? 1 : 5;
    for (auto [name, fn] : {std::pair{"BM_NumberToEntryRow", &BM_NumberToEntryRow},
                            std::pair{"BM_PaymentBackToNumberEntry", &BM_PaymentBackToNumberEntry},
                            std::pair{"BM_ArrearsView", &BM_ArrearsView}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(
            iterations);
        for (int n : sizes)
            b->Arg(n);
    }
    int rc = 0;
    try {
        g_bench = std::make_unique<Bench>(sizes);
        benchmark::RunSpecifiedBenchmarks();
    } catch (const mng::VKEDefault& e) {
        std::fprintf(stderr, "ksieguj_bench: %s\n%s\n", e.what(), e.getDetails().c_str());
        rc = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ksieguj_bench: %s\n", e.what());
        rc = 1;
    }
    // The window goes before the application object it was made under.
    g_bench.reset();
    benchmark::Shutdown();
    return rc;
}
