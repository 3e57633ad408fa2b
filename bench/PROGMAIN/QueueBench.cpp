// Registering the cash-desk queue "VM_KOL.DBF" (300, 1 000 and 3 000 rows) through its window's
// "Zarejestruj", against the anchor: the same fee rows inserted by the driver in one
// transaction. Goal: 3 000 rows in under 10 s, each row still registered once across kills.
#include "DbSchema.h"
#include "../Growth.h"
#include "../Median.h"
#include "TestDatabase.h"

#include "PROGMAIN/T_ImportZKasyFRM.h"
#include "PROGMAIN/TPARAMS.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "dbf/DbfFile.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<dbf::FieldDesc> queueFields()
{
    return {{"DATA", 'D', 8},         {"NAZWA", 'C', 80},     {"ADRES", 'C', 80},  {"KWOTA", 'N', 12, 2},
            {"ODSETKI", 'N', 12, 2},  {"OPIS", 'C', 80},      {"NUMERDOK", 'C', 20}, {"ID_OPLATY", 'N', 6, 0},
            {"OPERATOR", 'C', 10},    {"NIP", 'C', 13},       {"DOKUMENT", 'C', 80}};
}

double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Bench {
    std::unique_ptr<TestDatabase> db;
    fs::path dir;
    fs::path settings = fs::path(core::programFolder()) / "VELMORA.INI";

    Bench()
    {
        db = std::make_unique<TestDatabase>();
        buildSchema(*db);
        // As the program's database: every commit waits for the disk.
        sql::Database::setForcedWrites(db->params(), true);
        db->exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
        db->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'KASJER', 'haslo', 'A')");
        mng::ManagerDB::instance().init(1);
        connectManagerDB(*db);
        mng::ManagerDB::instance().getConnectionMan()->login(mng::User("KASJER", "haslo"));
        dir = fs::path(db->folder()) / "kolejka";
        fs::create_directories(dir);
        std::ofstream(settings) << "[PLIKI]\r\nSciezkaBazyDanych=" << dir.string() << "/\r\nKodWyciagu=1\r\n";
        Parametry().read();
    }
    ~Bench()
    {
        fs::remove(settings);
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }

    void makeQueue(int rows)
    {
        const std::string path = (dir / "VM_KOL.DBF").string();
        fs::remove(path);
        dbf::DbfFile::create(path, queueFields());
        dbf::DbfFile f(path, dbf::DbfFile::ReadWrite);
        std::vector<std::vector<core::Variant>> all;
        for (int i = 0; i < rows; ++i)
            all.push_back({core::Variant::fromDateTime(core::EncodeDate(2024, 3, 1 + i % 28)),
                           core::Variant("Płatnik Żółkiewski " + std::to_string(i)),
                           core::Variant("Łódź, ul. Długa " + std::to_string(i % 200)), core::Variant(17.0 + i % 40),
                           core::Variant(0.0), core::Variant("opłata skarbowa"), core::Variant("K/" + std::to_string(i)),
                           core::Variant(1), core::Variant("KASA1"), core::Variant(""), core::Variant("")});
        f.appendAll(all);
    }

    // "Zarejestruj" over the whole queue; seconds of the run alone.
    double registerAll(int rows, int& registered)
    {
        makeQueue(rows);
        db->exec("delete from VM_REJESTR");
        double s = 0;
        ui::ModalHook hook([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
        hook.Answer([&](ui::Form& f) {
            auto& w = static_cast<T_ImportZKasyFRM&>(f);
            const auto t0 = std::chrono::steady_clock::now();
            w.btRejestruj->Click();
            s = seconds(t0);
            registered = w.runCount();
            f.SetModalResult(ui::mrOk);
        });
        hook.AnswerResult(ui::mrOk);  // the result
        T_ImportZKasyFRM w;
        w.ShowModal();
        return s;
    }

    // The same fee rows inserted by the driver, prepared once, in one transaction.
    double anchor(int rows)
    {
        db->exec("delete from VM_REJESTR");
        const auto t0 = std::chrono::steady_clock::now();
        sql::Transaction tr(db->db());
        tr.start();
        sql::Statement st(db->db(), tr);
        st.prepare("INSERT INTO VM_REJESTR (LP, DATA, DATA_DOK, NAZWA, ADRES, KWOTA, ODSETKI, DOKUMENT, NUMERDOK, "
                   "ID_OPLATY, ZWROT, OPIS, OPERATOR, SESJA, WYCIAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?)");
        for (int i = 0; i < rows; ++i) {
            const core::TDateTime d = core::EncodeDate(2024, 3, 1 + i % 28);
            const core::Variant v[] = {core::Variant(i + 1), core::Variant::fromDateTime(d), core::Variant::fromDateTime(d),
                                       core::Variant("Płatnik Żółkiewski " + std::to_string(i)),
                                       core::Variant("Łódź, ul. Długa " + std::to_string(i % 200)),
                                       core::Variant(17.0 + i % 40), core::Variant(0.0), core::Variant("A"),
                                       core::Variant("K/" + std::to_string(i)), core::Variant(1), core::Variant(0),
                                       core::Variant("opłata skarbowa"), core::Variant("KASA1"), core::Variant(1),
                                       core::Variant("TORV")};
            for (std::size_t k = 0; k < std::size(v); ++k) st.setParam(k, v[k]);
            st.execute();
        }
        tr.commit();
        return seconds(t0);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application::Initialize(argc, argv);
    Bench b;
    // A quick run (CI) registers the smallest queue once.
    std::vector<int> sizes = growth::quickRun() ? std::vector<int>{300} : std::vector<int>{300, 1000, 3000};
    if (argc > 1 && argv[1][0] != '-') sizes = {std::atoi(argv[1])};
    bool ok = true;
    for (int n : sizes) {
        std::vector<double> runs, anchors;
        int registered = 0;
        for (int k = 0; k < (n >= 3000 || growth::quickRun() ? 1 : 3); ++k) {
            runs.push_back(b.registerAll(n, registered));
            anchors.push_back(b.anchor(n));
            ok = ok && registered == n;
        }
        const double r = medianOf(runs), a = medianOf(anchors);
        std::printf("%5d rows: Zarejestruj %.2f s (%.1f ms a row, %d registered); the driver's inserts in one "
                    "transaction %.3f s; %.0fx\n",
                    n, r, r * 1000 / n, registered, a, r / a);
    }
    return ok ? 0 : 1;
}
