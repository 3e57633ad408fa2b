// The title document: 40 debtor macros (the main debtor's 16 and 24 of ten chosen co-debtors)
// filled from the entity register, each loading its person anew (limit 2 s).
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"

#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/TytEditor.h"
#include "core/CodePage.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "swm/Interfaces.h"
#include "swm/InterfacesMan.h"
#include "ui/ModalHook.h"
#include "utils/kyutils/TMyIni.h"
#include "utils/ptr/PatternOutput.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kWspolnicy = 10;

class WymiarBench : public swm::WymiarIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(32); }
    swm::KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return true; }
    void open(const swm::KontoID& konto) override { konto_ = konto; }
    void close() override {}
    swm::Wlasciciele readWlasc(int) override { return {}; }
    void display() override {}
    void displayDoc() override {}
    swm::Adres readAdres() override { return {}; }
    std::string readSpecialTrait() override { return {}; }

private:
    swm::KontoID konto_{mng::SysID(32)};
};

class FabrykaBench : public swm::InterfaceFactory {
public:
    mng::SysID getSysID() const override { return mng::SysID(32); }
    std::string getSysName() const override { return "TESTOWA"; }
    std::unique_ptr<swm::WymiarIntf> createWymiarIntf() const override { return std::make_unique<WymiarBench>(); }
    std::unique_ptr<swm::DocReaderIntf> createDocReaderIntf() const override { return nullptr; }
    std::unique_ptr<swm::WlascReaderIntf> createWlascReaderIntf() const override { return nullptr; }
    std::unique_ptr<swm::KontaLoaderIntf> createKontaLoader() const override { return nullptr; }
    swm::TSWMFrmIdentInputer* createIdentInputer() const override { return nullptr; }
};

struct Wyjscie : ptr::PatternOutput {
    size_t znaki = 0;
    size_t linie = 0;
    int printPatternLines(const core::StringList& l, const ptr::Pattern&, prn::PrinterSetup*) override
    {
        znaki = 0;
        linie = 0;
        for (const std::string& s : l) {
            znaki += s.size();
            ++linie;
        }
        return 1;
    }
};

struct Bench {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    Wyjscie wyjscie;
    Tytul tytul;
    Bench()
    {
        buildSchema(db);
        for (int o = 1; o <= kWspolnicy + 1; ++o) {
            const std::string id = std::to_string(o);
            db.exec("INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, US) VALUES (" + id +
                    ", 'P', 'N', 'Spółka " + id + "', '111-111-11-" + id + "', 'Urząd Skarbowy')");
            db.exec("INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (" + id + ", 'Spółka " + id + "', 'S')");
            db.exec("INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) VALUES (" +
                    id + "0, " + id + ", 'Kłecko', 'Polna', '3', '62-270', 'Kłecko', 'M')");
        }
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);
        nms::init(true);
        swm::InterfacesMan::instance().replaceFactory(std::make_unique<FabrykaBench>());
        ptr::setPatternOutput(&wyjscie);

        const std::filesystem::path folder = std::filesystem::path(db.folder()) / "tytuly";
        std::filesystem::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        std::string szablon;
        for (const char* m : {"tNazwa", "tNazwaSkr", "tNip", "tPeselRegon", "tDataUr", "tTelefon", "tKraj", "tWoj",
                              "tPowiat", "tGmina", "tMiasto", "tUlica", "tDom", "tLokal", "tKod", "tPoczta"})
            szablon += std::string("@") + m + "()\n";
        for (int w = 1; w <= kWspolnicy; ++w)
            szablon += "@tNazwaWsp(" + std::to_string(w) + ")\n@tNipWsp(" + std::to_string(w) + ")\n";
        for (const char* m : {"tMiastoWsp", "tUlicaWsp", "tDomWsp", "tKodWsp"})
            szablon += std::string("@") + m + "(" + std::to_string(kWspolnicy) + ")\n";
        const std::string plik = (folder / "tyt.dok").string();
        core::writeFileBytes(plik, core::toCp1250(szablon));
        kyutils::TMyIni().writeString("TYT EDITOR", "Pattern", plik);

        TytulID id(32, 1234, 2011, core::EncodeDate(2011, 4, 1));
        id.setNumer(42);
        tytul.setId(id);
        for (int o = 1; o <= kWspolnicy + 1; ++o) {
            TytulPodmiot p;
            p.setPodmiotID(mng::PodmiotID(o, o * 10));
            p.setStatus(o == 1 ? "G" : "I");
            p.setWybor("T");
            tytul.addPodmiot(p);
        }
        tytul.setPodmiot(tytul.getPodmiotAt(0));
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_TitleDocument40DebtorMacros10CoDebtors(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        TytEditor::instance().setTytul(b.tytul);
        if (!TytEditor::instance().print()) state.SkipWithError("print failed");
    }
    state.counters["chars"] = static_cast<double>(b.wyjscie.znaki);
    state.counters["lines"] = static_cast<double>(b.wyjscie.linie);
}

BENCHMARK(BM_TitleDocument40DebtorMacros10CoDebtors)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
