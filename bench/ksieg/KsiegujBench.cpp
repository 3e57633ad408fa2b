// The posting window on an account with 1 000 postings in the year: the number chosen to a
// usable entry row (limit 0.5 s), "Zaksięguj" of a payment back to number entry (limit
// 0.3 s, the number's message answered by the hook) and the arrears view (limit 0.3 s).
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"

#include "baseforms/CustomPars.h"
#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "konta/TObConfig.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kPostings = 1000;

struct Bench {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    std::unique_ptr<obgui::TFKsieguj> w;
    Bench()
    {
        buildSchema(db);
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) values (8, 'OBLIGON', "
                "'Księgowość zobowiązań', '000001', 2026)");
        db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (12, 'PN', 'Podatek od nieruchomości')");
        db.exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI, STATUS) values (8, 77, 'Działka 12/3', 'A')");
        db.exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (12, 100012)");
        db.exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 77, 12, 100012)");
        // Charges of four instalments and the payments that settle them; the last quarter's
        // charges are still open (arrears for the arrears view).
        db.exec("execute block as declare i integer = 0; declare r integer; declare d timestamp; begin "
                "while (i < " + std::to_string(kPostings / 2) + ") do begin "
                "r = mod(i, 4) + 1; d = dateadd(month, 3 * r - 3, cast('2026-01-15' as timestamp)); "
                "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values (100000 + 2 * :i, 100012, 77, 12, "
                "2026, 'P', :r, 10, :d, :d, 'T', 'N', 8, 'R', 12); "
                "if (r < 4) then insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, "
                "KWOTA, DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values (100001 + 2 * :i, "
                "100012, 77, 12, 2026, 'W', :r, 10, :d, :d, 'T', 'N', 8, 'R', 12); "
                "else insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, "
                "DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values (100001 + 2 * :i, "
                "100012, 77, 12, 2026, 'D', 1, 1, :d, :d, 'T', 'N', 8, 'R', 12); "
                "i = i + 1; end end");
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
    void wybierz() { w->onSelect(mng::EntityID(mng::SysID(8), 77)); }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_NumberToEntryRow(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        b.wybierz();
        if (b.w->ksieg().State() != data::DataSetState::dsInsert)
            state.SkipWithError("no entry row");
    }
}

void BM_PaymentBackToNumberEntry(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        b.wybierz();
        data::ClientDataSet& k = b.w->ksieg();
        k.FieldByName("ID_ZOBOW").SetAsInteger(12);
        k.FieldByName("ID_KONTA_K").SetAsInteger(100012);
        k.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(5));
        k.FieldByName("RATA").SetAsInteger(4);
        k.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2026, 1, 2));
        b.hook.AnswerResult(ui::mrOk);
        state.ResumeTiming();
        b.w->btKsiegujClick(b.w->btKsieguj);
    }
}

void BM_ArrearsView(benchmark::State& state)
{
    Bench& b = bench();
    b.wybierz();
    int rows = 0;
    for (auto _ : state) {
        b.w->btZalClick(b.w->btZal);
        rows = b.w->zal().RecordCount();
    }
    state.counters["arrears"] = rows;
}

BENCHMARK(BM_NumberToEntryRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PaymentBackToNumberEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ArrearsView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
