// The method-1 settlement on one account of 200 open dues: the list of dues filled, the
// distribution with its sums, and a write of 20 dues of two parts with interest, costs and
// an overpayment, confirmed and handed to a register document; a deferral of 20 dues with
// 20 new charges; a transfer slip of 12 dues of two parts recorded.
#include "../LedgerBenchDb.h"
#include "DbSchema.h"
#include "TestDatabase.h"

#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCommit.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCommit.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzIns.h"
#include "payments/Przelew.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/DBCounter.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"
#include "ui/ModalHook.h"
#include "ui/Types.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Baza {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    konta::TKsiegowanie ksg;
    Baza() {
        buildSchema(db);
        mng::Manager::getInstance().init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerDB(db);
        ledgerbench::konto120(db);
        db.exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (1, 'Podatkowe', 'R', 'T', 365)");
        db.exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2020-01-01', 14.50, 'R')");
        // 200 dues of two parts each: instalment i due on day i of 2023.
        db.exec("execute block as declare i integer = 1; begin while (i <= 200) do begin "
                "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (2 * :i, 7, 120, 14, 2024, 'P', :i, "
                "60, '2023-01-01', cast('2023-01-01' as timestamp) + :i, 'T', 'N', 8, 0, 0); "
                "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (2 * :i + 1, 45, 120, 20, 2024, 'P', "
                ":i, 40, '2023-01-01', cast('2023-01-01' as timestamp) + :i, 'T', 'N', 8, 0, 0); "
                "i = i + 1; end end");
        ledgerbench::liczniki();
        ksg.setIdKW(konta::TIdKW(8, 120));
        ksg.setIdKK(konta::TIdKK(14, 7));
        ksg.SetRok(2024);
        ksg.setTyp('W');
        ksg.setForma(" ");
        ksg.SetDataKsg(core::EncodeDate(2024, 3, 15));
        ksg.SetDataWyk(core::EncodeDate(2024, 3, 15));
    }
};

Baza& baza() {
    static Baza b;
    return b;
}

// The register's connection to the database, its current document 7.
void dokumentRejestru(Baza& b) {
    mng::Configuration::Link link;
    link.setId("R1");
    mng::ConnectionInfo ci = link.getConnectionInfo();
    ci.setKind(3);
    ci.setAlias(b.db.path());
    ci.setUser("SYSDBA");
    rdk::openConnection(ci);
    rdk::CurrentMaster::instance().get().setIdDok(7);
}

void BM_ListaNaleznosci(benchmark::State& state) {
    Baza& b = baza();
    for (auto _ : state) {
        data::ClientDataSet t;
        ksiegowy::ListaNalCtrl lista;
        ksiegowy::ListaNalCtrl::utworzTabele(t);
        lista.fill(b.ksg, t, 1);
        if (t.RecordCount() != 200) state.SkipWithError("not 200 dues");
    }
}
BENCHMARK(BM_ListaNaleznosci)->Unit(benchmark::kMillisecond);

void BM_RozksiegowanieMetoda1(benchmark::State& state) {
    Baza& b = baza();
    data::ClientDataSet t;
    ksiegowy::ListaNalCtrl lista;
    ksiegowy::ListaNalCtrl::utworzTabele(t);
    lista.fill(b.ksg, t, 1);
    ksiegowy::RozNalCtrl c;
    c.setKsg(b.ksg);
    c.setKoszty(core::Currency::parse("10.00"));
    c.setKwotaWpl(core::Currency::parse("15000.00"));
    for (auto _ : state) {
        ksiegowy::ListaNalCtrl::selectRata(t, 9999);
        c.rozksieguj(t);
        benchmark::DoNotOptimize(c.getSumaKwWpl());
    }
}
BENCHMARK(BM_RozksiegowanieMetoda1)->Unit(benchmark::kMillisecond);

// One write: 20 dues of two parts, interest, costs and an overpayment, handed to document 7.
void BM_Zapis20Naleznosci(benchmark::State& state) {
    Baza& b = baza();
    dokumentRejestru(b);
    for (auto _ : state) {
        state.PauseTiming();
        data::ClientDataSet t;
        ksiegowy::ListaNalCtrl lista;
        ksiegowy::ListaNalCtrl::utworzTabele(t);
        lista.fill(b.ksg, t, 1);
        core::Currency suma;
        int n = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            const bool wybor = ++n <= 20;
            t.FieldByName("WYBOR").SetAsString(wybor ? "T" : "N");
            if (wybor) {
                t.FieldByName("NALR").SetAsCurrency(t.FieldByName("KWOTA").AsCurrency());
                suma += t.FieldByName("KWOTA").AsCurrency();
            }
            t.Post();
        }
        ksiegowy::RozNalCommit c;
        c.setSumaNal(suma);
        c.setSumaNaNal(suma);
        c.setOdsetki(core::Currency::parse("12.34"));
        c.setKoszty(core::Currency::parse("5.00"));
        konta::TKsiegowanie h = b.ksg;
        h.SetKwota(core::Currency::parse("20.00"));
        b.hook.AnswerResult(ui::mrOk);
        b.hook.AnswerResult(ui::mrNo);
        state.ResumeTiming();
        if (c.commit(h, t, lista.getKalkKK()) != 1) state.SkipWithError("not written");
    }
    rdk::CurrentMaster::instance().get().setIdDok(0);
    rdk::LinkBufor::instance().clear();
}
BENCHMARK(BM_Zapis20Naleznosci)->Unit(benchmark::kMillisecond)->Iterations(5);

// One deferral: the first 20 dues of two parts remitted (40 rows handed to document 7) and
// 20 new charges written, in one transaction.
void BM_Odroczenie20Naleznosci(benchmark::State& state) {
    Baza& b = baza();
    dokumentRejestru(b);
    for (auto _ : state) {
        state.PauseTiming();
        data::ClientDataSet t;
        ksiegowy::ListaNalCtrl lista;
        ksiegowy::ListaNalCtrl::utworzTabele(t);
        lista.fill(b.ksg, t, 1);
        int n = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            t.FieldByName("WYBOR").SetAsString(++n <= 20 ? "T" : "N");
            t.Post();
        }
        data::ClientDataSet nowe;
        ksiegowy::UOdrNalCommit::utworzPrzypisy(nowe);
        for (int i = 1; i <= 20; ++i) {
            nowe.Append();
            nowe.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2024, 6, 1) + i);
            nowe.FieldByName("RATA").SetAsInteger(i);
            nowe.FieldByName("KWOTA").SetAsCurrency(core::Currency::parse("100.00"));
            nowe.FieldByName("BIEZACE").SetAsString("T");
            nowe.FieldByName("ID_ZOBOW").SetAsInteger(14);
            nowe.FieldByName("ID_KONTA_K").SetAsInteger(7);
            nowe.Post();
        }
        konta::TKsiegowanie odpis = b.ksg;
        odpis.setTyp('M');
        konta::TKsiegowanie przypis = b.ksg;
        przypis.setTyp('P');
        ksiegowy::UOdrNalCommit c;
        state.ResumeTiming();
        if (!c.commit(odpis, t, lista.getKalkKK(), przypis, nowe)) state.SkipWithError("not written");
    }
    rdk::CurrentMaster::instance().get().setIdDok(0);
    rdk::LinkBufor::instance().clear();
}
BENCHMARK(BM_Odroczenie20Naleznosci)->Unit(benchmark::kMillisecond)->Iterations(5);

// One transfer slip of the first 12 dues of two parts: its header and 24 detail rows with
// their ids drawn, in one transaction.
void BM_Blankiet12Naleznosci(benchmark::State& state) {
    Baza& b = baza();
    przelewy::TPrzelew p;
    p.kwota = 1200.0;
    p.tytul = "NR1VK <NIP:123><TY:120 PODATEK R 1 2 3>";
    p.dluznik.setNazwa("Jan Kowalski Polna 1, 62-200 Gniezno");
    p.wierzyciel.setNazwa("Urząd Gminy");
    p.data = core::EncodeDate(2024, 3, 15);
    int nr = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data::ClientDataSet t;
        ksiegowy::ListaNalCtrl lista;
        ksiegowy::ListaNalCtrl::utworzTabele(t);
        lista.fill(b.ksg, t, 1);
        int n = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            t.FieldByName("WYBOR").SetAsString(++n <= 12 ? "T" : "N");
            t.Post();
        }
        ksiegowy::MakePrzIns w;
        w.setNrPrz(++nr);
        w.setNal(core::Currency::parse("1200.00"));
        state.ResumeTiming();
        w.insert(t, p, lista.getKalkKK(), b.ksg);
    }
}
BENCHMARK(BM_Blankiet12Naleznosci)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return ledgerbench::main(argc, argv); }
