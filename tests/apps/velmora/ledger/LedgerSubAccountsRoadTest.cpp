// The posting window of the real full edition on a virtual X display, on an account with two
// sub-accounts (liability 12 without VAT, liability 15 with VAT): a charge left on the
// sub-account the window proposes, a charge of 150,00 on the other one picked by mouse in the
// sub-account list with 23 % picked by mouse in the VAT list, two part payments of it (50,00
// and 60,00) of its instalment on that sub-account, and a payment of 20,00 with neither,
// settled in the settlement window onto the VAT charge (the first of the two dues of the same
// date). The database then holds exactly those rows, each with its sub-account and liability,
// the VAT and what is left of the charge after each payment worked out here in grosze.
#include "LedgerRoad.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

using namespace velmora_display;

namespace {

// Grosze as the database gives an amount: "150.00".
std::string zl(long long g)
{
    return std::to_string(g / 100) + "." + std::to_string(g % 100 / 10) + std::to_string(g % 10);
}

// The VAT part of a gross amount at p %, to the grosz, halves up.
long long vat(long long grosze, long long p) { return (2 * grosze * p + (100 + p)) / (2 * (100 + p)); }

// Waits until the query gives the rows (at most 10 seconds).
bool waitRows(const fs::path& folder, const std::string& select, const std::string& rows)
{
    for (int i = 0; i < 50; ++i) {
        if (queryRows(folder, select) == rows)
            return true;
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// Places in the posting window's entry row, from its top left corner.
constexpr int kDataKsgX = 191, kDataKsgY = 350;  // "Data księgowania"; Tab leads on to "Typ"
constexpr int kRataX = 165, kRataY = 419;        // "Rata"
constexpr int kKwotaX = 670, kKwotaY = 350;      // "Kwota", with the VAT panel shown or not
constexpr int kKontoKX = 230, kKontoKY = 449;    // "Konto księgowe"
constexpr int kVatX = 622, kVatY = 387;          // "Stawka i kwota VAT": the rate
constexpr int kZaksiegujX = 681, kZaksiegujY = 547;
constexpr int kKontaRow = 13, kVatRow = 20;       // the height of a row of their open lists

struct LedgerSubAccounts : ::testing::Test {
    static void SetUpTestSuite()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_konta_ksiegowe";
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    // Beside the running program, in the database it made: the owner, the interest table, the
    // two liabilities and account 1 with a sub-account of each.
    static void prepareAccount()
    {
        exec(folder,
             {"insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NAZWA_UP) values "
              "(1, 'F', 'T', 'Kowalski Jan', 'KOWALSKI JAN')",
              "insert into NM_FIZ (ID_OSOBY, NAZWISKO, NAZWISKO_UP, IMIE, IMIE_UP) values "
              "(1, 'Kowalski', 'KOWALSKI', 'Jan', 'JAN')",
              "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, TYP_ADRESU, MIASTO, MIASTO_UP, ULICA, DOM, KOD, POCZTA) "
              "values (1, 1, 'M', 'Ełk', 'EŁK', 'Wojska Polskiego', '7', '19-300', 'Ełk')",
              "insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (1, 'Odsetki podatkowe', 'R', 'T', "
              "365)",
              "insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2020-01-01', 12.5, 'R')",
              "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ODSETKI, ZAOKR, ODSETKI_OD, VAT) values "
              "(12, 'PR', 'Podatek rolny', 1, 2, 0, 'N')",
              "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ODSETKI, ZAOKR, ODSETKI_OD, VAT) values "
              "(15, 'DZ', 'Dzierżawa gruntu', 1, 2, 0, 'T')",
              "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI, STATUS) values (8, 1, 'Dz. 12/3', 'A')",
              "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS, UDZIAL_L, UDZIAL_M) values "
              "(8, 1, 1, 1, 'G', 1, 1)",
              "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (12, 100000)",
              "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) values (15, 100001)",
              "insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, UDZ_L, UDZ_M) values "
              "(8, 1, 12, 100000, 1, 1)",
              "insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, UDZ_L, UDZ_M) values "
              "(8, 1, 15, 100001, 1, 1)"});
    }

    // A screenshot of the display to look at, when asked for.
    static void shot(Driver& d, const std::string& name)
    {
        if (const char* dir = std::getenv("VELMORA_ROAD_SHOTS"))
            std::system(("DISPLAY=" + d.display().name() + " import -window root " + dir + "/" + name + ".png").c_str());
    }

    static inline fs::path folder;
};

// The posting window (F6) with account 1 loaded.
// Row `row` of the list that a click on the combo at (x, y) of the window opens, clicked: the
// list opens with its current row `current` over the combo, its rows `height` pixels high.
void pick(Driver& d, const std::string& window, int x, int y, int row, int current, int height)
{
    d.click(window, x, y);
    d.settle();  // the list open
    d.xdotool("mousemove --window " + window + " " + std::to_string(x) + " " +
              std::to_string(y + (row - current) * height) + " click 1");
    d.settle();
}

// In the loaded account's entry row: the type by its initial ("P" a charge, "W" a payment in
// cash), the amount, and for a charge its instalment.
void entry(Driver& d, const std::string& posting, const std::string& type, const std::string& amount)
{
    d.click(posting, kDataKsgX, kDataKsgY);
    d.xdotool("key --delay 150 Tab " + type);
    // Choosing a type clears the amount: it is typed after.
    d.xdotool("key --delay 100 Tab ctrl+a");
    d.xdotool("type --delay 30 '" + amount + "'");
    if (type == "W") {
        d.xdotool("key --delay 150 Tab G");  // "Forma": "Gotówka"
    } else {
        d.click(posting, kRataX, kRataY);
        d.xdotool("key --delay 100 ctrl+a 1 Tab");
    }
}

}  // namespace

TEST_F(LedgerSubAccounts, ChargesAndPartPaymentsGoToTheSubAccountPickedWithTheirVat)
{
    Driver d(folder);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    const std::string program = d.install(VELMORA_PROGRAM);
    const fs::path printFile = folder / "kwit.prn";
    std::ofstream(folder / "program" / "PrinterVK.INI")
        << "[Main]\r\nLptPortNo=0\r\nOutputFile=" << printFile.string() << "\r\n";
    d.makeDatabaseAtStart();
    const pid_t pid = d.start(program, {"LC_ALL=pl_PL.UTF-8", "LANG=pl_PL.UTF-8"});
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    prepareAccount();
    const std::string posting = openAccount(d, pid);
    ASSERT_FALSE(posting.empty()) << "the posting window did not open; windows:\n" << d.titles(pid);

    // A charge of 14,50 of instalment 1, the sub-account left as the window proposes it (the
    // first: the account has no dues yet).
    entry(d, posting, "P", "14,50");
    d.click(posting, kZaksiegujX, kZaksiegujY);
    ASSERT_TRUE(waitRows(folder, "select count(*) from OB_KSIEG", "1")) << d.titles(pid);
    // A charge of 150,00 on the other sub-account, at 23 %, both picked by mouse.
    d.keys(posting, "Return");
    d.settle();  // the account loaded
    entry(d, posting, "P", "150,00");
    pick(d, posting, kKontoKX, kKontoKY, 2, 0, kKontaRow);  // "15-100001  DZ" two under "Brak"
    pick(d, posting, kVatX, kVatY, 0, 6, kVatRow);          // "23%" six above "n.p."
    shot(d, "1-vat-charge");
    d.click(posting, kZaksiegujX, kZaksiegujY);
    ASSERT_TRUE(waitRows(folder, "select count(*) from OB_KSIEG", "2")) << d.titles(pid);
    d.settle();

    // Two payments in cash of instalment 1 on the VAT sub-account, with 23 %: each written
    // at once, numbered, its receipt printed.
    long long left = 15000;
    for (const long long paid : {5000LL, 6000LL}) {
        const std::string amount = std::to_string(paid / 100) + ",00";
        d.keys(posting, "Return");
        d.settle();  // the account loaded
        entry(d, posting, "W", amount);
        // The instalment typed suggests its whole due as the amount: the amount is typed again.
        d.click(posting, kRataX, kRataY);
        d.xdotool("key --delay 100 ctrl+a 1 Tab");
        pick(d, posting, kKontoKX, kKontoKY, 2, 0, kKontaRow);
        d.click(posting, kKwotaX, kKwotaY);
        d.xdotool("key ctrl+a");
        d.xdotool("type --delay 30 '" + amount + "'");
        d.xdotool("key Tab");
        pick(d, posting, kVatX, kVatY, 0, 6, kVatRow);
        d.click(posting, kZaksiegujX, kZaksiegujY);
        const std::string number = d.window(pid, "^Informacja", true);
        ASSERT_FALSE(number.empty()) << "the payment's number was not shown; windows:\n" << d.titles(pid);
        d.keys(number, "Return");
        const std::string receipt = d.window(pid, "^Pokwitowania do wydruku", true);
        ASSERT_FALSE(receipt.empty()) << "no receipt window; windows:\n" << d.titles(pid);
        d.click(receipt, -50, -20);  // "Drukuj"
        ASSERT_TRUE(gone(d, pid, "^Pokwitowania do wydruku")) << d.titles(pid);
        // What is left of the charge, to the grosz.
        left -= paid;
        EXPECT_TRUE(waitRows(folder,
                             "select cast(sum(case TYP when 'P' then KWOTA else -KWOTA end) * 100 as integer) "
                             "from OB_KSIEG where ID_ZOBOW = 15 and RATA = 1",
                             std::to_string(left)))
            << queryRows(folder, "select ID_KSG, TYP, KWOTA, ID_ZOBOW from OB_KSIEG");
    }

    // A payment of 20,00 with neither instalment nor sub-account: the settlement window lists
    // the two dues of instalment 1 (the same due date), pays the first, the VAT charge, and
    // leaves the other; "Księguj".
    d.keys(posting, "Return");
    d.settle();  // the account loaded
    entry(d, posting, "W", "20,00");
    d.click(posting, kZaksiegujX, kZaksiegujY);
    const std::string settle = d.window(pid, "^Rozksięgowanie kwoty wpłaty na raty należności", true);
    ASSERT_FALSE(settle.empty()) << "no settlement window; windows:\n" << d.titles(pid);
    d.click(settle, -169, -22);
    const std::string numbered = d.window(pid, "^Księgowanie listy należności", true);
    ASSERT_FALSE(numbered.empty()) << "the payment's number was not shown; windows:\n" << d.titles(pid);
    d.keys(numbered, "Return");
    const std::string receipt = d.window(pid, "^Pokwitowania do wydruku", true);
    ASSERT_FALSE(receipt.empty()) << "no receipt window; windows:\n" << d.titles(pid);
    d.click(receipt, -50, -20);
    ASSERT_TRUE(gone(d, pid, "^Pokwitowania do wydruku")) << d.titles(pid);
    left -= 2000;
    EXPECT_TRUE(waitRows(folder,
                         "select cast(sum(case TYP when 'P' then KWOTA else -KWOTA end) * 100 as integer) "
                         "from OB_KSIEG where ID_ZOBOW = 15 and RATA = 1",
                         std::to_string(left)))
        << queryRows(folder, "select ID_KSG, TYP, KWOTA, ID_ZOBOW from OB_KSIEG");

    // F4 on the account: the arrears list, without an error box.
    d.keys(posting, "Return");
    d.settle();  // the account loaded
    d.keys(posting, "F4");
    d.settle();
    shot(d, "2-arrears");
    EXPECT_EQ(d.titles(pid).find("Błąd"), std::string::npos) << d.titles(pid);

    // Each posting on its sub-account with that sub-account's liability; the VAT of each
    // amount at 23 %, the payments numbered, the settled one against the VAT charge.
    const std::string dzis = today();
    auto row = [&](int id, char typ, long long grosze, int zob, int kk, const std::string& vatRow, int nr,
                   int kontr = 0) {
        return std::to_string(id) + "|" + typ + "|1|" + zl(grosze) + "|" + std::to_string(kontr) + "|" +
               std::to_string(zob) + "|" +
               std::to_string(zob) + "|" + std::to_string(kk) + "|" + vatRow + "|" + std::to_string(nr) + "|" +
               (typ == 'W' ? "G" : "null") + "|" + dzis + "|" + dzis;
    };
    EXPECT_EQ(queryRows(folder, "select ID_KSG, TYP, RATA, cast(KWOTA as varchar(20)), coalesce(KONTRKSG, 0), "
                                "ID_ZOBOW, ID_ZOBOW_W, ID_KONTA_K, STAWKA_VAT, PROC_VAT, "
                                "cast(KWOTA_VAT as varchar(20)), coalesce(NUMER_WPL, 0), coalesce(FORMA, 'null'), "
                                "DATA_KSG, DATA_WYK from OB_KSIEG order by ID_KSG"),
              row(1, 'P', 1450, 12, 100000, "N|0|0.00", 0) + ";" +
                  row(2, 'P', 15000, 15, 100001, "D|23|" + zl(vat(15000, 23)), 0) + ";" +
                  row(3, 'W', 5000, 15, 100001, "D|23|" + zl(vat(5000, 23)), 1) + ";" +
                  row(4, 'W', 6000, 15, 100001, "D|23|" + zl(vat(6000, 23)), 2) + ";" +
                  row(5, 'W', 2000, 15, 100001, "D|23|" + zl(vat(2000, 23)), 3, 2));
}
