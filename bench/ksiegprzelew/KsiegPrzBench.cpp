// "&Księguj" of "Ksiegowanie Przelewu" over a transfer form of 12 dues on two liabilities,
// with interest and costs: from the click to the box with the payment number (the postings
// written, the register hand-off and the counters confirmed).
#include "../LedgerBenchDb.h"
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
        ledgerbench::konto120(db);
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
        ledgerbench::liczniki();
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

int main(int argc, char** argv) { return ledgerbench::main(argc, argv); }
