// Three receipts from AddKwit to the cash desk: printed on the K103 template into the text
// printer's print file, then appended to a basic queue file already holding 100 000 rows
// (limit 0.2 s for the whole run).
#include "../../tests/platform/dbf/DbfFixtures.h"
#include "../../tests/src/printing/text/TextPrintSupport.h"

#include "core/Files.h"
#include "core/Process.h"
#include "data/Params.h"
#include "dbf/DbfFile.h"
#include "obgui/KWITY/GUI/KwityDruk.h"
#include "konta/KWITY/Kwit2KolDBF.h"
#include "printing/PrintOutput.h"
#include "printing/PrinterSetup.h"
#include "utils/kyutils/TMyIni.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kKwityDrukRows = 100000;

data::Params wplata(int nr)
{
    data::Params p;
    p.CreateParam("NUMER_WPL").SetAsInteger(nr);
    p.CreateParam("TYP").SetAsString("W");
    p.CreateParam("KWOTA").SetAsCurrency(core::Currency::fromRaw(1250000));
    p.CreateParam("RAZEM").SetAsString("L");
    p.CreateParam("RATA").SetAsInteger(2);
    p.CreateParam("ID_KONTA_W").SetAsInteger(100 + nr);
    p.CreateParam("ID_SYSTEMU").SetAsInteger(8);
    p.CreateParam("NOTES").SetAsString("Wpłata za drugą ratę podatku od nieruchomości");
    return p;
}

void BM_AddKwitPrintQueueBasic3(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / "velmora_kwity_druk_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    core::SetProgramSettings("VELMORA.INI", dir.string());
    const std::string kolejka = (dir / "kolejka.dbf").string();
    dbf::DbfFile::create(kolejka, dbftest::kolejkaFields(), dbf::ldCp852);
    {
        dbf::DbfFile f(kolejka, dbf::DbfFile::ReadWrite);
        f.appendAll(std::vector<std::vector<core::Variant>>(
            kKwityDrukRows, std::vector<core::Variant>{core::Variant(std::string("x"))}));
    }
    textprint::writeAll((dir / "K103.DOK").string(),
                        "POKWITOWANIE @CalyNr() z dnia @Data(0)\r\n@Nazwa()\r\n@Adres()\r\n@Nip()\r\n"
                        "@NazZob(0) @Rata(0)\r\nKwota: @Kwota(0) Odsetki: @Ods(0) Koszty: @Koszty(0)\r\n"
                        "Razem: @Razem(kw) slownie: @RazemSl(0)\r\nNr ewid.: @NrEw(0) @Uwagi(0)\r\n");
    textprint::writeAll((dir / "test.dru").string(),
                        "\x07\x07\x07" + textprint::record("EPSON LQ", textprint::testSequences(), 1024));
    textprint::writeAll((dir / "PrinterVK.INI").string(), "[Main]\r\nPrnDefsFile=" + (dir / "test.dru").string() +
                                                              "\r\nLptPortNo=0\r\nOutputFile=" +
                                                              (dir / "wydruk.lpt").string() + "\r\nLptPrnName=EPSON LQ\r\n");
    {
        kyutils::TMyIni ini;
        ini.writeString("WYDRUK", "K103 PATH", (dir / "K103.DOK").string());
        ini.writeInteger("KOLEJKA", "Do kolejki", 1);
        ini.writeString("KOLEJKA", "Path", kolejka);
    }
    prn::initPrintOutput();
    prn::globalPrinterSetup().assign(prn::PrinterSetup((dir / "PrinterVK.INI").string()));
    prn::globalPrinterSetup().setTempDir((dir / "temp").string());
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride use(runner);

    kwity::KwityDruk druk;
    kwity::TDM_Kwit2KolDBF dm;
    for (auto _ : state) {
        druk.setPlatnik("Żaneta Łęcka-Wiśniewska", "ul. Świętokrzyska 12 m. 4, 00-916 Warszawa", "526-000-11-22");
        druk.m_Biezaca = true;
        druk.m_BiezacyRok = true;
        druk.setRataOd(2);
        druk.setRataDo(2);
        for (int nr : {5, 6, 7})
            druk.AddKwit(wplata(nr));
        druk.setTrybDruku(true);
        druk.uaktywnij();
        druk.PrintKwit(true);
        dm.init();
        dm.insKwity2Kol(druk.kwity());
        druk.kwity().Clear();
        druk.bezBiezacego();
    }
    core::SetProgramSettings({});
}

}  // namespace

BENCHMARK(BM_AddKwitPrintQueueBasic3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
