// The queue files in the basic layout and in layout "nr 3": tables made by python3-dbf in
// both code pages, rows appended by the links and read back with python3-dbfread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Files.h"
#include "core/Process.h"
#include "konta/KWITY/Kwit2KolDBF.h"
#include "konta/KWITY/Ob2Cx.h"
#include "manager/Manager.h"
#include "utils/kyutils/TMyIni.h"

namespace fs = std::filesystem;
using namespace kwity;
using core::Currency;

namespace {

// The column order matters: the tests compare whole dumped rows by position. Amounts have two
// decimals, so 6250 grosze read back as 62.5.
const char* const kBasic =
    "CZAS C(8); RODZAJ C(10); OPERATOR C(10); KWOTA N(12,2); NRWPLATY C(10); IMIENAZW C(80); ADRES C(80); "
    "NUMER_EWID C(20); KWOTAZAL N(12,2); KWOTAODS N(12,2); KWOTAKOS N(12,2); DATA D; NRRATY C(80); NIP C(13)";
// Payer and address have only 40 characters here, which is what the cutting test relies on.
const char* const kNr3 =
    "KOD_PROGR N(5,0); NUMER_NIER N(10,0); DATA D; NR_KWITU N(10,0); WPLACAJACY C(40); ADRES C(40); "
    "BIEZACE N(12,2); ZALEGLOSC N(12,2); ODSETKI N(12,2); UPOMNIENIE N(12,2); PROLONGATA N(12,2); OPERATOR N(5,0)";

// 31 columns, which the tests address by position: P10 to P22 are positions 9 to 21 counted from
// zero, so WPL_WYP is 22, UWAGI 23 and NIP 29. The amounts have no decimals.
std::string marvexSpec() {
    std::string s = "IDENT C(20); WLASC C(250); WADRES C(250); ZALEGLE N(15,0); BIEZACE N(15,0); ODSETKI N(15,0); "
                    "KOSZTY N(15,0); RAZEM N(15,0); DATA D";
    for (int i = 10; i <= 22; ++i) s += "; P" + std::to_string(i) + " C(5)";
    return s + "; WPL_WYP C(1); UWAGI C(250); NR_ID C(10); P26 C(5); P27 N(5,0); P28 N(5,0); P29 N(5,0); NIP C(13); P31 C(5)";
}

// The argument is in grosze, despite the name: zl(1250) is 12,50, raw 125000.
Currency zl(std::int64_t grosze) { return Currency::fromRaw(grosze * 100); }

// Gives each test its own folder, settings file and error list, together with the helpers that
// create tables and read them back outside the program's own DBF code.
struct Queue : ::testing::Test {
    Queue() {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        // The test's name is part of the path, so tests do not share files. Whatever an earlier
        // run left there is removed first.
        folder = fs::path(tmp ? tmp : "/tmp") / "kwit2kol" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        // Collects error texts instead of showing them. The handler holds `this`, so the
        // destructor replaces it.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                errors.push_back(info.getDescription());
            });
    }
    ~Queue() override {
        mng::Manager::getInstance().setErrorDialog({});
        core::SetProgramSettings({});
    }

    // Writes to the VELMORA.INI chosen by the constructor. Call it before init(), which depends on
    // these keys; doKolejki 0 turns the queue off.
    static void settings(const fs::path& table, bool bezNumeru = false, int doKolejki = 1) {
        kyutils::TMyIni ini;
        ini.writeInteger("KOLEJKA", "Do kolejki", doKolejki);
        ini.writeString("KOLEJKA", "Path", table.string());
        ini.writeBool("KOLEJKA", "Bez numeru wpłaty", bezNumeru);
    }
    // A path as one word of the shell, whatever it holds.
    static std::string sh(const std::string& s) {
        // An apostrophe closes the quoted word, adds an escaped apostrophe and opens it again:
        // kasa's becomes 'kasa'\''s'.
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    // Creates the folder as well, so a name may contain one. The spec goes to the shell between
    // plain apostrophes and must not contain any itself.
    fs::path make(const std::string& name, const char* codepage, const char* spec) {
        const fs::path p = folder / name;
        fs::create_directories(p.parent_path());
        run("/usr/bin/python3 " + sh(src("kolejka_make.py")) + " " + sh(p.string()) + " " + codepage + " '" + spec + "'");
        return p;
    }
    // Records as python3-dbfread reads them, one line each, values as repr().
    std::vector<std::string> rows(const fs::path& table) {
        const fs::path out = folder / "dump.txt";
        run("/usr/bin/python3 " + sh(std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/platform/dbf/dbfread_dump.py") +
            " " + sh(table.string()) + " " + sh(out.string()));
        std::ifstream in(out);
        std::vector<std::string> lines;
        std::string line;
        std::getline(in, line);   // the field line
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    // Records with raw texts in hex (python3-dbfread, raw).
    std::vector<std::vector<std::string>> rawRows(const fs::path& table) {
        const fs::path out = folder / "raw.txt";
        run("/usr/bin/python3 " + sh(src("kolejka_raw.py")) + " " + sh(table.string()) + " " + sh(out.string()));
        std::ifstream in(out);
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> f;
            std::stringstream ss(line);
            // getline() yields nothing after a final separator, so an empty last column would be
            // dropped from the row.
            for (std::string v; std::getline(ss, v, '|');) f.push_back(v);
            rows.push_back(f);
        }
        return rows;
    }
    // The text as iconv writes it in CP852, padded with blanks to 250 bytes, in hex.
    std::string cp852Hex(const std::string& text) {
        // The expected bytes come from iconv, so they do not depend on the conversion being
        // tested.
        const fs::path in = folder / "iconv_in.txt", out = folder / "iconv_out.txt";
        std::ofstream(in) << text;
        run("iconv -f UTF-8 -t CP852 '" + in.string() + "' > '" + out.string() + "'");
        std::string bytes = core::readFileBytes(out.string());
        // Pads to the widest column. For a narrower one the caller takes a prefix, two hex digits
        // per byte: 40 digits for C(20).
        bytes.resize(250, ' ');
        static const char* hex = "0123456789abcdef";
        std::string h;
        for (unsigned char b : bytes) h += std::string{hex[b >> 4], hex[b & 15]};
        return h;
    }
    static std::string src(const std::string& file) {
        // VELMORA_SOURCE_DIR must be set: a std::string cannot be built from a null pointer.
        return std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/konta/KWITY/" + file;
    }
    // A failed ASSERT returns only from run(), not from the caller, which goes on and reads
    // whatever file there is. The test is marked as failed all the same.
    static void run(const std::string& cmd) { ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd; }

    // Receipts 5, 6 and 7 of one run; receipt 6 has two positions.
    static TKwity run3() {
        TKwity k;
        k.NazwaPlatnika = "Żaneta Łęcka";
        k.AdresPlatnika = "ul. Śląska 4, Łódź";
        k.NipPlatnika = "5260001246";
        k.OpisRaty = "RATA NR: 3";
        // Indexed by receipt number less 5: receipt 5 has no instalment, 6 has "2" and 7 has "0".
        // In the basic layout 5 falls back to OpisRaty, and 7 carries over the "2" of the receipt
        // before it.
        const char* raty[] = {"", "2", "0"};
        for (int i = 0; i < 3; ++i) {
            TKwitKey key;
            key.Kod = "K103";
            key.Nr = 7 - i;   // inserted 7, 6, 5: written 5, 6, 7
            TKwit& kw = k.Kwit(key);
            kw.Nr = key.Nr;
            kw.IdKontaW = 100 + key.Nr;
            kw.IdSystemu = 8;
            TKwitPos p;
            p.IdZobow = 16;
            p.NrRaty = raty[key.Nr - 5];
            p.KwotaP = zl(1250 * key.Nr);
            p.KwotaZ = zl(50);
            p.Ods = zl(1);
            p.Koszty = zl(500);
            p.Prolongata = zl(5000);
            // The half day is noon; the date column must come back without it.
            p.Data = core::EncodeDate(2026, 3, key.Nr) + 0.5;
            kw.push_back(p);
            // The second position has a much larger amount, so its effect would be easy to see.
            // The basic layout is expected to give one row with 75.0, the amount of the first
            // position.
            if (key.Nr == 6) {
                p.KwotaP = zl(99999);
                kw.push_back(p);
            }
        }
        return k;
    }

    fs::path folder;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(Queue, BasicLayoutOneRowPerReceiptInKeyOrderWithTheInstalmentCarried) {
    for (const char* cp : {"cp1250", "cp852"}) {
        const fs::path t = make(std::string("kolejka_") + cp + ".dbf", cp, kBasic);
        TDM_Kwit2KolDBF dm;
        // The same link object runs twice on one table, so the second run must append to the
        // first, making six rows. Its rows have an empty payment number, and its first row again
        // shows OpisRaty, so the instalment is not carried from one run to the next.
        for (bool bez : {false, true}) {
            settings(t, bez);
            ASSERT_TRUE(dm.init()) << cp;
            dm.insKwity2Kol(run3());
        }
        const std::vector<std::string> got = rows(t);
        ASSERT_EQ(got.size(), 6u) << cp;
        std::vector<std::string> tail;
        // Drops the leading time column, which depends on the clock, and starts the comparison at
        // the '16' taken from IdZobow.
        for (const std::string& r : got) tail.push_back(r.substr(r.find("|'16'|")));
        const std::string payer = "'Żaneta Łęcka'|'ul. Śląska 4, Łódź'|";
        const std::vector<std::string> want = {
            "|'16'|''|62.5|'5'|" + payer + "'105'|0.5|0.01|5.0|datetime.date(2026, 3, 5)|'RATA NR: 3'|'5260001246'",
            "|'16'|''|75.0|'6'|" + payer + "'106'|0.5|0.01|5.0|datetime.date(2026, 3, 6)|'2'|'5260001246'",
            "|'16'|''|87.5|'7'|" + payer + "'107'|0.5|0.01|5.0|datetime.date(2026, 3, 7)|'2'|'5260001246'",
            "|'16'|''|62.5|''|" + payer + "'105'|0.5|0.01|5.0|datetime.date(2026, 3, 5)|'RATA NR: 3'|'5260001246'",
            "|'16'|''|75.0|''|" + payer + "'106'|0.5|0.01|5.0|datetime.date(2026, 3, 6)|'2'|'5260001246'",
            "|'16'|''|87.5|''|" + payer + "'107'|0.5|0.01|5.0|datetime.date(2026, 3, 7)|'2'|'5260001246'"};
        EXPECT_EQ(tail, want) << cp;
    }
    EXPECT_TRUE(errors.empty());
}

// The settings' path goes into the statement quoted: a folder named kasa's is no error.
TEST_F(Queue, APathWithAnApostropheReachesTheQueue) {
    const fs::path t = make("kasa's/kolejka.dbf", "cp1250", kBasic);
    settings(t);
    TDM_Kwit2KolDBF dm;
    ASSERT_TRUE(dm.init());
    dm.insKwity2Kol(run3());
    EXPECT_EQ(rows(t).size(), 3u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Queue, LayoutNr3CutsThePayerAtFortyCharacters) {
    const fs::path t = make("kolejka3.dbf", "cp852", kNr3);
    settings(t);
    TKwity k = run3();
    // The two leading blanks count towards the forty: 2 + 37 characters up to "Zd" make 39, and
    // the next one is a blank. So the text is cut first and trimmed after; trimming first would
    // leave "Zd Sp". The count is in characters, as Polish letters take two bytes in UTF-8.
    k.NazwaPlatnika = "  Przedsiębiorstwo Łączności Gminnej Zd Sp. z o.o.";   // 40th character a blank
    TDM_Kwit2KolDBF1 dm;
    ASSERT_TRUE(dm.init());
    dm.insKwity2Kol(k);
    const std::vector<std::string> got = rows(t);
    ASSERT_EQ(got.size(), 3u);
    // Leaves out the last column, the operator. The row starts with the system and the account, 8
    // and 105, and ends with the 50.0 of Prolongata.
    EXPECT_EQ(got[0].substr(0, got[0].rfind('|')),
              "8|105|datetime.date(2026, 3, 5)|5|'Przedsiębiorstwo Łączności Gminnej Zd'|'ul. Śląska 4, Łódź'|"
              "62.5|0.5|0.01|5.0|50.0");
    EXPECT_EQ(got[2].substr(0, got[2].find("|'")), "8|107|datetime.date(2026, 3, 7)|7");
}

// A queue switched off and a queue that cannot be opened both make init() false, but only the
// second reports an error.
TEST_F(Queue, InitIsOffOrReportsAMissingTableAndRecovers) {
    const fs::path t = folder / "brak.dbf";
    TDM_Kwit2KolDBF dm;
    settings(t, false, 0);
    EXPECT_FALSE(dm.init());
    EXPECT_TRUE(errors.empty());
    settings(t);
    EXPECT_FALSE(dm.init());
    ASSERT_EQ(errors.size(), 1u);
    // rfind() with position 0 tests only the beginning of the text; what follows the path is
    // printed on failure but not compared.
    EXPECT_EQ(errors[0].rfind("Błąd inicjalizacji kolejki!\nŚcieżka do kolejki: " + t.string() + "\n", 0), 0u)
        << errors[0];
    // The table now exists under the same path, and the same object must open it, so a failed
    // init() leaves nothing behind that blocks the next.
    make("brak.dbf", "cp1250", kBasic);
    EXPECT_TRUE(dm.init());
    dm.insKwity2Kol(run3());
    EXPECT_EQ(rows(t).size(), 3u);

    TDM_Kwit2KolDBF1 nr3;
    // The file exists but lacks most of the layout's columns, and init() must already notice that.
    // This layout's message separates its lines with \r where the basic one uses \n.
    const fs::path columns = make("zle.dbf", "cp1250", "KOD_PROGR N(5,0)");
    settings(columns);
    EXPECT_FALSE(nr3.init());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("Błąd inicjalizacji kolejki!\rŚcieżka do kolejki: " + columns.string() + "\r", 0), 0u) << errors[1];
}

TEST_F(Queue, FactoryGivesTheQueueLinksForOneAndThree) {
    // The factory returns a reference to the common interface, so the cast of its address shows
    // which link is behind it.
    EXPECT_NE(dynamic_cast<Ob2CxDBF*>(&getOb2Cx(kCxDBF)), nullptr);
    EXPECT_NE(dynamic_cast<Ob2CxDBF1*>(&getOb2Cx(kCxDBF1)), nullptr);
}

TEST_F(Queue, MarvexWritesCp852BytesWhateverTheMarkAndStartsTheReaderPerRow) {
    for (const char* cp : {"cp1250", "cp852"}) {
        const fs::path t = make(std::string("marvex_") + cp + ".dbf", cp, marvexSpec().c_str());
        settings(t);
        // Takes the program starts and keeps them in `calls`, so no reader is really launched. A
        // new one for each code page keeps the counts apart.
        core::RecordingProcessRunner runner;
        core::ProcessRunnerOverride use(runner);
        TDM_Kwit2KolDBF2 dm;
        ASSERT_TRUE(dm.init()) << cp;
        TKwity k = run3();
        // The first in key order is receipt 5, although it was inserted last.
        TKwit& first = k.begin()->second;
        // This layout stores the raw ten-thousandths: 123400 goes in unchanged. The total is the
        // sum of the four amounts: 123400 + 5000 + 100 + 50000 = 178500.
        first[0].KwotaP = Currency::fromRaw(123400);
        first[0].KwotaZ = Currency::fromRaw(5000);
        first[0].Ods = Currency::fromRaw(100);
        first[0].Koszty = Currency::fromRaw(50000);
        first[0].Uwagi = "zapłata";
        // Receipt 6 gets liability 15 while the others keep 16, which shows in the first column as
        // "N 106" against "L 105".
        std::next(k.begin())->second[0].IdZobow = 15;
        dm.insKwity2Kol(k);
        const auto rows = rawRows(t);
        ASSERT_EQ(rows.size(), 3u) << cp;
        ASSERT_EQ(rows[0].size(), 31u);
        EXPECT_EQ(rows[0][0], cp852Hex("L 105").substr(0, 40));
        EXPECT_EQ(rows[1][0], cp852Hex("N 106").substr(0, 40));
        // The expected bytes are the same for both tables, so the text is in CP852 even where the
        // table is marked cp1250.
        EXPECT_EQ(rows[0][1], cp852Hex("Żaneta Łęcka")) << cp;
        EXPECT_EQ(rows[0][2], cp852Hex("ul. Śląska 4, Łódź")) << cp;
        EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 3, rows[0].begin() + 8),
                  (std::vector<std::string>{"b'5000'", "b'123400'", "b'100'", "b'50000'", "b'178500'"}));
        // Nothing follows "Raty:" because receipt 5 has an empty instalment.
        EXPECT_EQ(rows[0][23], cp852Hex("105 Raty: Uwagi: zapłata, ")) << cp;
        // 2b is the hex code of a plus sign.
        EXPECT_EQ(rows[0][22], "2b");
        EXPECT_EQ(rows[0][29], cp852Hex("5260001246").substr(0, 26));
        // One start for each row written, with the table's folder and a closing backslash as the
        // only argument.
        ASSERT_EQ(runner.calls.size(), 3u);
        EXPECT_EQ(runner.calls[0].program, "MARVQ.EXE");
        EXPECT_EQ(runner.calls[0].args, std::vector<std::string>{folder.string() + "\\"});
    }
    EXPECT_TRUE(errors.empty());
}

// A reader that does not start must be reported, but the row already belongs to the queue and has
// to stay there.
TEST_F(Queue, MarvexReaderThatFailsToStartIsShown) {
    const fs::path t = make("marvex.dbf", "cp852", marvexSpec().c_str());
    settings(t);
    core::RecordingProcessRunner runner;
    runner.succeed = false;
    core::ProcessRunnerOverride use(runner);
    TDM_Kwit2KolDBF2 dm;
    ASSERT_TRUE(dm.init());
    TKwity k = run3();
    // Leaves only receipt 5, so one failed start gives exactly one error.
    k.erase(std::next(k.begin()), k.end());
    dm.insKwity2Kol(k);
    EXPECT_EQ(rawRows(t).size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MARVQ.EXE"), std::string::npos) << errors[0];
}
