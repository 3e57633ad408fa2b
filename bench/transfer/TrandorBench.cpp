// Trandor's three steps on a generated source: persons of every kind (couples with their
// spouses, some persons with two addresses) and their fees, into a target with an empty
// register. Run from the source folder: trandor_bench [persons] [fees].
#include <chrono>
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

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

std::string link(const std::string& id, const std::string& path) {
    const mng::CipherBase& c = mng::CipherBase::getCipher(2);
    return "<link id=\"" + id + "\" alias=\"" + path + "\" kind=\"Firebird\" protocol=\"file\" user=\"" +
           c.encode("SYSDBA") + "\" password=\"" + c.encode("masterkey") +
           "\" charSet=\"WIN1250\" dialect=\"1\"/>";
}

void fill(TestDatabase& src, int persons, int fees) {
    src.runSql(R"(SET TERM ^;
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
DECLARE k INTEGER;
BEGIN
  WHILE (i <= )" + std::to_string(persons) + R"() DO BEGIN
    k = MOD(i, 10);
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

}  // namespace

int main(int argc, char** argv) {
    // Sizes from the arguments that are numbers (run-bench.sh adds a benchmark option);
    // a quick run's own otherwise.
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-' && std::atoi(argv[i]) > 0) sizes.push_back(std::atoi(argv[i]));
    const int persons = sizes.size() > 0 ? sizes[0] : growth::sized(100000, 2000);
    const int fees = sizes.size() > 1 ? sizes[1] : growth::sized(500000, 10000);
    ui::Application::Initialize(argc, argv);
    const fs::path source = fs::absolute(std::getenv("VELMORA_SOURCE_DIR") ? std::getenv("VELMORA_SOURCE_DIR") : ".");
    TestDatabase src, dst;
    buildSchema(src);
    buildSchema(dst);
    dst.exec("delete from VM_ROZL");
    auto t0 = std::chrono::steady_clock::now();
    fill(src, persons, fees);
    std::printf("source: %d persons, %d fees made in %.1f s\n", persons, fees, seconds(t0));

    const fs::path dir = fs::path(dst.folder()) / "trandor";
    fs::create_directories(dir);
    fs::copy_file(source / "resources" / "100520.spt", dir / "100520.spt");
    std::ofstream(dir / "test.xml") << "<configuration title=\"T\" owner=\"G\" version=\"3.0\"><glbLinks/><applications>"
                                       "<application sysid=\"512\"><links>"
                                    << link("velmora", src.path()) << link("kmt", dst.path())
                                    << "</links><pars><parameter key=\"progPodobienstwa\" value=\"0\"/></pars>"
                                       "</application></applications></configuration>";
    fs::current_path(dir);

    ui::ModalHook hook([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    // The second address of a person finds the entity saved for the first: taken unasked
    // (threshold 0); any other question is answered as the operator would.
    for (int i = 0; i < 1000; ++i)
        hook.Answer([](ui::Form& f) {
            if (auto* b = f.Find<ui::Button>("bbSelect")) b->Click(); else f.Close();
        });
    double total = 0;
    {
        T_MainFRM w(nullptr);
        w.FormShow(&w);
        if (!w.isStarted()) return 1;
        const char* names[] = {"1. NOMARIS", "2. LOG", "3. VM_"};
        for (int step = 0; step < 3; ++step) {
            auto t = std::chrono::steady_clock::now();
            if (step == 0) w.Button3Click(nullptr);
            if (step == 1) w.Button1Click(nullptr);
            if (step == 2) w.Button2Click(nullptr);
            const double s = seconds(t);
            total += s;
            std::printf("step %s: %.1f s\n", names[step], s);
        }
    }
    for (const auto& r : hook.Shown()) std::printf("  shown: %s %s\n", r.formName.c_str(), r.text.c_str());
    std::printf("target: %lld entities, %lld map rows, %lld fees; three steps %.1f s (limit 60 s)\n",
                static_cast<long long>(dst.scalar("select count(*) from NM_MAIN").toInt64()),
                static_cast<long long>(dst.scalar("select count(*) from NM_MAIN_PRZENIES").toInt64()),
                static_cast<long long>(dst.scalar("select count(*) from VM_REJESTR").toInt64()), total);
    fs::current_path(source);
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised()) m.done();
    return 0;
}
