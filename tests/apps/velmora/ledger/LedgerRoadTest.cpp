// The liabilities ledger in the real full edition on a virtual X display: the program
// makes a new database and its first administrator logs in; from the ledger menu a rate
// table, a liability on it and an account with its owner (a person of the entity register)
// and sub-account are entered in their windows; a charge of 14,50 is posted in the posting
// window opened with F6, a payment of 14,50 booked, numbered, settled onto the charge and
// its receipt printed; F4 lists the account's arrears and "Karta konta" previews its card,
// neither with an error box; a charge overdue for 30 days and a payment chosen after it,
// dated today, settled into principal and interest; the database then holds exactly those
// rows, the interest worked out here from the rate, the days and the amount. SIGTERM with the
// posting window open ends the program with 0 within 10 seconds.
#include "../ProgramOnDisplay.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

using namespace velmora_display;

namespace {

const char* const kPostingTitle = "^Księgowanie$";

// The installation's database, in one transaction committed at the end.
struct Db {
    explicit Db(const fs::path& file)
    {
        sql::ConnectParams p;
        p.database = file.string();
        p.user = "SYSDBA";
        p.charset = "WIN1250";
        db.attach(p);
        tx = std::make_unique<sql::Transaction>(db);
        tx->start();
    }
    ~Db()
    {
        tx->commit();
        db.detach();
    }
    void exec(const std::string& s)
    {
        sql::Statement st(db, *tx);
        st.prepare(s);
        st.execute();
    }
    // The rows of a query, each its columns joined by '|' ("null" for NULL).
    std::vector<std::string> rows(const std::string& s)
    {
        sql::Statement st(db, *tx);
        st.prepare(s);
        st.open();
        std::vector<std::string> out;
        while (st.fetch()) {
            std::string row;
            for (std::size_t i = 0; i < st.columnCount(); ++i)
                row += (i ? "|" : "") + (st.value(i).isNull() ? std::string("null") : st.value(i).toString());
            out.push_back(row);
        }
        st.close();
        return out;
    }
    sql::Database db;
    std::unique_ptr<sql::Transaction> tx;
};

struct LedgerRoad : ::testing::Test {
    static void SetUpTestSuite()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_ksiegowosc";
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
    }
    // Beside the running program, in the database it made: a person of the entity register.
    static void preparePerson()
    {
        Db db(folder / "velmora.fdb");
        for (const char* s : {
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NAZWA_UP) values "
                 "(1, 'F', 'T', 'Kowalski Jan', 'KOWALSKI JAN')",
                 "insert into NM_FIZ (ID_OSOBY, NAZWISKO, NAZWISKO_UP, IMIE, IMIE_UP) values "
                 "(1, 'Kowalski', 'KOWALSKI', 'Jan', 'JAN')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, TYP_ADRESU, MIASTO, MIASTO_UP, ULICA, DOM, KOD, POCZTA) "
                 "values (1, 1, 'M', 'Ełk', 'EŁK', 'Wojska Polskiego', '7', '19-300', 'Ełk')",
             })
            db.exec(s);
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static inline fs::path folder;
};

// The posting window opened from the main window (F6, "Księgowość" > "Księgowanie"), in
// account-number entry.
std::string openPosting(Driver& d, pid_t pid)
{
    // F6 again only when the first has been handled without opening it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        d.keys(d.window(pid, kMainTitle, false), "F6");
        d.settle();
        const std::string w = d.window(pid, kPostingTitle, true, 10);
        if (!w.empty())
            return w;
    }
    return {};
}

// A share of 1/1 typed into the numerator and denominator fields at `y`.
void share(Driver& d, const std::string& window, int numeratorX, int denominatorX, int y)
{
    d.click(window, numeratorX, y);
    d.xdotool("type 1");
    d.click(window, denominatorX, y);
    d.xdotool("type 1");
}

// Places in the posting window's entry row, from its top left corner.
constexpr int kDataKsgX = 191, kDataKsgY = 350;  // "Data księgowania"; Tab leads on to "Typ"
constexpr int kRataX = 165, kRataY = 419;        // "Rata"
constexpr int kZaksiegujX = 681, kZaksiegujY = 547;

// Account 1 loaded from number entry (typed first when `number`), then a posting of the
// type whose initial is given ("P" a charge of instalment 1, "W" a payment in cash) of 14,50,
// and "Zaksięguj".
void post(Driver& d, const std::string& posting, bool number, const std::string& type,
          const std::string& amount = "14,50", const std::string& instalment = "1", const std::string& due = "")
{
    if (number)
        d.type(posting, "1");
    d.keys(posting, "Return");
    d.settle();  // the account loaded
    d.click(posting, kDataKsgX, kDataKsgY);
    d.xdotool("key --delay 150 Tab " + type);
    // Choosing a type clears the amount: it is typed after.
    d.xdotool("key --delay 100 Tab ctrl+a");
    d.xdotool("type --delay 30 '" + amount + "'");
    if (type == "W") {
        d.xdotool("key --delay 150 Tab G");  // "Forma": "Gotówka"
    } else {
        d.click(posting, kRataX, kRataY);
        d.xdotool("key --delay 100 ctrl+a " + instalment + " Tab");
        if (!due.empty()) {  // "Data wykonania", next after "Rata"
            d.xdotool("key ctrl+a");
            d.xdotool("type --delay 30 '" + due + "'");
            d.xdotool("key Tab");
        }
    }
    d.click(posting, kZaksiegujX, kZaksiegujY);
}

std::tm now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm;
}

}  // namespace

TEST_F(LedgerRoad, AChargeAndItsPaymentArePostedSettledAndTheReceiptPrinted)
{
    Driver d(folder);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    const std::string program = d.install(VELMORA_PROGRAM);
    // The receipts' dot-matrix printer writes into a print file (port 0).
    const fs::path printFile = folder / "kwit.prn";
    std::ofstream(folder / "program" / "PrinterVK.INI")
        << "[Main]\r\nLptPortNo=0\r\nOutputFile=" << printFile.string() << "\r\n";
    // A new database made by the program at its first start, its first administrator
    // logged in with the rights and the ledger's register row that start gives.
    d.makeDatabaseAtStart();
    const pid_t pid = d.start(program);
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    preparePerson();
    // "Księgowość" > "Tabele stóp procentowych": table 1 ("+", its code and name, "✓") with
    // 12,5 % a year from 2020-01-01 ("+", date, percent, "✓"), "Zapisz".
    d.keys(d.window(pid, kMainTitle, false), "alt+g p");
    const std::string rates = d.window(pid, "^Zakładanie i edycja słowników stóp", true);
    ASSERT_FALSE(rates.empty()) << "no rate tables; windows:\n" << d.titles(pid);
    d.settle();
    d.click(rates, 29, 40);
    d.click(rates, 249, 267);   // "Kod"
    d.xdotool("key ctrl+a 1 Tab");
    d.xdotool("type --delay 20 'Odsetki podatkowe'");
    d.click(rates, 152, 40);
    d.click(rates, 367, 40);
    d.click(rates, 497, 341);   // "Data"
    d.xdotool("key ctrl+a");
    d.xdotool("type --delay 20 2020-01-01");
    d.xdotool("key Tab ctrl+a");
    d.xdotool("type --delay 20 12,5");
    d.click(rates, 490, 40);
    d.click(rates, -150, -21);   // "Zapisz"
    ASSERT_TRUE(gone(d, pid, "^Zakładanie i edycja słowników stóp")) << "the rate table was not saved; windows:\n"
                                                                      << d.titles(pid);
    // "Księgowość" > "Słownik zobowiązań": "Dodaj" liability 12 on rate table 1, "Zapisz".
    d.keys(d.window(pid, kMainTitle, false), "alt+g z");
    const std::string liabilities = d.window(pid, "^Słownik zobowiązań", true);
    ASSERT_FALSE(liabilities.empty()) << "no liabilities dictionary; windows:\n" << d.titles(pid);
    d.settle();
    d.click(liabilities, -54, -21);   // "Dodaj"
    d.click(liabilities, 295, 242);   // "Identyfikator"
    d.xdotool("key ctrl+a");
    d.xdotool("type --delay 20 12");
    d.xdotool("key Tab");
    d.xdotool("type --delay 20 PR");
    d.xdotool("key Tab");
    // Typed texts keep to the letters of the display's keyboard map: xdotool's stand-ins for
    // the others are not reliable.
    d.xdotool("type --delay 20 'Podatek rolny'");
    d.xdotool("key --delay 150 Tab O Tab ctrl+a 2 Tab ctrl+a 0 Tab");   // the table by its name, rounding, least
    d.click(liabilities, -250, -21);   // "Zapisz"
    ASSERT_TRUE(gone(d, pid, "^Słownik zobowiązań")) << "the liability was not saved; windows:\n" << d.titles(pid);
    // "Konta wymiarowe" > "Zakładanie konta wymiarowego": account 1, its main owner picked
    // from the entity register, its sub-account of liability 12, "Zapisz".
    d.keys(d.window(pid, kMainTitle, false), "alt+g w z");
    const std::string editor = d.window(pid, "^Zakładanie konta wymiarowego", true);
    ASSERT_FALSE(editor.empty()) << "no account editor; windows:\n" << d.titles(pid);
    d.settle();
    d.type(editor, "1");   // the account's number, in focus
    d.click(editor, 380, 104);   // "Cecha specjalna"
    d.xdotool("type --delay 20 'Dz. 12/3'");
    d.click(editor, 128, 18);   // "Właściciele"
    d.click(editor, 51, 50);    // "Dodaj"
    const std::string owner = d.window(pid, "^Edycja właściciela", true);
    ASSERT_FALSE(owner.empty()) << "no owner dialog; windows:\n" << d.titles(pid);
    d.click(owner, 425, 40);   // "..."
    const std::string register_ = d.window(pid, "^Wybór podmiotu", true);
    ASSERT_FALSE(register_.empty()) << "no entity register; windows:\n" << d.titles(pid);
    d.type(register_, "Kowalski");
    d.click(register_, -55, 37);   // "Wyszukaj"
    d.settle();  // the persons found listed
    d.click(register_, 126, 219);   // the person found
    d.click(register_, -133, -20);  // "Wybierz"
    share(d, owner, 110, 232, 182);
    d.click(owner, -152, -22);   // "Zapisz"
    ASSERT_TRUE(gone(d, pid, "^Edycja właściciela")) << d.titles(pid);
    d.click(editor, 220, 18);   // "Konta Księgowe"
    d.click(editor, 51, 50);    // "Dodaj"
    const std::string sub = d.window(pid, "^Tworzenie konta księgowego", true);
    ASSERT_FALSE(sub.empty()) << "no sub-account dialog; windows:\n" << d.titles(pid);
    d.click(sub, 302, 76);   // "Zobowiązanie": the only one
    d.xdotool("key Return");
    share(d, sub, 206, 364, 104);
    d.click(sub, -151, -22);   // "Zapisz"
    ASSERT_TRUE(gone(d, pid, "^Tworzenie konta księgowego")) << d.titles(pid);
    d.click(editor, -152, -22);   // "Zapisz"
    ASSERT_TRUE(gone(d, pid, "^Zakładanie konta wymiarowego")) << "the account was not saved; windows:\n"
                                                                << d.titles(pid);
    const std::string posting = openPosting(d, pid);
    ASSERT_FALSE(posting.empty()) << "the posting window did not open; windows:\n" << d.titles(pid);

    // The charge: posted (read beside the program), and the window is back in number entry
    // without a settlement.
    post(d, posting, true, "P");
    bool charged = false;
    for (int i = 0; i < 50 && !charged; ++i) {
        std::this_thread::sleep_for(200ms);
        Db db(folder / "velmora.fdb");
        charged = db.rows("select count(*) from OB_KSIEG where TYP = 'P'") == std::vector<std::string>{"1"};
    }
    ASSERT_TRUE(charged) << "the charge was not posted; windows:\n" << d.titles(pid);
    d.settle();
    ASSERT_EQ(d.titles(pid).find("Rozksięgowanie"), std::string::npos) << d.titles(pid);

    // The payment: settled onto the charge's instalment in the settlement window ("Księguj"),
    // its number shown, its receipt printed from the receipt window ("Drukuj").
    post(d, posting, false, "W");
    const std::string settle = d.window(pid, "^Rozksięgowanie kwoty wpłaty na raty należności", true);
    ASSERT_FALSE(settle.empty()) << "no settlement window; windows:\n" << d.titles(pid);
    d.click(settle, -169, -22);
    const std::string numbered = d.window(pid, "^Księgowanie listy należności", true);
    ASSERT_FALSE(numbered.empty()) << "the payment's number was not shown; windows:\n" << d.titles(pid);
    d.keys(numbered, "Return");
    const std::string receipt = d.window(pid, "^Pokwitowania do wydruku", true);
    ASSERT_FALSE(receipt.empty()) << "no receipt window; windows:\n" << d.titles(pid);
    d.click(receipt, -50, -20);
    bool printed = false;
    for (int i = 0; i < 100 && !printed; ++i) {
        std::this_thread::sleep_for(100ms);
        printed = fs::exists(printFile) && fs::file_size(printFile) > 0;
    }
    EXPECT_TRUE(printed) << "no receipt printed; windows:\n" << d.titles(pid);

    // F4 on the account (its number kept in the entry): the arrears list, without an error
    // box; "Zamknij".
    d.keys(posting, "Return");
    d.settle();
    d.keys(posting, "F4");
    d.settle();
    EXPECT_EQ(d.titles(pid).find("Błąd"), std::string::npos) << d.titles(pid);
    d.click(posting, -151, -21);
    ASSERT_TRUE(gone(d, pid, kPostingTitle)) << d.titles(pid);
    // "Konta wymiarowe" > "Karta konta": account 1 (its number kept) gives its card's preview.
    d.keys(d.window(pid, kMainTitle, false), "alt+g w r");
    const std::string card = d.window(pid, kPostingTitle, true);
    ASSERT_FALSE(card.empty()) << "no account entry for the card; windows:\n" << d.titles(pid);
    d.keys(card, "Return");
    const std::string preview = d.window(pid, "^Podgląd wydruku Karta konta", true);
    ASSERT_FALSE(preview.empty()) << "no card; windows:\n" << d.titles(pid);
    EXPECT_EQ(d.titles(pid).find("Błąd"), std::string::npos) << d.titles(pid);
    d.click(preview, 454, 40);  // "Koniec"
    ASSERT_TRUE(gone(d, pid, "^Podgląd wydruku")) << d.titles(pid);
    ASSERT_TRUE(gone(d, pid, kPostingTitle)) << d.titles(pid);
    const std::string again = openPosting(d, pid);
    ASSERT_FALSE(again.empty()) << "the posting window did not open again; windows:\n" << d.titles(pid);

    // An overdue charge of 100,00 (instalment 2, due 30 days ago), then a payment of 100,00 in
    // cash chosen after it: dated today, it is settled into principal and the interest of 30 days.
    const std::time_t t0 = std::time(nullptr);
    std::tm dueTm{};
    ::localtime_r(&t0, &dueTm);
    dueTm.tm_mday -= 30;
    dueTm.tm_hour = 12;
    std::mktime(&dueTm);
    char dueText[16];
    std::strftime(dueText, sizeof dueText, "%Y-%m-%d", &dueTm);
    post(d, again, false, "P", "100,00", "2", dueText);
    bool overdue = false;
    for (int i = 0; i < 50 && !overdue; ++i) {
        std::this_thread::sleep_for(200ms);
        Db db(folder / "velmora.fdb");
        overdue = db.rows("select count(*) from OB_KSIEG where TYP = 'P'") == std::vector<std::string>{"2"};
    }
    ASSERT_TRUE(overdue) << "the overdue charge was not posted; windows:\n" << d.titles(pid);
    d.settle();
    post(d, again, false, "W", "100,00");
    const std::string settle2 = d.window(pid, "^Rozksięgowanie kwoty wpłaty na raty należności", true);
    ASSERT_FALSE(settle2.empty()) << "no settlement window; windows:\n" << d.titles(pid);
    d.click(settle2, -169, -22);
    const std::string numbered2 = d.window(pid, "^Księgowanie listy należności", true);
    ASSERT_FALSE(numbered2.empty()) << "the payment's number was not shown; windows:\n" << d.titles(pid);
    d.keys(numbered2, "Return");
    const std::string receipt2 = d.window(pid, "^Pokwitowania do wydruku", true);
    ASSERT_FALSE(receipt2.empty()) << "no receipt window; windows:\n" << d.titles(pid);
    d.click(receipt2, -50, -20);
    printed = false;
    for (int i = 0; i < 100 && !printed; ++i) {
        std::this_thread::sleep_for(100ms);
        std::ifstream f(printFile, std::ios::binary);
        const std::string all(std::istreambuf_iterator<char>(f), {});
        printed = all.find("/00002") != std::string::npos;
    }
    EXPECT_TRUE(printed) << "the second receipt was not printed; windows:\n" << d.titles(pid);

    // SIGTERM with the posting window open.
    ASSERT_FALSE(d.window(pid, kPostingTitle, false).empty()) << d.titles(pid);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(d.ended(pid, 10s), 0);

    // The charge and the payment settled onto it (its counter-posting), payment 1 of the
    // year, in cash, both of today; the amounts as the database keeps them.
    const long long grosze = 1450;
    const std::string kwota =
        std::to_string(grosze / 100) + "." + std::to_string(grosze % 100 / 10) + std::to_string(grosze % 10);
    const std::tm t = now();
    char dzis[16];
    std::strftime(dzis, sizeof dzis, "%Y-%m-%d", &t);
    const std::string rok = std::to_string(t.tm_year + 1900);
    // The interest of the payment of 100,00 on the charge due 30 days before: from the day
    // after the due date to today, 12,5 % a year over each year's days, the payment covering
    // principal and interest: i = A·r·F / (1 + r·F), F = d1/Y1 + d2/Y2, to the grosz.
    auto rokDni = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 366LL : 365LL; };
    const long long yDue = dueTm.tm_year + 1900, yNow = t.tm_year + 1900;
    const long long d2 = yDue == yNow ? 30 : t.tm_yday + 1, d1 = 30 - d2;
    const long long y1 = rokDni(int(yDue)), y2 = rokDni(int(yNow));
    const long long fl = d1 * y2 + d2 * y1;  // F = fl / (y1·y2)
    const long long licz = 10000LL * 125 * fl, mian = 1000 * y1 * y2 + 125 * fl;
    const long long odsetki = (2 * licz + mian) / (2 * mian);
    auto zl = [](long long g) {
        return std::to_string(g / 100) + "." + std::to_string(g % 100 / 10) + std::to_string(g % 10);
    };
    Db db(folder / "velmora.fdb");
    EXPECT_EQ(db.rows("select ID_KSG, TYP, RATA, cast(KWOTA as varchar(20)), coalesce(NUMER_WPL, 0), KONTRKSG, "
                      "FORMA, ROK, DATA_KSG, DATA_WYK, STATUS, BIEZACE, ID_ZOBOW, ID_ZOBOW_W, ID_KONTA_K, "
                      "ID_KONTA_W, ID_SYSTEMU from OB_KSIEG order by ID_KSG"),
              (std::vector<std::string>{
                  "1|P|1|" + kwota + "|0|null|null|" + rok + "|" + dzis + "|" + dzis + "|N|T|12|12|100000|1|8",
                  "2|W|1|" + kwota + "|1|1|G|" + rok + "|" + dzis + "|" + dzis + "|N|T|12|12|100000|1|8",
                  "3|P|2|100.00|0|null|null|" + rok + "|" + dzis + "|" + dueText + "|N|T|12|12|100000|1|8",
                  "4|W|2|" + zl(10000 - odsetki) + "|2|3|G|" + rok + "|" + dzis + "|" + dzis + "|N|T|12|12|100000|1|8",
                  "5|D|2|" + zl(odsetki) + "|2|0|G|" + rok + "|" + dzis + "|" + dzis + "|N|T|12|12|100000|1|8"}));
    EXPECT_EQ(db.rows("select S.KOD, S.NAZWA, S.SKALA, P.DATA, cast(P.PROCENT as varchar(20)), P.SKALA from "
                      "VK_SLW_ODSETEK S join VK_STOPY_PROC P on P.KOD = S.KOD"),
              (std::vector<std::string>{"1|Odsetki podatkowe|R|2020-01-01|12.5000|R"}));
    EXPECT_EQ(db.rows("select ID_KONTA_W, STATUS, UWAGI from VK_KONTA_W where ID_SYSTEMU = 8"),
              (std::vector<std::string>{"1|A|Dz. 12/3"}));
    EXPECT_EQ(db.rows("select ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS, UDZIAL_L, UDZIAL_M from OB_WL2KW"),
              (std::vector<std::string>{"1|1|1|G|1|1"}));
    EXPECT_EQ(db.rows("select W.ID_KONTA_W, W.ID_ZOBOW, W.ID_KONTA_K, W.UDZ_L, W.UDZ_M, K.STATUS from OB_KONTA_W W "
                      "join OB_KONTA_K K on K.ID_ZOBOW = W.ID_ZOBOW and K.ID_KONTA_K = W.ID_KONTA_K"),
              (std::vector<std::string>{"1|12|100000|1|1|A"}));
    EXPECT_EQ(db.rows("select ID_ZOBOW, NAZWA, PELNANAZWA, ODSETKI, ZAOKR, cast(ODSETKI_OD as varchar(20)), VAT "
                      "from VK_ZOBOW"),
              (std::vector<std::string>{"12|PR|Podatek rolny|1|2|0.00|N"}));
    // Settled: what was charged is paid, to the grosz.
    EXPECT_EQ(db.rows("select cast(sum(case TYP when 'P' then KWOTA else -KWOTA end) * 100 as integer) "
                      "from OB_KSIEG"),
              (std::vector<std::string>{"0"}));

    // The receipt: numbered by the payment, with the payer, the liability's instalment and
    // the sum.
    std::ifstream in(printFile, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    for (const std::string& part : {rok + "/00001", std::string("KOWALSKI JAN"), std::string("RATA NR: 1"),
                                    std::string("14,50")})
        EXPECT_NE(text.find(part), std::string::npos) << part << " not on the receipt:\n" << text;
}
