// The account card chosen for postings: 1 000 postings from the header read in the database
// to the first page of the composed document drawn as the preview draws it (limit 2 s).
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"

#include "data/ClientDataSet.h"
#include "obgui/GUI/WydrSerCtrl.h"
#include "konta/TKonto.h"
#include "print/Bitmap.h"
#include "print/PageList.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "ui/ModalHook.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kPostings = 1000;

struct Bench {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    data::ClientDataSet owners;
    data::ClientDataSet postings;
    konta::TKonto konto;
    Bench()
    {
        buildSchema(db);
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) values (8, 'OBLIGON', "
                "'Księgowość zobowiązań', '000001', 2026)");
        db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (12, 'PN', 'Podatek od nieruchomości')");
        db.exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI) values (8, 77, 'Działka 12/3')");
        db.exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 77, 12, 100001)");
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);

        owners.AddField("OSOBA", data::FieldType::ftString, 200);
        owners.CreateDataSet();
        owners.Append();
        owners.FieldByName("OSOBA").SetAsString("Kowalski Jan Polna 3, 62-200 Gniezno ");
        owners.Post();
        for (const char* f : {"DATA_KSG", "DATA_WYK"})
            postings.AddField(f, data::FieldType::ftDate);
        for (const char* f : {"RATA", "NUMER_WPL"})
            postings.AddField(f, data::FieldType::ftInteger);
        postings.AddField("KWOTA", data::FieldType::ftCurrency);
        for (const char* f : {"NAZTYP", "NAZFORMY", "BIEZNAZ", "STATUS", "WYMIAR", "NAZ_OPER", "NOTES"})
            postings.AddField(f, data::FieldType::ftString, 40);
        postings.CreateDataSet();
        for (int i = 0; i < kPostings; ++i) {
            postings.Append();
            postings.FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2026, 1 + i % 12, 1 + i % 28));
            postings.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2026, 1 + i % 12, 1 + i % 28));
            postings.FieldByName("RATA").SetAsInteger(1 + i % 4);
            postings.FieldByName("NUMER_WPL").SetAsInteger(1000 + i);
            postings.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromRaw(1000000LL + i * 137));
            postings.FieldByName("NAZTYP").SetAsString(i % 2 ? "wpłata" : "przypis");
            postings.FieldByName("NAZFORMY").SetAsString("Gotówka");
            postings.FieldByName("BIEZNAZ").SetAsString("Bieżące");
            postings.FieldByName("STATUS").SetAsString("N");
            postings.FieldByName("WYMIAR").SetAsString("Podatek od nieruchomości");
            postings.FieldByName("NAZ_OPER").SetAsString("Kasjer");
            postings.FieldByName("NOTES").SetAsString("Wyciąg " + std::to_string(i));
            postings.Post();
        }
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_PostingsCard1000ToFirstPage(benchmark::State& state)
{
    Bench& b = bench();
    int pages = 0;
    for (auto _ : state) {
        obgui::WydrSerCtrl ctrl;
        obgui::WydrSerHD h;
        h.setIdKW(konta::TIdKW(8, 77));
        h.setTytul("Wykaz księgowań");
        h.setData(core::EncodeDate(2026, 3, 10));
        ctrl.setSections(obgui::wsKsiegowania);
        ctrl.setHeader(h);
        ctrl.setOwners(b.owners);
        ctrl.setKonto(b.konto);
        ctrl.setPostings(&b.postings);
        const prn::PageList doc = ctrl.form().compose();
        pages = doc.Count();
        // The first page as the preview draws it (A4 at 96 dpi).
        prn::Bitmap page(794, 1123);
        prn::DrawPage(page.canvas(), doc.Pages.front(), 96);
    }
    state.counters["pages"] = pages;
}

BENCHMARK(BM_PostingsCard1000ToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
    return 0;
}
