// Trandor's three steps on a generated source: persons of every kind (couples with their
// spouses, some persons with two addresses) and their fees, into a target with an empty
// register, at several sizes, with the bench's own name lists and with a realistic spread of
// names. Run from the source folder: trandor_bench [persons ...] [--fees=N] [--spread=S].
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/config/CipherBase.h"
#include "manager/db/ManagerDB.h"
#include "transfer/T_MainFRM.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"
#include "../Growth.h"

namespace fs = std::filesystem;

namespace {

// CPU time of the process, the embedded engine's threads with it: on a shared machine it
// follows the work where the wall time follows the load.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

std::string link(const std::string& id, const std::string& path) {
    const mng::CipherBase& c = mng::CipherBase::getCipher(2);
    return "<link id=\"" + id + "\" alias=\"" + path + "\" kind=\"Firebird\" protocol=\"file\" user=\"" +
           c.encode("SYSDBA") + "\" password=\"" + c.encode("masterkey") +
           "\" charSet=\"WIN1250\" dialect=\"1\"/>";
}

// The bench's own lists: every surname, firm and couple name its own (the person's number in
// it), one town and one street for all.
std::string listsPersons() {
    return R"(
    IF (k <= 5) THEN BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP, NIP) VALUES (:i, 'F', 'KOWALSKI JAN' || :i, 'KOWALSKI JAN' || :i, CASE WHEN :k = 0 THEN '51' || LPAD(CAST(:i AS VARCHAR(8)), 8, '0') ELSE NULL END);
      INSERT INTO NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, NAZWISKO_UP, IMIE, IMIE_UP) VALUES (:i, '800' || LPAD(CAST(:i AS VARCHAR(8)), 8, '0'), 'KOWALSKI' || :i, 'KOWALSKI' || :i, 'JAN', 'JAN');
    END ELSE IF (k <= 8) THEN BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP, NIP) VALUES (:i, 'P', 'FIRMA ' || :i, 'FIRMA ' || :i, '71' || LPAD(CAST(:i AS VARCHAR(8)), 8, '0'));
      INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_PLN_UP) VALUES (:i, 'FIRMA ' || :i, 'FIRMA ' || :i);
    END ELSE BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP) VALUES (:i, 'M', 'KOWALSCY ' || :i, 'KOWALSCY ' || :i);
      INSERT INTO NM_MALZ (ID_OSOBY, NAZWA, NAZWA_MLZ_UP, ID_OSOBY_X, ID_OSOBY_Y) VALUES (:i, 'KOWALSCY ' || :i, 'KOWALSCY ' || :i, :i - 8, :i - 7);
    END
    INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP, ULICA, ULICA_UP, DOM, DOM_UP) VALUES (:i * 2, :i, 'KRAKÓW', 'KRAKÓW', 'DŁUGA', 'DŁUGA', :i, :i);
    IF (MOD(i, 7) = 0) THEN
      INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP) VALUES (:i * 2 + 1, :i, 'TARNÓW', 'TARNÓW');
)";
}

// A register as a town has it: one natural person in twelve bears one of ten common
// surnames, the others one of 5 000 made-up ones; twenty first names; five towns of twenty
// streets and 200 houses; names in mixed case (the register's triggers upper-case them).
// The firms' names are their own; a couple is named after the husband.
std::string realisticPersons() {
    return R"(
    IF (k <= 5 OR k = 9) THEN BEGIN
      j = CASE WHEN k = 9 THEN i - 8 ELSE i END;
      h = MOD(MOD(j, 99991) * 4099, 99991);
      g = MOD(MOD(j, 99971) * 3593, 99971);
      d1 = MOD(h, 10);
      t = (h - d1) / 10;
      d2 = MOD(g, 10);
      IF (MOD(j, 12) = 0) THEN BEGIN
        t = j / 12;
        sname = TRIM(SUBSTRING('Nowak      Kowalski   Wiśniewski Wójcik     Kowalczyk  Kamiński   LewandowskiZieliński  Szymański  Woźniak    ' FROM MOD(t, 10) * 11 + 1 FOR 11));
      END ELSE BEGIN
        m = MOD(t, 5000);
        s1 = MOD(m, 20);
        m = (m - s1) / 20;
        s2 = MOD(m, 10);
        m = (m - s2) / 10;
        s3 = MOD(m, 8);
        s4 = (m - s3) / 8;
        sname = TRIM(SUBSTRING('Bar Ceg Dąb Fil Gór Hał Jas Kur Lip Mrz Nie Orł Pał Rzą Sło Trz Wil Zaj Żur Łęc ' FROM s1 * 4 + 1 FOR 4))
          || TRIM(SUBSTRING('a  e  o  u  y  ia ie io ow ek ' FROM s2 * 3 + 1 FOR 3))
          || TRIM(SUBSTRING('ski   cki   ak    ek    ewicz owski czyk  ński  ' FROM s3 * 6 + 1 FOR 6))
          || TRIM(SUBSTRING(' nrl' FROM s4 + 1 FOR 1));
      END
      fname1 = TRIM(SUBSTRING('Jan       Piotr     Krzysztof Andrzej   Tomasz    Paweł     Michał    Marek     Grzegorz  Józef     ' FROM d1 * 10 + 1 FOR 10));
      fname2 = TRIM(SUBSTRING('Anna      Maria     Katarzyna MałgorzataAgnieszka Barbara   Ewa       Elżbieta  Zofia     Krystyna  ' FROM d2 * 10 + 1 FOR 10));
      fname = CASE WHEN MOD(j, 2) = 0 THEN fname1 ELSE fname2 END;
    END
    h = MOD(MOD(i, 99989) * 7919, 99989);
    d1 = MOD(h, 5);
    h = (h - d1) / 5;
    town = TRIM(SUBSTRING('Kraków   Tarnów   Nowy SączWieliczkaBochnia  ' FROM d1 * 9 + 1 FOR 9));
    d1 = MOD(h, 10);
    h = (h - d1) / 10;
    d2 = MOD(h, 2);
    h = (h - d2) / 2;
    street = TRIM(SUBSTRING('Długa      Krótka     Polna      Leśna      Słoneczna  Ogrodowa   Lipowa     Szkolna    Kościelna  Mickiewicza' FROM d1 * 11 + 1 FOR 11))
      || CASE WHEN d2 = 1 THEN ' Boczna' ELSE '' END;
    d1 = MOD(h, 200) + 1;
    house = CAST(d1 AS VARCHAR(10));
    IF (k <= 5) THEN BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NIP) VALUES (:i, 'F', :sname || ' ' || :fname, CASE WHEN :k = 0 THEN '51' || LPAD(CAST(:i AS VARCHAR(8)), 8, '0') ELSE NULL END);
      INSERT INTO NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, IMIE) VALUES (:i, '800' || LPAD(CAST(:i AS VARCHAR(8)), 8, '0'), :sname, :fname);
    END ELSE IF (k <= 8) THEN BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NIP) VALUES (:i, 'P', 'Firma ' || :i, '71' || LPAD(CAST(:i AS VARCHAR(8)), 8, '0'));
      INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA) VALUES (:i, 'Firma ' || :i);
    END ELSE BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA) VALUES (:i, 'M', :sname || ' ' || :fname1 || ' i ' || :fname2);
      INSERT INTO NM_MALZ (ID_OSOBY, NAZWA, ID_OSOBY_X, ID_OSOBY_Y) VALUES (:i, :sname || ' ' || :fname1 || ' i ' || :fname2, :i - 8, :i - 7);
    END
    INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM) VALUES (:i * 2, :i, :town, :street, :house);
    IF (MOD(i, 7) = 0) THEN
      INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM) VALUES (:i * 2 + 1, :i, 'Kraków', 'Rynek', :house);
)";
}

void fill(TestDatabase& src, int persons, int fees, bool realistic) {
    src.runSql(R"(SET TERM ^;
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
DECLARE j INTEGER;
DECLARE k INTEGER;
DECLARE m INTEGER;
DECLARE h INTEGER;
DECLARE g INTEGER;
DECLARE t INTEGER;
DECLARE d1 INTEGER;
DECLARE d2 INTEGER;
DECLARE s1 INTEGER;
DECLARE s2 INTEGER;
DECLARE s3 INTEGER;
DECLARE s4 INTEGER;
DECLARE sname VARCHAR(60);
DECLARE fname VARCHAR(30);
DECLARE fname1 VARCHAR(30);
DECLARE fname2 VARCHAR(30);
DECLARE town VARCHAR(30);
DECLARE street VARCHAR(40);
DECLARE house VARCHAR(10);
BEGIN
  WHILE (i <= )" + std::to_string(persons) + R"() DO BEGIN
    k = MOD(i, 10);
)" + (realistic ? realisticPersons() : listsPersons()) + R"(
    i = i + 1;
  END
  i = 1;
  WHILE (i <= )" + std::to_string(fees) + R"() DO BEGIN
    k = MOD(i, )" + std::to_string(persons) + R"() + 1;
    INSERT INTO VM_REJESTR (LP, NAZWA, KWOTA, ID_OSOBY, ID_ADRESU, ID_OPLATY) VALUES (:i + 10, 'OPŁATA', 17, :k, :k * 2, 1);
    IF (MOD(i, 10) = 0) THEN
      INSERT INTO LZ_LOG (ID_LOG, ID_SYSTEMU, KOD_OPERACJI, OPIS) VALUES (:i + 1000000, 512, 3, 'Wpis ' || :i);
    i = i + 1;
  END
END^
SET TERM ;^
)");
}

struct SetResult {
    double steps[3] = {0, 0, 0};
    double cpu1 = 0;  // step 1's CPU time
    double peakMB = 0;
    long long entities = 0, mapRows = 0, fees = 0;
    int dialogs = 0;
    bool ok = false;
};

// One source of the given size and spread carried into an empty target by the three steps.
SetResult runSet(const fs::path& sourceDir, int persons, int fees, bool realistic) {
    SetResult r;
    TestDatabase src, dst;
    buildSchema(src);
    buildSchema(dst);
    dst.exec("delete from VM_ROZL");
    auto t0 = std::chrono::steady_clock::now();
    fill(src, persons, fees, realistic);
    std::printf("%s, %d persons, %d fees: source made in %.1f s\n", realistic ? "realistic" : "lists", persons, fees,
                seconds(t0));

    const fs::path dir = fs::path(dst.folder()) / "trandor";
    fs::create_directories(dir);
    fs::copy_file(sourceDir / "resources" / "100520.spt", dir / "100520.spt");
    std::ofstream(dir / "test.xml") << "<configuration title=\"T\" owner=\"G\" version=\"3.0\"><glbLinks/><applications>"
                                       "<application sysid=\"512\"><links>"
                                    << link("velmora", src.path()) << link("kmt", dst.path())
                                    << "</links><pars><parameter key=\"progPodobienstwa\" value=\"0\"/></pars>"
                                       "</application></applications></configuration>";
    fs::current_path(dir);
    {
        ui::ModalHook hook([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
        // The second address of a person finds the entity saved for the first: taken unasked
        // (threshold 0); a choice among several is answered with the first candidate, any
        // other question as the operator would.
        for (int i = 0; i < 100000; ++i)
            hook.Answer([](ui::Form& f) {
                if (auto* b = f.Find<ui::Button>("bbSelect")) b->Click(); else f.Close();
            });
        {
            T_MainFRM w(nullptr);
            w.FormShow(&w);
            if (w.isStarted()) {
                growth::resetPeak();
                for (int step = 0; step < 3; ++step) {
                    auto t = std::chrono::steady_clock::now();
                    const double c = cpuSeconds();
                    if (step == 0) w.Button3Click(nullptr);
                    if (step == 1) w.Button1Click(nullptr);
                    if (step == 2) w.Button2Click(nullptr);
                    r.steps[step] = seconds(t);
                    if (step == 0) r.cpu1 = cpuSeconds() - c;
                }
                r.peakMB = growth::peakMB();
                r.ok = true;
            }
        }
        for (const auto& s : hook.Shown())
            if (s.formName != "MessageDlg") ++r.dialogs;
            else if (s.text.find("Operacja wykonana") == std::string::npos)
                std::printf("  shown: %s\n", s.text.c_str());
    }
    fs::current_path(sourceDir);
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised()) m.done();
    auto& db = mng::ManagerDB::instance();
    while (db.useCount() > 0) db.done();
    r.entities = dst.scalar("select count(*) from NM_MAIN").toInt64();
    r.mapRows = dst.scalar("select count(*) from NM_MAIN_PRZENIES").toInt64();
    r.fees = dst.scalar("select count(*) from VM_REJESTR").toInt64();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Person counts from the arguments that are numbers (run-bench.sh adds a benchmark
    // option); --fees=N fees per person (default 1); --spread=lists or realistic (default
    // both). Without sizes three spanning 100x, smaller in a quick run.
    std::vector<int> sizes;
    int feesPerPerson = 1;
    bool lists = true, realistic = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--fees=", 0) == 0) feesPerPerson = std::max(0, std::atoi(a.c_str() + 7));
        else if (a == "--spread=lists") realistic = false;
        else if (a == "--spread=realistic") lists = false;
        else if (a[0] != '-' && std::atoi(a.c_str()) > 0) sizes.push_back(std::atoi(a.c_str()));
    }
    if (sizes.empty()) sizes = growth::quickRun() ? std::vector<int>{100, 1000, 10000} : std::vector<int>{1000, 10000, 100000};
    ui::Application::Initialize(argc, argv);
    const fs::path source = fs::absolute(std::getenv("VELMORA_SOURCE_DIR") ? std::getenv("VELMORA_SOURCE_DIR") : ".");

    struct Row {
        bool realistic;
        int persons;
        SetResult r;
    };
    std::vector<Row> rows;
    for (int spread = 0; spread < 2; ++spread) {
        if ((spread == 0 && !lists) || (spread == 1 && !realistic)) continue;
        for (const int n : sizes) {
            const SetResult r = runSet(source, n, n * feesPerPerson, spread == 1);
            if (!r.ok) return 1;
            std::printf("  step 1 %.1f s (CPU %.1f s), step 2 %.1f s, step 3 %.1f s, peak %.0f MB; target %lld entities, "
                        "%lld map rows, %lld fees, %d choices asked\n",
                        r.steps[0], r.cpu1, r.steps[1], r.steps[2], r.peakMB, r.entities, r.mapRows, r.fees, r.dialogs);
            std::fflush(stdout);
            rows.push_back(Row{spread == 1, n, r});
        }
    }
    // Step 1's time per person and its growth: k of time ~ persons^k against the size before,
    // of the wall time and of the CPU time.
    std::printf("\n%-10s %9s %10s %9s %6s %9s %6s %9s %9s %8s\n", "spread", "persons", "step 1 s", "ms/person", "k",
                "CPU s", "k CPU", "step 3 s", "3 steps s", "peak MB");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& w = rows[i];
        const bool previous = i > 0 && rows[i - 1].realistic == w.realistic;
        char k[16] = "", kc[16] = "";
        if (previous) {
            std::snprintf(k, sizeof k, "%.2f",
                          growth::exponent(rows[i - 1].persons, rows[i - 1].r.steps[0], w.persons, w.r.steps[0]));
            std::snprintf(kc, sizeof kc, "%.2f",
                          growth::exponent(rows[i - 1].persons, rows[i - 1].r.cpu1, w.persons, w.r.cpu1));
        }
        std::printf("%-10s %9d %10.1f %9.3f %6s %9.1f %6s %9.1f %9.1f %8.0f\n", w.realistic ? "realistic" : "lists",
                    w.persons, w.r.steps[0], w.r.steps[0] * 1000.0 / w.persons, k, w.r.cpu1, kc, w.r.steps[2],
                    w.r.steps[0] + w.r.steps[1] + w.r.steps[2], w.r.peakMB);
    }
    return 0;
}
