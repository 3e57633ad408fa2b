// Interest on arrears: the engine alone (100 000 computations against five years of monthly
// rates; limit 0.5 s) and the dues of one account of 1 000 postings in the embedded
// database (three liabilities, twelve instalments; open, load, getNalOds, getOds and
// getWplOds together; limit 0.3 s).
#include "DbSchema.h"
#include "TestDatabase.h"

#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/KALK/KalkKK.h"
#include "kalk/KalkOdsetek.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKsiegowanie.h"
#include "manager/db/ManagerDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kKonto = 120;
constexpr int kPostings = 1000;

core::TDateTime d(int y, int m, int dd) { return core::EncodeDate(y, m, dd); }

// Five years of monthly rates, 8 % to 16 % a year.
kalk::StopyProc stopyMiesieczne() {
    kalk::StopyProc t;
    t.setKod(1);
    for (int i = 0; i < 60; ++i)
        t.dodajStope({(8.0 + (i * 7) % 9) * 0.01, 'R', core::IncMonth(d(2020, 1, 1), i)});
    return t;
}

void BM_Engine100000(benchmark::State& state) {
    kalk::KalkOdsetek k;
    k.setStopyProc(stopyMiesieczne());
    for (auto _ : state) {
        core::Currency suma;
        for (int i = 0; i < 100000; ++i) {
            const core::TDateTime od = d(2020, 3, 1) + i % 900;
            suma += k.oblicz(core::Currency::fromRaw(1000000LL + i * 137), od, od + 30 + i % 700, false).getKwota();
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_Engine100000)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Baza {
    TestDatabase db;
    Baza() {
        buildSchema(db);
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) values (8, 'OBLIGON', 2024)");
        db.exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB) values (8, 120, '1')");
        db.exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA) values (1, 'Podatkowe', 'R')");
        sql::Transaction tr(db.db());
        tr.start();
        sql::Statement r(db.db(), tr);
        r.prepare("INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (1, :DATA, :PROCENT, 'R')");
        const kalk::StopyProc t = stopyMiesieczne();
        for (const auto& s : t) {
            r.setParam(std::size_t(0), core::Variant::fromDateTime(s.data));
            r.setParam(std::size_t(1), core::Variant(s.stopa * 100));
            r.execute();
        }
        sql::Statement st(db.db(), tr);
        st.prepare("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                   "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W, ID_RATY) VALUES (:ID, :KK, 120, :ZOB, "
                   "2024, :TYP, :RATA, :KWOTA, :DK, :DW, 'T', 'N', 8, 'A', 0, 0)");
        for (int i = 0; i < kPostings; ++i) {
            const int zob = i % 3 + 1;
            const int rata = (i / 3) % 12 + 1;
            const char typ = i % 5 == 4 ? 'W' : i % 25 == 3 ? 'O' : 'P';
            const core::TDateTime wyk = d(2024, rata, 15);
            std::size_t p = 0;
            st.setParam(p++, core::Variant(i + 1));
            st.setParam(p++, core::Variant(zob * 10));
            st.setParam(p++, core::Variant(zob));
            st.setParam(p++, core::Variant(std::string(1, typ)));
            st.setParam(p++, core::Variant(rata));
            st.setParam(p++, core::Variant(core::Currency::fromRaw((5000LL + (i * 37) % 9000) * 100)));
            st.setParam(p++, core::Variant::fromDateTime(wyk));
            st.setParam(p++, core::Variant::fromDateTime(wyk));
            st.execute();
        }
        tr.commit();
        for (int z = 1; z <= 3; ++z) {
            db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values (" + std::to_string(z) +
                    ", 'Z', 2, 8.70, 1)");
            db.exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (" + std::to_string(z) + ", " +
                    std::to_string(z * 10) + ")");
            db.exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, " +
                    std::to_string(z) + ", " + std::to_string(z * 10) + ")");
        }
        mng::ManagerDB::instance().init(1);
        connectManagerDB(db);
    }
    ~Baza() {
        Data4Ksg::DKFactory::zwolnij();
        fkdict::SlZob::zwolnij();
        mng::ManagerDB::instance().done();
    }
};

void BM_AccountOf1000(benchmark::State& state) {
    static Baza baza;
    konta::TKsiegowanie ksg;
    ksg.setIdKW(konta::TIdKW(8, kKonto));
    ksg.setIdKK(konta::TIdKK(1, 10));
    ksg.SetRok(2024);
    ksg.setBiezace(true);
    ksg.setTyp('W');
    ksg.SetDataKsg(d(2024, 12, 31));
    ksg.SetDataWyk(d(2024, 12, 31));
    for (auto _ : state) {
        kalk::KalkKK k;
        k.open(ksg);
        k.load(konta::TIdKK(-1, -1), 0, 0);
        core::Currency s = k.getNalOds(konta::TIdKK(-1, -1));
        k.setWplata(core::Currency::fromInt(50000));
        s += k.getOds();
        s += k.getWplOds(core::Currency::fromInt(50000)).odsetki;
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_AccountOf1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
