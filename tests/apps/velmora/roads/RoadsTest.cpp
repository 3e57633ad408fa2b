// Roads through several windows of the real programs on a virtual X display: reading a
// bank statement shows the readers' progress window in both editions (installed when the
// program starts), the reduced edition asks before saving a legal person whose NIP is
// already in the register, and the full edition registers a statement's fees once however
// often it is read, refuses a statement cut short, and stores an amount as typed. SIGTERM
// while a statement is read ends the program at once and queues nothing of it.
#include "../ProgramOnDisplay.h"
#include "PROGMAIN/Rights.h"

#include <cctype>
#include <fstream>
#include <iterator>

using namespace velmora_display;

namespace {

// What the program's own first start grants the administrator.
std::vector<std::pair<int, std::string>> firstStartRights()
{
    return {{512, std::string(rights::VMREJ)}, {512, std::string(rights::VMSLW)}, {512, std::string(rights::VMZST)},
            {512, std::string(rights::VMKOP)}, {9999, "$NMIF"}, {9999, "$NMAD"}, {9999, "$NMOS"}};
}

// An empty dBase III table of the cash-desk queue's fields.
void writeQueue(const fs::path& file)
{
    struct F {
        const char* name;
        char type;
        int len, dec;
    };
    const F fields[] = {{"DATA", 'D', 8, 0},      {"NAZWA", 'C', 80, 0},    {"ADRES", 'C', 80, 0},
                        {"KWOTA", 'N', 12, 2},    {"ODSETKI", 'N', 12, 2},  {"OPIS", 'C', 80, 0},
                        {"NUMERDOK", 'C', 20, 0}, {"ID_OPLATY", 'N', 6, 0}, {"OPERATOR", 'C', 10, 0},
                        {"NIP", 'C', 13, 0},      {"DOKUMENT", 'C', 80, 0}};
    std::string header(32, '\0');
    int record = 1;
    for (const F& f : fields)
        record += f.len;
    const int headerSize = 32 + 32 * int(std::size(fields)) + 1;
    header[0] = 3;
    header[1] = 126;
    header[2] = 1;
    header[3] = 1;
    header[8] = char(headerSize & 0xFF);
    header[9] = char(headerSize >> 8);
    header[10] = char(record & 0xFF);
    header[11] = char(record >> 8);
    for (const F& f : fields) {
        std::string d(32, '\0');
        d.replace(0, std::strlen(f.name), f.name);
        d[11] = f.type;
        d[16] = char(f.len);
        d[17] = char(f.dec);
        header += d;
    }
    std::ofstream(file, std::ios::binary) << header << '\r' << '\x1a';
}

// An installation whose settings file points at a cash-desk queue (an empty table) in its
// folder "kolejka", with the queue switched on; the queue's folder.
fs::path makeQueueInstallation(const fs::path& folder)
{
    makeInstallation(folder, firstStartRights());
    const fs::path queue = folder / "kolejka";
    fs::create_directories(queue);
    writeQueue(queue / "VM_KOL.DBF");
    fs::create_directories(folder / "program");
    std::ofstream(folder / "program" / "VELMORA.INI")
        << "[PLIKI]\r\nSciezkaBazyDanych=" << queue.string() << "/\r\nZapisDoKolejki=TAK\r\n";
    return queue;
}

// One installation for the suite: the database, the cash-desk queue (an empty table of its
// fields) that the settings file points at, and a statement.
struct Installation {
    static void make()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_drogi";
        const fs::path queue = makeQueueInstallation(folder);
        // One credit and many debits: the debits are read and passed over, so reading takes
        // a while and the queue gets one line.
        statement = (queue / "WYCIAG.STA").string();
        std::ofstream out(statement, std::ios::binary);
        out << ":20:1\r\n:25:/PL61109010140000071219812874\r\n:28C:1/1\r\n:60F:C240301PLN100000,00\r\n";
        out << ":61:2403010301C17,00NTRFNONREF//X0\r\n:86:^00PRZELEW^20OPLATA^32FIRMA^6300-001 WARSZAWA\r\n";
        for (int i = 1; i <= 30000; ++i)
            out << ":61:2403010301D1,00NTRF//B" << i << "\r\n:86:^00OBCIAZENIE^20DEBET " << i << "^32BANK\r\n";
        out << ":62F:C240301PLN70017,00\r\n-\r\n";
    }
    static inline fs::path folder;
    static inline std::string statement;
};

// From the queue's window: "Wyciąg", the statement picked in the file dialog and "Wczytaj";
// `reading` is the statement window.
void readFromQueue(Driver& d, pid_t pid, const std::string& torv, const std::string& statement, std::string& reading)
{
    d.click(torv, -58, -21);   // "Wyciąg"
    reading = d.window(pid, "^Wczytywanie wyciągów bankowych", true);
    ASSERT_FALSE(reading.empty()) << "the statement window did not open";
    d.click(reading, -66, 64);   // "Szukaj"
    // Qt's own caption of the file dialog, in Polish
    const std::string open = d.window(pid, "^Otwórz", true);
    ASSERT_FALSE(open.empty()) << "the file dialog did not open";
    // Typed once the dialog has its file name box focused, and Return once the text (and the
    // completion it shows) is in.
    d.settle();
    d.type(open, statement);
    d.settle();
    d.keys(open, "Return");
    ASSERT_TRUE(gone(d, pid, "^Otwórz"));
    // "Wczytaj", under "Szukaj". Clicked: on a display without a window manager the window
    // is at times active again without its focused control, and Tab starts from the first.
    d.settle();
    d.click(reading, -66, 141);
}

struct Roads : ::testing::Test {
    static void SetUpTestSuite() { Installation::make(); }
    static void TearDownTestSuite() { fs::remove_all(Installation::folder); }
    void readStatement(const std::string& edition);
};

// The cash-desk queue's window, its "Wyciąg", a statement picked in the file dialog and
// "Wczytaj": the progress window of the readers appears; SIGTERM then ends the program
// within 10 seconds without queuing the statement.
void Roads::readStatement(const std::string& edition)
{
    Driver d(Installation::folder);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    const std::string program = d.install(edition);
    const std::string statement = Installation::statement;

    const pid_t pid = d.start(program);
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    // "Rejestr opłaty" > "Pobieranie danych z TORV", the second with the queue switched on
    d.keys(d.window(pid, kMainTitle, false), "alt+k Right Down Return");
    const std::string torv = d.window(pid, "^Rejestrowanie opłat z systemu TORV", true);
    ASSERT_FALSE(torv.empty()) << "the queue's window did not open";
    const fs::path queue = Installation::folder / "kolejka" / "VM_KOL.DBF";
    const auto queued = fs::file_size(queue);
    std::string reading;
    ASSERT_NO_FATAL_FAILURE(readFromQueue(d, pid, torv, statement, reading));
    // Looked for until the reading has ended (its result or an error box shows): the
    // statement's 60 000 lines keep the window up far longer than one look takes.
    bool shown = false, ended = false;
    std::string windows;
    for (const auto end = std::chrono::steady_clock::now() + 60s;
         !shown && !ended && std::chrono::steady_clock::now() < end;) {
        windows = d.titles(pid);
        shown = windows.find("_Progress") != std::string::npos;
        ended = windows.find("Rezultat") != std::string::npos || windows.find("Błąd") != std::string::npos;
    }
    EXPECT_TRUE(shown) << (ended ? "the statement was read without a progress window" : "no progress window within 60 s")
                       << "; windows:\n" << windows;
    // SIGTERM in the middle of the reading: the program ends at once, and the statement
    // stays in its file with nothing of it queued.
    ::kill(pid, SIGTERM);
    EXPECT_EQ(d.ended(pid, 10s), 0);
    if (shown) {
        EXPECT_EQ(fs::file_size(queue), queued) << "the statement was queued after the signal";
    }
}

TEST_F(Roads, TheFullEditionShowsTheProgressOfAStatementBeingRead) { readStatement(VELMORA_PROGRAM); }
TEST_F(Roads, TheReducedEditionShowsTheProgressOfAStatementBeingRead) { readStatement(VELMORA_REDUCED_PROGRAM); }

// The register opened as the payers' list; two legal persons with the same NIP (typed
// differently) added from "Dodaj": the second is saved after the question is answered "Tak".
TEST_F(Roads, TheReducedEditionAsksBeforeSavingALegalPersonWithARepeatedNip)
{
    const fs::path folder = Installation::folder;
    Driver d(folder);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    const pid_t pid = d.start(d.install(VELMORA_REDUCED_PROGRAM));
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    // "Rejestr opłaty" > "Wykaz stałych płatników", the last but one
    d.keys(d.window(pid, kMainTitle, false), "alt+k Right Up Up Return");
    const std::string list = d.window(pid, "^Modyfikowanie zawartości Nomaris", true);
    ASSERT_FALSE(list.empty()) << "the register did not open";
    d.keys(list, "Return");   // the search: every person
    auto add = [&](const std::string& name, const std::string& shortName, const std::string& nip) {
        d.click(list, -305, -21);   // "Dodaj"
        d.keys(list, "Down Down Return");   // "Dodanie osoby prawnej"
        const std::string editor = d.window(pid, "^Edycja danych osoby prawnej", true);
        if (editor.empty())
            return editor;
        d.type(editor, name);
        d.keys(editor, "Tab");
        d.type(editor, shortName);
        d.keys(editor, "Tab Tab");
        d.type(editor, nip);
        d.keys(editor, "Tab Tab");
        d.type(editor, "Krakow");
        d.click(editor, -49, -26);   // "Zapisz"
        return editor;
    };
    ASSERT_FALSE(add("Firma Pierwsza", "Pierwsza", "1234563218").empty()) << "no editor";
    ASSERT_TRUE(gone(d, pid, "^Edycja danych osoby prawnej")) << "the first person was not saved";
    ASSERT_FALSE(add("Firma Druga", "Druga", "123-456-32-18").empty()) << "no editor";
    const std::string question = d.window(pid, "^Kontrola poprawności danych[^ ]*$", true);
    ASSERT_FALSE(question.empty()) << "no question about the repeated NIP; open: " << d.titles(pid);
    d.keys(question, "Left space");   // "Tak"
    EXPECT_TRUE(gone(d, pid, "^Edycja danych osoby prawnej")) << "the second person was not saved";
    ::kill(pid, SIGTERM);
    ASSERT_EQ(d.ended(pid, 20s), 0);

    EXPECT_EQ(queryRows(folder, "select count(*) from NM_MAIN where NIP in ('1234563218', '123-456-32-18')"), "2");
}


// Waits for a message box of the program, sends it the keys and waits until it is gone.
bool answer(Driver& d, pid_t pid, const std::string& title, const std::string& keys)
{
    const std::string box = d.window(pid, title, true, 30);
    if (box.empty())
        return false;
    d.keys(box, keys);
    return gone(d, pid, title);
}

// The fees the statement's credit lines make, read from the file itself: how many and their
// sum in grosze.
std::pair<int, long long> creditsOf(const fs::path& statement)
{
    std::ifstream in(statement, std::ios::binary);
    int count = 0;
    long long grosze = 0;
    for (std::string line; std::getline(in, line);) {
        // ":61:", the value date (6) and entry date (4), the mark, the funds code's letter, the
        // amount (with its decimal comma) and the transaction type ("N...")
        if (line.rfind(":61:", 0) != 0 || line.size() < 16 || line[14] != 'C')
            continue;
        std::size_t at = 15;
        while (at < line.size() && !std::isdigit(static_cast<unsigned char>(line[at])))
            ++at;
        long long amount = 0;
        int decimals = -1;
        for (; at < line.size() && line[at] != 'N'; ++at) {
            if (line[at] == ',')
                decimals = 0;
            else if (std::isdigit(static_cast<unsigned char>(line[at]))) {
                amount = amount * 10 + (line[at] - '0');
                decimals += decimals >= 0;
            }
        }
        for (decimals = std::max(decimals, 0); decimals < 2; ++decimals)
            amount *= 10;
        ++count;
        grosze += amount;
    }
    return {count, grosze};
}

// A new user's road through the register: the queue's window, its "Wyciąg", an mBank
// statement read and every row registered; the same statement read and registered again
// adds nothing; a new fee whose amount is typed after a click in its field.
TEST(RegisterRoad, AStatementIsRegisteredOnceAndAnAmountAsTyped)
{
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "velmora_rejestr";
    makeQueueInstallation(folder);
    const fs::path statement = folder / "mbank_pln.sta";
    fs::copy_file(fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "tests/src/PROGMAIN/statements/mbank_pln.sta",
                  statement);
    const auto [credits, grosze] = creditsOf(statement);
    ASSERT_EQ(credits, 23);

    Driver d(folder);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    // as on a Polish desktop
    const pid_t pid = d.start(d.install(VELMORA_PROGRAM), {"LC_ALL=pl_PL.UTF-8", "LANG=pl_PL.UTF-8"});
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    const std::string main = d.window(pid, kMainTitle, false);
    // "Rejestr opłaty" > "Pobieranie danych z TORV"
    d.keys(main, "alt+k Right Down Return");
    const std::string torv = d.window(pid, "^Rejestrowanie opłat z systemu TORV", true);
    ASSERT_FALSE(torv.empty()) << "the queue's window did not open; windows:\n" << d.titles(pid);
    for (const char* round : {"the first reading", "the second reading"}) {
        SCOPED_TRACE(round);
        std::string reading;
        ASSERT_NO_FATAL_FAILURE(readFromQueue(d, pid, torv, statement.string(), reading));
        ASSERT_TRUE(answer(d, pid, "^Rezultat", "Return")) << "no result; windows:\n" << d.titles(pid);
        // "Usunąć zaimportowany plik z wyciagiem bankowym ?": "Nie"; asked only when fees
        // were queued, so not at the second reading
        if (round == std::string("the first reading")) {
            ASSERT_TRUE(answer(d, pid, "^Pytanie", "Right space")) << "no question; windows:\n" << d.titles(pid);
        }
        d.click(reading, -53, -21);   // "Zamknij"
        ASSERT_TRUE(gone(d, pid, "^Wczytywanie wyciągów bankowych")) << "the statement window stayed open";
        d.click(torv, -166, -21);   // "Zarejestruj"
        ASSERT_TRUE(answer(d, pid, "^Rezultat", "Return")) << "no result; windows:\n" << d.titles(pid);
    }
    d.click(torv, -270, -21);   // "Zamknij"
    ASSERT_TRUE(gone(d, pid, "^Rejestrowanie opłat z systemu TORV")) << "the queue's window stayed open";

    // A new fee (F5): the payer, the only kind, and the amount typed after a click in its field.
    d.keys(main, "F5");
    const std::string fee = d.window(pid, "^Rejestrowanie nowej opłaty", true);
    ASSERT_FALSE(fee.empty()) << "the new fee's form did not open";
    d.click(fee, 300, 69);
    d.type(fee, "Jan Nowak");
    d.click(fee, 300, 95);
    d.type(fee, "Ełk");
    d.click(fee, 292, 155);
    d.xdotool("key --delay 100 Down Return");
    d.click(fee, 170, 361);   // "Kwota Velmora"
    d.type(fee, "14,50");
    d.click(fee, -53, -22);   // "Zapisz 1"
    // no printout template in this installation
    ASSERT_TRUE(answer(d, pid, "^Uwaga", "Return")) << "windows:\n" << d.titles(pid);
    d.keys(fee, "Escape");
    ASSERT_TRUE(gone(d, pid, "^Rejestrowanie nowej opłaty")) << "the new fee's form stayed open";
    ::kill(pid, SIGTERM);
    ASSERT_EQ(d.ended(pid, 20s), 0);

    EXPECT_EQ(queryRows(folder, "select count(*), cast(coalesce(sum(KWOTA), 0) * 100 as integer) from VM_REJESTR "
                                "where OPERATOR = 'WB-AUTO'"),
              std::to_string(credits) + "|" + std::to_string(grosze));
    EXPECT_EQ(queryRows(folder, "select NAZWA, cast(KWOTA * 100 as integer) from VM_REJESTR where OPERATOR is distinct "
                                "from 'WB-AUTO'"),
              "Jan Nowak|1450");
    fs::remove_all(folder);
}

}  // namespace

// The mBank statement cut inside its last entry, read from the queue's window: the error box
// names the file and the statement, no result and no question to delete the file follow,
// the queue gets nothing and the file stays.
TEST(RegisterRoad, AStatementCutShortIsRefusedAndQueuesNothing)
{
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "velmora_uciety";
    fs::remove_all(folder);
    const fs::path queue = makeQueueInstallation(folder);
    std::string whole;
    {
        std::ifstream in(fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "tests/src/PROGMAIN/statements/mbank_pln.sta",
                         std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const fs::path statement = folder / "mbank_pln.sta";
    std::ofstream(statement, std::ios::binary) << whole.substr(0, whole.rfind("~32GMINA E") + 10);
    const auto queueSize = fs::file_size(queue / "VM_KOL.DBF");

    Driver d(folder);
    ASSERT_FALSE(d.display().name().empty()) << "Xvfb did not start";
    const pid_t pid = d.start(d.install(VELMORA_PROGRAM), {"LC_ALL=pl_PL.UTF-8", "LANG=pl_PL.UTF-8"});
    ASSERT_GT(pid, 0) << "the program did not reach its main window";
    d.keys(d.window(pid, kMainTitle, false), "alt+k Right Down Return");
    const std::string torv = d.window(pid, "^Rejestrowanie opłat z systemu TORV", true);
    ASSERT_FALSE(torv.empty()) << "the queue's window did not open; windows:\n" << d.titles(pid);
    std::string reading;
    ASSERT_NO_FATAL_FAILURE(readFromQueue(d, pid, torv, statement.string(), reading));
    const char* shotsDir = std::getenv("VELMORA_ROAD_SHOTS");
    const std::string box = d.window(pid, "^Błąd", true, 60);
    if (box.empty()) {
        if (shotsDir) std::system(("DISPLAY=" + d.display().name() + " import -window root " + shotsDir + "/cut_failed.png").c_str());
        const std::string t = d.titles(pid);
        ADD_FAILURE() << "no error box; windows:\n" << t << "\nexit: " << d.ended(pid, 1s);
        return;
    }
    const char* shots = std::getenv("VELMORA_ROAD_SHOTS");
    if (shots) std::system(("DISPLAY=" + d.display().name() + " import -window root " + shots + "/cut.png").c_str());
    d.keys(box, "Return");
    ASSERT_TRUE(gone(d, pid, "^Błąd"));
    d.settle();
    EXPECT_TRUE(d.window(pid, "^Rezultat", false).empty() && d.window(pid, "^Pytanie", false).empty())
        << "windows:\n" << d.titles(pid);
    d.click(reading, -53, -21);   // "Zamknij"
    ASSERT_TRUE(gone(d, pid, "^Wczytywanie wyciągów bankowych")) << "the statement window stayed open";
    ::kill(pid, SIGTERM);
    ASSERT_EQ(d.ended(pid, 20s), 0);

    EXPECT_EQ(fs::file_size(queue / "VM_KOL.DBF"), queueSize) << "the queue got rows";
    EXPECT_TRUE(fs::exists(statement));
    EXPECT_EQ(queryRows(folder, "select count(*) from VM_REJESTR"), "0");
}
