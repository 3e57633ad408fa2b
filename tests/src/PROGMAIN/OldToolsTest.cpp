// The older tools' helpers: text functions, rounding, the tools' shift cipher, the
// special-information file and the older configuration object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "PROGMAIN/TBaseConfig.h"
#include "PROGMAIN/TDM_NM.h"
#include "PROGMAIN/TFNM_SlKateg.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/User.h"
#include "ui/DBEdit.h"
#include "ui/MessageBox.h"
#include "PROGMAIN/VKText.h"
#include "ProgramDb.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/Cp1250Text.h"
#include "core/Text.h"

namespace fs = std::filesystem;

namespace {

// Opened in binary so that carriage returns and enciphered bytes come back as they lie on disk. A
// file that can't be opened yields an empty string, not an error, so a missing file shows up as a
// failed comparison in the caller.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder that is also the current one while the test runs.
struct InFolder {
    // Must be built inside a running test, since the folder takes that test's name. The old folder
    // is removed first so that files left by an earlier run can't satisfy a check. The current
    // folder is remembered before the change; bare names such as "vk.sqn" then resolve to the new
    // one.
    InFolder()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "oldtools" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
    }
    // Puts the process-wide current folder back for the next test. The files stay on disk until a
    // test of the same name starts again.
    ~InFolder() { fs::current_path(previous); }
    fs::path folder, previous;
};

}  // namespace

// Pieces are numbered from 1; number 0 and numbers past the end give an empty text. The delimiters
// form a set of characters, so ";," cuts at either. In "zażółć" the letters ż and ł share their
// first UTF-8 byte: cutting by bytes would make piece 2 empty instead of "ółć".
TEST(OldText, TokenCutsAtEveryDelimiterAndCountsThem)
{
    struct Case {
        const char* text;
        const char* delims;
        int n;
        const char* piece;
    } cases[] = {
        {"a||b|", "|", 1, "a"}, {"a||b|", "|", 2, ""},  {"a||b|", "|", 3, "b"}, {"a||b|", "|", 4, ""},
        {"a||b|", "|", 5, ""},  {"a||b|", "|", 0, ""},  {"x#Gmina Ząbki# owner ", "#", 2, "Gmina Ząbki"},
        {"x#y#z", "#", 3, "z"}, {"ab;cd,ef", ";,", 3, "ef"}, {"zażółć", "ż", 2, "ółć"}, {"", "|", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Token(c.text, c.delims, c.n), c.piece) << c.text << " " << c.n;
    // The count is of delimiters, not pieces: "a||b|" holds three bars but four pieces, the second
    // and the fourth empty. A loop over the pieces therefore has to run to NumToken + 1.
    EXPECT_EQ(NumToken("a||b|", "|"), 3);
    EXPECT_EQ(NumToken("ab;cd,ef", ";,"), 2);
    EXPECT_EQ(NumToken("zażółć", "żć"), 2) << "a Polish letter is one character";
    EXPECT_EQ(NumToken("", "|"), 0);
}

TEST(OldText, CharReplReplacesFromTheLeftWithoutOverlap)
{
    // The first two letters are taken as one match and become "b"; the search goes on behind them,
    // where a single "a" is left, hence "ba".
    EXPECT_EQ(CharRepl("aaa", "aa", "b"), "ba");
    // The replacement contains the searched bar itself. Text already put in must not be searched
    // again, or the replacing would find its own output.
    EXPECT_EQ(CharRepl("a|b|c", "|", "\\|"), "a\\|b\\|c");
    EXPECT_EQ(CharRepl("łódź", "ó", "o"), "łodź");
    EXPECT_EQ(CharRepl("abc", "", "x"), "abc");
}

// 2.675 lies just under the half in binary and must still give 2.68. The slack is counted in units
// of the last kept digit: 0.4999 is 0.0001 short of the half and goes up to 1, while 0.12499 is
// 12.499 hundredths, 0.001 short, and stays 0.12. The digits are limited too: 9 acts as 6, and -5
// acts as -3, which gives 123000 and not 100000.
TEST(OldText, VKRound2RoundsHalfAwayFromZero)
{
    struct Case {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},     {0.4999, 0, 1.0},   {0.12499, 2, 0.12},  {1250, -2, 1300},
        {1234.9, -2, 1200},   {-2.5, 0, -3.0},    {-1.005, 2, -1.01},  {1.2345678, 9, 1.234568},
        {123456, -5, 123000}, {2.4, 0, 2.0},      {0, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VKRound2(c.value, c.digits), c.expected) << c.value << " @" << c.digits;
}

// With zero bytes as text the result is the shift alone: the key character less the byte's
// position counted from 1. So 'B'-1='A', 'C'-2='A', 'A'-3='>', 'B'-4='>'. The key ends before the
// '#', otherwise the length 4 would be taken modulo a longer key and start elsewhere.
TEST(OldText, ShiftCipherStartsAtLengthModuloKey)
{
    // Key "ABC": a text of 4 bytes starts at key position 1, so 'B', 'C', 'A', 'B'.
    EXPECT_EQ(VKEncipher("ABC#ignored", std::string(4, '\0')), "AA>>");
    // 91 characters or more with a 91-character key: position L mod 91.
    const std::string key = mng::ConfigSettings::defaultCipherKey();
    const std::string text(93, '\0');
    // 93 mod 91 is 2, so the first byte is shifted by key[2] less 1. The casts keep bytes above
    // 127 from comparing as negative numbers.
    EXPECT_EQ(static_cast<unsigned char>(VKEncipher(key, text)[0]), static_cast<unsigned char>(key[2]) - 1);
    std::string all;
    // Each byte value once, 256 in a row: the shifts wrap past both ends of a byte and the key is
    // run through more than twice. Deciphering finds the same start because enciphering keeps the
    // length.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(VKDecipher(key, VKEncipher(key, all)), all);
}

TEST(SpecInfo, WrittenTextReadsBackAndReadingStopsAt255)
{
    InFolder dir;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    // Double blanks and Polish letters are there on purpose: neither may be trimmed or changed on
    // the way. The four Polish letters take two bytes each in the string but one in the file,
    // which is why the size is compared with the Cp1250 form.
    const std::string text = "1#Urząd Gminy#  Gmina Żółkiewka  #2006";
    ASSERT_TRUE(ZapiszSpecInfo("vk.sqn", text));
    EXPECT_EQ(readAll("vk.sqn").size(), mng::textToCp1250(text).size()) << "one byte a character, no terminator";
    EXPECT_EQ(CzytajSpecInfo("vk.sqn"), text);

    // Opening the stream creates the file, with nothing in it. An empty file is a valid one that
    // reads as an empty text, unlike a missing file, which brings up a message.
    std::ofstream("empty.sqn", std::ios::binary).flush();
    EXPECT_EQ(CzytajSpecInfo("empty.sqn"), "");

    // Only the first four bytes count when the fifth is 255.
    const std::string key = mng::ConfigSettings::cipherKey();
    // "abcd" is enciphered alone, so its start position comes from length 4. The reader has to cut
    // at the 255 before deciphering: the whole file is 9 bytes long, and a start taken from 9
    // would give other letters. The 255 is written raw, not enciphered.
    std::ofstream("cut.sqn", std::ios::binary) << VKEncipher(key, "abcd") << '\xFF' << "rest";
    EXPECT_EQ(CzytajSpecInfo("cut.sqn"), "abcd");
}

TEST(SpecInfo, UnopenableFileAndATextEncipheringTo255AreRefused)
{
    InFolder dir;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    // The answer has to be waiting before the call, because the message box opens and closes
    // inside CzytajSpecInfo.
    hook.AnswerResult(ui::IDOK);
    EXPECT_EQ(CzytajSpecInfo("brak.sqn"), "");
    hook.AnswerResult(ui::IDOK);
    // A folder of that name can't be opened for writing as a file, which makes the failure
    // independent of access rights.
    fs::create_directory("katalog");
    EXPECT_FALSE(ZapiszSpecInfo("katalog", "abc"));
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].text, "Błąd otwarcia pliku brak.sqn");
    EXPECT_EQ(hook.Shown()[0].caption, "Uwaga");
    EXPECT_EQ(hook.Shown()[0].style, ui::MB_OK | ui::MB_ICONWARNING);
    EXPECT_EQ(hook.Shown()[1].text, "Błąd otwarcia pliku katalog");

    // A text of one Polish letter repeated whose enciphered bytes hold a 255: written, it
    // would read back cut.
    const std::string key = mng::ConfigSettings::cipherKey();
    std::string bad;
    // Both the start in the key and the shift at a position depend on the text's length, so trying
    // lengths 1 to 40 puts a letter through many different shifts. Once a text is found,
    // bad.empty() ends the inner loop at once for the remaining letters as well.
    for (const char* letter : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ż", "Ó"})
        for (int len = 1; len <= 40 && bad.empty(); ++len) {
            std::string t;
            for (int k = 0; k < len; ++k)
                t += letter;
            if (VKEncipher(key, mng::textToCp1250(t)).find('\xFF') != std::string::npos)
                bad = t;
        }
    // Without such a text the refusal below would not be tested at all, so the test stops here.
    ASSERT_FALSE(bad.empty());
    // Earlier content shows the order inside ZapiszSpecInfo: the bytes must be checked before the
    // file is opened for writing, as opening would already empty it.
    std::ofstream("vk.sqn", std::ios::binary) << "old";
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(ZapiszSpecInfo("vk.sqn", bad));
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_NE(hook.Shown()[2].text.find("255"), std::string::npos) << hook.Shown()[2].text;
    EXPECT_EQ(readAll("vk.sqn"), "old") << "the file is left as it was";
}

TEST(SpecInfo, TheKeyIsTheCipherSetting)
{
    InFolder dir;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    ASSERT_TRUE(ZapiszSpecInfo("default.sqn", "tekst"));
    // "tekst" is plain ASCII, the same in UTF-8 and Cp1250, so it can be enciphered here without
    // converting. The check needs VELMORA_CIPHER_KEY to be unset when the test starts.
    EXPECT_EQ(readAll("default.sqn"), VKEncipher(mng::ConfigSettings::defaultCipherKey(), "tekst"));

    std::string other(91, 'k');
    // The new key must work within the same process, so the setting is looked up again after the
    // first write and not kept from it.
    setenv("VELMORA_CIPHER_KEY", other.c_str(), 1);
    ASSERT_TRUE(ZapiszSpecInfo("other.sqn", "tekst"));
    const std::string otherBytes = readAll("other.sqn");
    EXPECT_EQ(CzytajSpecInfo("other.sqn"), "tekst");
    // Removed before the last two checks, so that the file made with the other key is now read
    // with the default one. Left set, it would also change the key for later tests in this
    // process.
    unsetenv("VELMORA_CIPHER_KEY");
    EXPECT_NE(otherBytes, readAll("default.sqn"));
    EXPECT_NE(CzytajSpecInfo("other.sqn"), "tekst");
}

TEST(BaseConfig, DefaultsAndHeader)
{
    InFolder dir;
    const TBaseConfig config;
    EXPECT_EQ(config.LogFileName, "ERROR.LOG");
    EXPECT_EQ(config.SysId.getID(), 512);
    EXPECT_EQ(config.SysVersion, "?");
    EXPECT_EQ(config.MoneyFormat, "###,###,##0.00");
    const std::string login = mng::Manager::windowsUserName();
    // The login name is put in capitals; "Supervisor" stands in when the system gives none, and
    // keeps its small letters.
    EXPECT_EQ(config.UserName, login.empty() ? "Supervisor" : core::AnsiUpperCase(login));

    // File name and version are trimmed. The system number has no name behind it, so the header
    // begins directly with " wer. "; rfind with position 0 tests for a beginning, not for a match
    // further on.
    const TBaseConfig unnamed(" X.LOG ", mng::SysID(98765), " 1.2 ");
    EXPECT_EQ(unnamed.LogFileName, "X.LOG");
    EXPECT_EQ(unnamed.SysVersion, "1.2");
    EXPECT_EQ(unnamed.PrnHeader().rfind(" wer. 1.2, ", 0), 0u) << unnamed.PrnHeader();
}

using BaseConfigDb = ProgramDb;

TEST_F(BaseConfigDb, InitializeFillsFromTheFrameworkAndSaveKonfigWritesTheLog)
{
    loginWith({});
    InFolder dir;
    TBaseConfig config("ERROR.LOG", mng::SysID(512), "2006");
    ASSERT_TRUE(config.initialize());
    const mng::User user = mng::Manager::getInstance().getUser();
    EXPECT_EQ(config.DBUserName, user.getName());
    EXPECT_EQ(config.UserName, user.getName());
    EXPECT_EQ(config.DBUserNo, user.getID());
    EXPECT_EQ(config.DBPath, db.path());
    EXPECT_EQ(config.DBServerName, "Ten komputer");
    ASSERT_EQ(config.Header.size(), 1u);
    EXPECT_EQ(config.Header[0], "Wersja " + config.SysVersion);

    // Set before SaveKonfig because the log records it, and pointed into the test's folder because
    // the INI calls below write to this file.
    config.INIFileName = (dir.folder / "STARY.INI").string();
    config.SaveKonfig();
    const std::string log = mng::cp1250ToText(readAll("GBKONF.LOG"));
    const std::string expected = "\r\n=================\r\n\r\nSysOwner=" + config.SysOwner +
                                 "\r\nSysVersion=" + config.SysVersion + "\r\nDBUserName=" + user.getName() + " (" +
                                 std::to_string(user.getID()) + ")\r\nDBUserFullName=" + config.DBUserFullName +
                                 "\r\nDBPath=" + db.path() + "\r\nDBFullPath=" + db.path() +
                                 "\r\nDBServerName=Ten komputer\r\nDBProtocol=" + config.DBProtocol +
                                 "\r\nUserName=" + user.getName() + "\r\nINIFileName=" + config.INIFileName + "\r\n";
    ASSERT_NE(log.find(expected), std::string::npos) << log;
    // The 6 is the length of " wer. " after the system name. The rest of the header is left out of
    // the comparison.
    EXPECT_EQ(log.rfind(config.PrnHeader().substr(0, config.SysName.size() + 6), 0), 0u) << log;

    // The INI calls: defaults while the file is missing, a written value read back.
    EXPECT_EQ(config.ReadINIString("Baza", "Sciezka", "brak"), "brak");
    config.WriteINIString("Baza", "Sciezka", "C:\\VELMORA\\VM.GDB");
    EXPECT_EQ(config.ReadINIString("Baza", "Sciezka", "brak"), "C:\\VELMORA\\VM.GDB");
}

// A plain TEST without the fixture: the Manager must not be initialised here. ProgramDb's
// destructor calls done() until that is so, which keeps this test independent of the order the
// tests run in.
TEST(BaseConfig, InitializeNeedsTheFramework)
{
    TBaseConfig config;
    EXPECT_ANY_THROW(config.initialize());
}

namespace {

// The category entry shown modally: the name typed, "Zapisz" clicked.
void typeAndSave(ui::ModalHook& hook, const std::string& name, int& result, const std::string& png = {})
{
    // The answer runs later, inside ShowModal, so name and png are copied into it. The result is
    // held by reference: the caller's variable must live until ShowModal has returned.
    hook.Answer([name, &result, png](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Zmiany danych kategorii");
        f.Find<ui::DBEdit>("edNazwa")->SetCaption(name);
        if (!png.empty())
            f.RenderToPng(png);
        f.Find<ui::Button>("bbWrite")->Click();
        // Taken right after the first click. mrNone means the save failed and the window stayed
        // open; the second save below leaves this value alone, so the caller can tell the two
        // outcomes apart.
        result = f.ModalResult();
        if (result == ui::mrNone) {  // kept open: typed again and saved
            EXPECT_EQ(f.Find<ui::DBEdit>("edNazwa")->Text(), name) << "the input stays";
            f.Find<ui::DBEdit>("edNazwa")->SetCaption("Spółdzielnie socjalne");
            f.Find<ui::Button>("bbWrite")->Click();
        }
    });
}

// The condition is pasted into the statement as it stands; "1 = 1" counts the whole table.
int categoryCount(TestDatabase& db, const std::string& where)
{
    return db.scalar("select count(*) from NM_SLKAT where " + where).toInt();
}

}  // namespace

using CategoryDb = ProgramDb;

TEST_F(CategoryDb, ANewCategoryTakesItsIdFromTheProcedure)
{
    TDM_NM dm;
    TFNM_SKEdit form(dm);
    // The category query is still closed here: the entry window has to work without the list
    // having been opened first.
    ASSERT_FALSE(dm.qrKategorie().Active());
    int result = 0;
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    typeAndSave(hook, "Fundacje rodzinne", result, std::string(tmp ? tmp : "/tmp") + "/TFNM_SKEdit.png");
    EXPECT_EQ(form.ShowModal(), ui::mrOk);
    EXPECT_EQ(categoryCount(db, "ID_KATEG = 7 and NAZWA = 'Fundacje rodzinne'"), 1)
        << "the generator stood at 6";
    EXPECT_FALSE(dm.transaction().isActive()) << "committed";

    TFNM_SlKateg list(dm);
    EXPECT_EQ(list.Caption(), "Słownik kategorii osób prawnych");
    // Opened afresh so that the count comes from the database and not from rows already held: the
    // six of the scripts and the new one.
    dm.qrKategorie().Close();
    dm.qrKategorie().Open();
    EXPECT_EQ(dm.qrKategorie().RecordCount(), 7);
    list.Show();
    list.RenderToPng(std::string(tmp ? tmp : "/tmp") + "/TFNM_SlKateg.png");
}

TEST_F(CategoryDb, AFailedSaveIsShownAndKeepsTheWindowWithTheInput)
{
    db.exec("alter table NM_SLKAT add constraint CHK_NM_SLKAT_TEST check (NAZWA <> 'Odrzucana')");
    TDM_NM dm;
    TFNM_SKEdit form(dm);
    int result = 0;
    // Answers are queued in the order the windows open: the entry window first, then the error box
    // that its save click brings up. Shown() lists them in the same order.
    typeAndSave(hook, "Odrzucana", result);
    hook.AnswerResult(ui::IDOK);  // the error box
    // mrOk comes from the second save under the accepted name; the failed first one is seen in
    // result.
    EXPECT_EQ(form.ShowModal(), ui::mrOk);
    EXPECT_EQ(result, ui::mrNone);
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].formName, "MessageDlg");
    EXPECT_NE(hook.Shown()[1].text.find("Nie udało się zapisać kategorii"), std::string::npos) << hook.Shown()[1].text;
    EXPECT_EQ(categoryCount(db, "NAZWA = 'Odrzucana'"), 0);
    EXPECT_EQ(categoryCount(db, "NAZWA = 'Spółdzielnie socjalne'"), 1);
    EXPECT_EQ(categoryCount(db, "1 = 1"), 7) << "one row, not the refused one as well";
}

TEST_F(CategoryDb, CancelDropsTheNewRow)
{
    TDM_NM dm;
    TFNM_SKEdit form(dm);
    hook.Answer([](ui::Form& f) {
        f.Find<ui::DBEdit>("edNazwa")->SetCaption("Porzucona");
        f.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(form.ShowModal(), ui::mrCancel);
    EXPECT_EQ(categoryCount(db, "1 = 1"), 6);
    // The new row must leave the dataset's pending changes too, or a later save through the same
    // data module would still write it.
    EXPECT_EQ(dm.qrKategorie().ChangeCount(), 0);
}
