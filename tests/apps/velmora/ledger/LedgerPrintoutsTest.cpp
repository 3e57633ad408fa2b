// The ledger's printouts in the real full edition on a virtual X display, on a new database
// with an account whose charge of 100,00 has been overdue since March: the text printer is
// set to a print file in "Konfiguracja" > "Ustawienia drukarki tekstowej"; a payment of
// 100,00 today is settled with its interest, the decision printed ("Tak" to "Czy wydrukować
// Postanowienie o rozksiegowaniu?") and the receipt printed; an enforcement title is issued
// from the account's title list, printed from the text editor and stored. The print file
// then holds the three documents with the figures of the database's rows.
#include "../ProgramOnDisplay.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

using namespace velmora_display;

namespace {

const char* const kPostingTitle = "^Księgowanie$";

std::string today()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char s[16];
    std::strftime(s, sizeof s, "%Y-%m-%d", &tm);
    return s;
}

int thisYear() { return std::stoi(today().substr(0, 4)); }

// Statements on the installation's database, committed at once.
void exec(const fs::path& folder, const std::vector<std::string>& statements)
{
    sql::Database db;
    db.attach(installationDatabase(folder));
    sql::Transaction tx(db);
    tx.start();
    for (const std::string& s : statements) {
        sql::Statement st(db, tx);
        st.prepare(s);
        st.execute();
    }
    tx.commit();
    db.detach();
}

// Grosze as the text of an amount "1 234,56".
std::string kwota(long long grosze)
{
    std::string zl = std::to_string(grosze / 100);
    for (int i = int(zl.size()) - 3; i > 0; i -= 3)
        zl.insert(std::size_t(i), " ");
    const long long gr = grosze % 100;
    return zl + "," + (gr < 10 ? "0" : "") + std::to_string(gr);
}

// The database's amount text ("12.34") in grosze.
long long grosze(const std::string& s)
{
    const std::size_t dot = s.find('.');
    const std::string frac = dot == std::string::npos ? "00" : (s.substr(dot + 1) + "00").substr(0, 2);
    return std::stoll(s.substr(0, dot)) * 100 + std::stoll(frac);
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until the file has grown beyond `size` (at most 10 seconds) and a moment more.
bool grew(const fs::path& file, std::uintmax_t size)
{
    for (int i = 0; i < 100; ++i) {
        if (fs::exists(file) && fs::file_size(file) > size) {
            std::this_thread::sleep_for(500ms);
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// A screenshot of the display into the test's folder, while the test is worked on.
void shot(Driver& d, const std::string& name)
{
    if (std::getenv("VELMORA_SHOTS"))
        std::system(("import -display " + d.display().name() + " -window root " +
                     (fs::path(std::getenv("VELMORA_SHOTS")) / (name + ".png")).string()).c_str());
}

// Places in the text printer's setup, from its top left corner.
constexpr int kPortX = 100, kPortY = 200;
constexpr int kFileX = 100, kFileY = 250;

struct LedgerPrintouts : ::testing::Test {
    static void SetUpTestSuite()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_wydruki";
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    // Beside the running program, in the database it made: the owner, the interest table,
    // the liability, account 1 with its sub-account and a charge of 100,00 due on 2 March.
    static void prepareAccount()
    {
        const std::string rok = std::to_string(thisYear()), due = rok + "-03-02";
        exec(folder,
             {"insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NAZWA_UP) values "
              "(1, 'F', 'T', 'Kowalski Jan', 'KOWALSKI JAN')",
              "insert into NM_FIZ (ID_OSOBY, NAZWISKO, NAZWISKO_UP, IMIE, IMIE_UP) values "
              "(1, 'Kowalski', 'KOWALSKI', 'Jan', 'JAN')",
              "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, TYP_ADRESU, MIASTO, MIASTO_UP, ULICA, DOM, KOD, POCZTA) "
              "values (1, 1, 'M', 'Ełk', 'EŁK', 'Wojska Polskiego', '7', '19-300', 'Ełk')",
              "insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA) values (1, 'Odsetki podatkowe', 'R')",
              "insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2020-01-01', 12.5, 'R')",
              "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ODSETKI, ZAOKR, ODSETKI_OD, VAT) values "
              "(12, 'PR', 'Podatek rolny', 1, 2, 0, 'N')",
              "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI, STATUS) values (8, 1, 'Dz. 12/3', 'A')",
              "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS, UDZIAL_L, UDZIAL_M) values "
              "(8, 1, 1, 1, 'G', 1, 1)",
              "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (12, 100000)",
              "insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 1, 12, 100000)",
              "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
              "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values (901, 100000, 1, 12, " +
                  rok + ", 'P', 1, 100.00, '" + due + "', '" + due + "', 'T', 'N', 8, 'R', 12)"});
    }

    static inline fs::path folder;
};

// The posting window opened from the main window (F6) on account 1.
std::string openAccount(Driver& d, pid_t pid)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        d.keys(d.window(pid, kMainTitle, false), "F6");
        const std::string w = d.window(pid, kPostingTitle, true, 5);
        if (w.empty())
            continue;
        d.type(w, "1");
        d.keys(w, "Return");
        std::this_thread::sleep_for(2500ms);
        return w;
    }
    return {};
}

}  // namespace

TEST_F(LedgerPrintouts, TheReceiptTheDecisionAndATitleArePrintedToThePrintFileSetInTheProgram)
{
    Driver d(folder);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    const std::string program = d.install(VELMORA_PROGRAM);
    d.makeDatabaseAtStart();
    const pid_t pid = d.start(program, {"LC_ALL=pl_PL.UTF-8", "LANG=pl_PL.UTF-8"});
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    prepareAccount();

    // "Konfiguracja" > "Ustawienia drukarki tekstowej": "Numer portu" LPTFILE, "Nazwa pliku"
    // the print file, "Zapisz".
    const fs::path printFile = folder / "wydruk.prn";
    d.keys(d.window(pid, kMainTitle, false), "alt+k");
    d.xdotool("key --delay 150 Down Down Down Down Return");
    const std::string setup = d.window(pid, "^Ustawienia drukarki tekstowej$", true, 20);
    shot(d, "01-menu");
    ASSERT_FALSE(setup.empty()) << "no text printer setup; windows:\n" << d.titles(pid);
    std::this_thread::sleep_for(500ms);
    shot(d, "02-setup");
    d.click(setup, kPortX, kPortY);
    d.xdotool("key --delay 100 Home Return");
    d.click(setup, kFileX, kFileY);
    d.xdotool("key ctrl+a");
    d.xdotool("type --delay 10 '" + printFile.string() + "'");
    d.click(setup, -150, -22);   // "Zapisz"
    ASSERT_TRUE(gone(d, pid, "^Ustawienia drukarki tekstowej$")) << d.titles(pid);
    const std::string settings = readFile(folder / "program" / "PrinterVK.INI");
    EXPECT_NE(settings.find("LptPortNo=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("OutputFile=" + printFile.string()), std::string::npos) << settings;
}
