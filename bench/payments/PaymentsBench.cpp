// The payment-order module on a register of 200 000 orders (500 a day, today's among them)
// and 5 000 parties: reading one party as the order window does after a choice from the
// list, registering an order, and the day's statistics read right after a registration.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TdmModul.h"
#include "payments/TfmStat.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kParties = 5000;
constexpr int kOrders = 200000;
constexpr int kPerDay = 500;

mng::Configuration::Link* link(const std::string& id, const std::string& path) {
    auto* l = new mng::Configuration::Link();
    l->setId(id);
    mng::ConnectionInfo ci = l->getConnectionInfo();
    ci.setKind(3);
    ci.setAlias(path);
    ci.setUser("SYSDBA");
    l->setConnectionInfo(ci);
    return l;
}

struct Bench {
    // Any dialog is a failure of the set-up: its text is printed.
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    std::unique_ptr<przelewy::PrzelewyMng> mng;
    Bench() {
        buildSchema(db);
        db.runScript(PRZ_FIXTURE);
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (41, 'KASJER', 'haslo', 'A')");
        db.exec("insert into OP_OPFUN values (41, 27, 'PRZDO')");
        db.exec("execute block as declare i integer = 1; begin "
                "while (i <= " + std::to_string(kParties) + ") do begin "
                "insert into PRZ_PRZELEWY (NUMER_DW, KOD, NAZWA, RACHUNEK, LK, BANK, NOTES) values (:i, "
                "iif(mod(:i, 2) = 0, 'D', 'W'), 'Kontrahent ' || :i, '10101270-' || (10000000 + :i), '09', "
                "'Bank Łódzki', 'uwagi'); i = i + 1; end end");
        db.exec("set generator PRZ_GEN_PRZELEWY_KH to " + std::to_string(kParties));
        // Day 0 is today: the days go back from it.
        const int today = int(core::Date());
        db.exec("execute block as declare i integer = 1; begin "
                "while (i <= " + std::to_string(kOrders) + ") do begin "
                "insert into PRZ_NREJPRZEL (ID_PRZEL, RODZAJ, DATA, WN, WN_BANK, WN_KONTO, WN_LK, MA, MA_BANK, "
                "MA_KONTO, MA_LK, P_KWOTA, P_TYTUL, ID_SYSTEM, STATUS) values (:i, 'P', cast('1899-12-30' as date) + " +
                std::to_string(today) + " - mod(:i, " + std::to_string(kOrders / kPerDay) + "), 'Gmina', 'NBP', "
                "'10101270-00082413', '09', 'Kontrahent ' || mod(:i, 5000), 'PKO', '10203040-' || :i, '11', "
                "10 + mod(:i, 1000) / 100.0, 'czynsz za ' || :i, 'REMITTA', 'W'); i = i + 1; end end");
        db.exec("set generator PRZ_GEN_PRZELEWY to " + std::to_string(kOrders));
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        mng::Configuration::Application app(512);
        app.getLinks().append(link("L1", db.path()));
        m.getConfiguration().getApplications().add(app);
        mng::Configuration::Application prz(27);
        prz.getLinks().append(link("P1", db.path()));
        m.getConfiguration().getApplications().add(prz);
        m.selectLink();
        m.connect();
        mng::User u;
        u.setName("KASJER");
        u.setPassword("haslo");
        mng::ManagerDB::instance().login(u);
        mng = std::make_unique<przelewy::PrzelewyMng>();
        mng->login();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_PartyRead(benchmark::State& state) {
    przelewy::TdmModul& dm = *przelewy::dmModul();
    int n = 0;
    for (auto _ : state) {
        const int number = 1 + (n++ * 977) % kParties;
        przelewy::TOsoba o;
        if (!dm.wczytajOsobe(number, number % 2 == 0 ? 0 : 1, o)) state.SkipWithError("party not found");
        benchmark::DoNotOptimize(o.numer);
    }
}

przelewy::TPrzelew order() {
    przelewy::TPrzelew p;
    p.dluznik.setNazwa("Gmina Żółkiewka");
    p.dluznik.setRachunek("12", "10203040-5555");
    p.wierzyciel.setNazwa("Urząd Skarbowy");
    p.wierzyciel.setRachunek("09", "10101270-0008241391300000");
    p.kwota = 123.45;
    p.tytul = "czynsz";
    p.data = core::Date();
    return p;
}

void BM_Registration(benchmark::State& state) {
    przelewy::TdmModul& dm = *przelewy::dmModul();
    for (auto _ : state) {
        przelewy::TPrzelew p = order();
        if (!dm.zapiszPrzelew(p)) state.SkipWithError("not registered");
    }
}

void BM_StatisticsAfterRegistration(benchmark::State& state) {
    przelewy::TdmModul& dm = *przelewy::dmModul();
    przelewy::TfmStat stat(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        przelewy::TPrzelew p = order();
        if (!dm.zapiszPrzelew(p)) state.SkipWithError("not registered");
        state.ResumeTiming();
        stat.wypelnij(1, core::Currency::fromInt(123), core::Date());
    }
    state.SetLabel("today: " + stat.lbID->Caption() + " orders, " + stat.lbSD->Caption());
}

BENCHMARK(BM_PartyRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_Registration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_StatisticsAfterRegistration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    bench();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
