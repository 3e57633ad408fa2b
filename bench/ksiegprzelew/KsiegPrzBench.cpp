// "&Księguj" of "Ksiegowanie Przelewu" over a transfer form of 12 dues on two liabilities,
// with interest and costs: from the click to the box with the payment number (the postings
// written, the register hand-off and the counters confirmed).
#include "DbSchema.h"
#include "TestDatabase.h"

#include "ImportManager/Wyciag.h"
#include "KsiegManager/T_KsiegPrzOBLIGFRM.h"
#include "NOMARIS/PlatformNM.h"
#include "konta/DBCounter.h"
#include "konta/TKsiegowanie.h"
#include "manager/Manager.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"
#include "ui/Types.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct KsiegPrzBaza {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    KsiegPrzBaza() {
        buildSchema(db);
        mng::Manager::getInstance().init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerDB(db);
        nms::init(true);
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, ROK) values (8, 'OBLIGON', 'Księga', 2024)");
        db.exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, UWAGI) values (8, 120, '1', 'Kowalski')");
        for (auto [id, kk] : {std::pair{14, 7}, std::pair{20, 45}}) {
            db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values (" +
                    std::to_string(id) + ", 'Z', 'Podatek', 2, 0, 1)");
            db.exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (" + std::to_string(id) + ", " +
                    std::to_string(kk) + ", 'K')");
            db.exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, " +
                    std::to_string(id) + ", " + std::to_string(kk) + ")");
        }
        db.exec("insert into OB_PRZELEWY (ID_PRZELEWY, RAZEM, KOSZTY, ODSETKI, NALEZNOSC) values "
                "(1, 1212.34, 2.00, 10.34, 1200)");
        // 12 dues, alternately of liabilities 14 and 20, on one form of 1 212.34 with interest
        // and costs.
        db.exec("execute block as declare i integer = 1; begin while (i <= 12) do begin "
                "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (:i, iif(mod(:i, 2) = 0, 7, 45), "
                "120, iif(mod(:i, 2) = 0, 14, 20), 2024, 'P', :i, 100, '2024-01-01', "
                "cast('2024-01-01' as timestamp) + :i, 'T', 'N', 8, 0, 0); "
                "insert into OB_PRZELEWYDET (ID_PRZELEWYDET, ID_PRZELEWY, ID_SYSTEMU, ID_KSG, ROK, KWOTAOCZ) values "
                "(:i, 1, 8, :i, 2024, 100); i = i + 1; end end");
        hvtools::DBCounter c;
        c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory księgowań", 100000);
        c.addCode(2024, mng::SysID(8), "OBNRWP", "Numery wpłat", 1);
    }
};

void BM_Ksieguj12Naleznosci(benchmark::State& state) {
    static KsiegPrzBaza b;
    vxl::Przelew line;
    line.setZnacObc("C");
    line.setDataWal(core::EncodeDate(2024, 4, 4));
    line.setDataKsieg(core::EncodeDate(2024, 4, 5));
    vxl::PrzelewDet det(vxl::kSysOblig, 'T');
    det.setKwota(core::Currency::parse("1212.34"));
    line.addDet(det);
    for (auto _ : state) {
        state.PauseTiming();
        konta::TKsiegowanie rec;
        vxl::T_KsiegPrzOBLIGFRM f;
        f.setId(1);
        f.setPrzelew(&line);
        f.setKsg(&rec);
        b.hook.Answer([&](ui::Form&) {
            state.ResumeTiming();
            f.bbWriteClick(f.bbWrite);
            state.PauseTiming();
            if (f.ModalResult() != ui::mrOk) state.SkipWithError("not booked");
        });
        b.hook.AnswerResult(ui::mrOk);
        f.ShowModal();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Ksieguj12Naleznosci)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
