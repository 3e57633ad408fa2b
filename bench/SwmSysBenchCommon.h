#pragma once
// What the source systems' benchmarks share (swm, swm_sys, swm_le_pu_aq): the persons and the
// loops that fill 100 000 accounts, the Manager and the register on the database, the
// measured steps (a typed id opened, a keypad step, a preview drawn, a search listed and
// drawn) and the program's main.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ManagerLink.h"
#include "NOMARIS/PlatformNM.h"
#include "TestDatabase.h"
#include "data/DataSet.h"
#include "manager/Manager.h"
#include "swm/Wymiar.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace swmbench {

// `body` run for i = 1..count.
inline std::string loop(int count, const std::string& body)
{
    return "execute block as declare i integer = 1; begin while (i <= " + std::to_string(count) + ") do begin " +
           body + " i = i + 1; end end";
}

// Persons "NAZWISKO<n> JAN", n = 1..count, one address each (the address id is n).
inline void addPersons(TestDatabase& db, int count)
{
    db.exec("execute block as declare i integer = 1; begin while (i <= " + std::to_string(count) +
            ") do begin insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (:i, 'F', 'T', "
            "'Nazwisko' || :i || ' Jan'); insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (:i, "
            "'Nazwisko' || :i, 'Jan', 'M'); insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, "
            "POCZTA, TYP_ADRESU) values (:i, :i, 'Ełk', 'Długa', :i, '19-300', 'Ełk', 'M'); i = i + 1; end end");
}

// The person of account i when every person has 10 accounts of each system.
inline const char* const kOsoba = "(:i - 1) / 10 + 1";

inline void connect(TestDatabase& db)
{
    mng::Manager& m = mng::Manager::getInstance();
    m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
    connectManagerLink(m, db);
    nms::init(true);
}

// Ids visited in a spread order over 1..accounts.
inline int nextId(int id, int accounts) { return (id * 7919) % accounts + 1; }

inline void typedIdOpened(benchmark::State& state, int system, int accounts)
{
    swm::Wymiar w;
    int id = 1;
    for (auto _ : state)
    {
        w.open(swm::KontoID(mng::SysID(system), id));
        id = nextId(id, accounts);
    }
}

// A keypad step of the identifier input from a unit in the middle.
template <class I, class... A> void stepNext(benchmark::State& state, mng::SysID system, int accounts, A... a)
{
    ui::Form form;
    auto* in = new I(&form, a...);
    int id = accounts / 2;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(in->nextKontoID(swm::KontoID(system, id)).getElementID());
        id = nextId(id, accounts);
    }
}

// A preview loaded and drawn (showing it modally adds nothing but the window).
template <class D> void preview(benchmark::State& state, TestDatabase& db, mng::SysID system, int accounts)
{
    const std::string png = (std::filesystem::path(db.folder()) / "podglad.png").string();
    int id = 1;
    for (auto _ : state)
    {
        D d;
        d.loadKonto(swm::KontoID(system, id));
        d.RenderToPng(png);
        id = nextId(id, accounts);
    }
}

// A search loaded into its list on the form, and the grid's first screen drawn.
template <class Q, class L>
void searchAndDraw(benchmark::State& state, TestDatabase& db, Q* query, L* list, ui::Form& form,
                   const std::string& text)
{
    query->setSearchText(text);
    list->PlaceInto(&form, ui::Align::Client);
    const std::string png = (std::filesystem::path(db.folder()) / "lista.png").string();
    int rows = 0;
    for (auto _ : state)
    {
        if (!list->load(query->buildQuery()))
            state.SkipWithError("search failed");
        form.RenderToPng(png);
        rows = list->dataSet().RecordCount();
    }
    state.counters["rows"] = rows;
}

inline int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace swmbench
