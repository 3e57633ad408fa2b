// The ledger's printouts in the real full edition on a virtual X display, on a new database
// with an account whose charge of 100,00 has been overdue for 292 days: the text printer is
// set to a print file in "Konfiguracja" > "Ustawienia drukarki tekstowej"; a payment of
// 100,00 today is settled with its interest, the decision printed ("Tak" to "Czy wydrukować
// Postanowienie o rozksiegowaniu?") and the receipt printed; an enforcement title is issued
// from the account's title list, printed from the text editor and stored. The print file
// then holds the three documents with the figures of the database's rows.
#include "LedgerRoad.h"
#include "core/CodePage.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

using namespace velmora_display;

namespace {

int thisYear() { return std::stoi(today().substr(0, 4)); }

// The date `days` days before today.
std::string daysAgo(int days)
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    tm.tm_mday -= days;
    tm.tm_hour = 12;
    t = std::mktime(&tm);
    ::localtime_r(&t, &tm);
    char s[16];
    std::strftime(s, sizeof s, "%Y-%m-%d", &tm);
    return s;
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

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until the file has grown beyond `size` (at most 30 seconds) and the program has
// settled, its document written.
bool grew(Driver& d, const fs::path& file, std::uintmax_t size)
{
    for (int i = 0; i < 300; ++i) {
        if (fs::exists(file) && fs::file_size(file) > size)
            return d.settle();
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Places in the text printer's setup, from its top left corner.
constexpr int kPortX = 365, kPortY = 146;
constexpr int kFileX = 365, kFileY = 175;

// Places in the posting window's entry row, from its top left corner.
constexpr int kDataKsgX = 191, kDataKsgY = 350;  // "Data księgowania"; Tab leads on to "Typ"
constexpr int kZaksiegujX = 681, kZaksiegujY = 547;
constexpr int kTytulyX = 588, kTytulyY = 358;      // "Tytuły wykonawcze" of F5's pane
constexpr int kOperacjeX = 1099, kOperacjeY = 827;  // its "Operacje"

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
    // the liability, account 1 with its sub-account and a charge of 100,00 due 292 days ago.
    static void prepareAccount()
    {
        const std::string rok = std::to_string(thisYear()), due = daysAgo(292);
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
    d.click(d.window(pid, kMainTitle, false), 40, 8);   // "Konfiguracja"
    d.settle();  // the menu open
    d.xdotool("key --delay 150 Down Down Down Down Return");
    const std::string setup = d.window(pid, "^Ustawienia drukarki tekstowej$", true);
    ASSERT_FALSE(setup.empty()) << "no text printer setup; windows:\n" << d.titles(pid);
    d.settle();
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

    // The payment of 100,00 today, in cash, onto the overdue charge.
    const std::string posting = openAccount(d, pid);
    ASSERT_FALSE(posting.empty()) << "the posting window did not open; windows:\n" << d.titles(pid);
    d.click(posting, kDataKsgX, kDataKsgY);
    d.xdotool("key --delay 150 Tab W");
    d.xdotool("key --delay 100 Tab ctrl+a");
    d.xdotool("type --delay 30 '100,00'");
    d.xdotool("key --delay 150 Tab G");
    d.click(posting, kZaksiegujX, kZaksiegujY);
    const std::string settle = d.window(pid, "^Rozksięgowanie kwoty wpłaty na raty należności", true);
    ASSERT_FALSE(settle.empty()) << "no settlement window; windows:\n" << d.titles(pid);
    d.settle();
    d.click(settle, -169, -22);   // "Księguj"
    // The settlement's dialogs as the program shows them: the payment's number, "Tak" to the
    // decision, "Drukuj" in the receipt window; each document is appended to the print file.
    bool numbered = false, decided = false, receipted = false;
    for (int i = 0; i < 120 && !(numbered && decided && receipted); ++i) {
        d.settle();
        std::this_thread::sleep_for(100ms);
        if (const std::string q = d.window(pid, "^POTWIERDZENIE", false); !q.empty() && !decided) {
            const std::uintmax_t size = fs::exists(printFile) ? fs::file_size(printFile) : 0;
            d.click(q, 123, 93);   // "Tak"
            decided = grew(d, printFile, size);
            ASSERT_TRUE(decided) << "the decision was not printed; windows:\n" << d.titles(pid);
        } else if (const std::string n = d.window(pid, "^Księgowanie listy należności", false); !n.empty()) {
            d.keys(n, "Return");
            numbered = true;
        } else if (const std::string r = d.window(pid, "^Pokwitowania do wydruku", false); !r.empty() && !receipted) {
            const std::uintmax_t size = fs::exists(printFile) ? fs::file_size(printFile) : 0;
            d.click(r, -50, -20);   // "Drukuj"
            receipted = grew(d, printFile, size);
            ASSERT_TRUE(receipted) << "the receipt was not printed; windows:\n" << d.titles(pid);
        }
    }
    ASSERT_TRUE(numbered && decided && receipted) << numbered << decided << receipted << "; windows:\n"
                                                  << d.titles(pid);

    // The titles of the account: F5, "Tytuły wykonawcze", "Operacje" > "Wystawienie nowego
    // tytułu wykonawczego". Number entry keeps the account's number.
    d.keys(posting, "Return");
    d.settle();  // the account loaded
    d.keys(posting, "F5");
    d.settle();
    d.click(posting, kTytulyX, kTytulyY);
    d.settle();
    d.click(posting, kOperacjeX, kOperacjeY);
    d.settle();  // the menu open
    d.xdotool("key --delay 150 Down Return");
    const std::string title = d.window(pid, "Tytuł Wykonawczy", true);
    ASSERT_FALSE(title.empty()) << "no title dialog; windows:\n" << d.titles(pid);
    d.settle();
    d.click(title, 58, -22);   // "Drukuj"
    const std::string editor = d.window(pid, "^Edycja dokumentu", true);
    ASSERT_FALSE(editor.empty()) << "the title was not opened in the text editor; windows:\n" << d.titles(pid);
    d.settle();
    const std::uintmax_t beforeTitle = fs::file_size(printFile);
    d.keys(editor, "ctrl+p");
    EXPECT_TRUE(grew(d, printFile, beforeTitle)) << "the title was not printed; windows:\n" << d.titles(pid);
    d.click(editor, 822, 31);   // "Zakończ"
    d.settle();
    ASSERT_TRUE(gone(d, pid, "^Edycja dokumentu")) << d.titles(pid);
    d.click(title, -59, -22);   // "Zapisz"
    const std::string confirm = d.window(pid, "^ZATWIERDZANIE TYTUŁU", true);
    ASSERT_FALSE(confirm.empty()) << "the title was not offered for storing; windows:\n" << d.titles(pid);
    d.settle();
    d.click(confirm, 123, 93);   // "Tak" to "Czy zatwierdzić wystawiony tytuł?"
    ASSERT_TRUE(gone(d, pid, "Tytuł Wykonawczy")) << d.titles(pid);
    d.settle();  // the title stored
    ::kill(pid, SIGTERM);
    EXPECT_EQ(d.ended(pid, 10s), 0);

    // Independently of the program: the charge of 10000 gr has been due for 292 days at
    // 12,5 % a year, so its interest is a tenth of it and 10000 gr pay 9091 gr of it and
    // 909 gr of interest; the 909 gr left bear 91 gr by today.
    const long long principal = 9091, interest = 10000 - principal, left = 10000 - principal, leftInterest = 91;
    const std::string rok = std::to_string(thisYear());
    const std::string paid = queryRows(folder, "select TYP, RATA, cast(KWOTA * 100 as integer), NUMER_WPL, "
                                               "KONTRKSG, FORMA from OB_KSIEG where ID_KSG <> 901 order by TYP desc");
    EXPECT_EQ(paid, "W|1|" + std::to_string(principal) + "|1|901|G;D|1|" + std::to_string(interest) + "|1|0|G");
    const std::string signature = queryRows(folder, "select SYGNATURA from OB_TYTWYK");
    EXPECT_EQ(queryRows(folder, "select ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, DATA_WYST, STATUS from OB_TYTWYK"),
              "8|1|1|" + rok + "|" + today() + "|D");
    EXPECT_EQ(queryRows(folder, "select ID_KSG, cast(KWOTA * 100 as integer), cast(ODSETKI * 100 as integer) "
                                "from OB_TYT2KSIEG"),
              "901|" + std::to_string(left) + "|" + std::to_string(leftInterest));

    // The print file: the receipt, the decision and the title, in this order, in Windows-1250.
    const std::string text = core::fromCp1250(readFile(printFile));
    const std::size_t receipt = text.find("POKWITOWANIE WPŁATY NR " + rok + "/00001"),
                      decision = text.find("Nr: 8/1/00001/" + rok), enforcement = text.find("TYTUŁ WYKONAWCZY nr 00001/" + rok);
    ASSERT_NE(receipt, std::string::npos) << text;
    ASSERT_NE(decision, std::string::npos) << text;
    ASSERT_NE(enforcement, std::string::npos) << text;
    EXPECT_LT(receipt, decision);
    EXPECT_LT(decision, enforcement);
    const std::string onReceipt = text.substr(receipt, decision - receipt),
                      onDecision = text.substr(decision, enforcement - decision), onTitle = text.substr(enforcement);
    for (const std::string& part : {std::string("KOWALSKI JAN"), std::string("Podatek rolny"), kwota(principal),
                                    kwota(interest), std::string("100,00 zł")})
        EXPECT_NE(onReceipt.find(part), std::string::npos) << part << " not on the receipt:\n" << onReceipt;
    for (const std::string& part :
         {std::string("POSTANOWIENIE"), std::string("na poczet zobowiązania: Podatek rolny"), "Raty: 1 - 1/" + rok,
          "na należność główną                       " + kwota(principal) + " zł.",
          "na odsetki za zwłokę                      " + kwota(interest) + " zł.",
          std::string("na koszty upomnienia                      0,00 zł."), std::string("razem                                     100,00 zł."),
          std::string("słownie: sto  zł"), std::string("Kowalski Jan, Wojska Polskiego 7, 19-300 Ełk")})
        EXPECT_NE(onDecision.find(part), std::string::npos) << part << " not in the decision:\n" << onDecision;
    for (const std::string& part :
         {"Sygnatura: " + signature, std::string("Kowalski Jan"), std::string("Należność: Podatek rolny"),
          "Kwota należności głównej:                    " + kwota(left),
          "Odsetki na dzień wystawienia tytułu:         " + kwota(leftInterest), std::string("12,50 %")})
        EXPECT_NE(onTitle.find(part), std::string::npos) << part << " not on the title:\n" << onTitle;
    EXPECT_EQ(text.find('@'), std::string::npos) << text;
}
