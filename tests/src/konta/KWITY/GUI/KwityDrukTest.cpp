// The receipt printout to the text printer's print file, byte for byte: the K103 and KW
// templates filled through the receipt macros, and the paper fed out after each printing
// and back before every later one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../../printing/text/TextPrintSupport.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "data/Params.h"
#include "obgui/KWITY/GUI/KwityDruk.h"
#include "konta/ObTekst.h"
#include "manager/Manager.h"
#include "printing/PrintOutput.h"
#include "printing/PrinterSetup.h"
#include "ui/ModalHook.h"
#include "utils/kyutils/TMyIni.h"

namespace fs = std::filesystem;
using namespace kwity;
using core::Currency;
using data::FieldType;
using textprint::iconvTo;
using textprint::readAll;
using textprint::writeAll;

namespace {

Currency grosze(std::int64_t g) { return Currency::fromRaw(g * 100); }

// The fixture redirects the settings, the printer setup, the error dialog and the clock, all of
// which the printing code reaches globally, so that a printout ends in a file the test can
// compare.
struct KwitPrintout : ::testing::Test {
    KwitPrintout()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "kwitdruk" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        // Errors are collected instead of shown, so a test can assert that there were none. The
        // lambda holds this, which is why the destructor must remove it.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                errors.push_back(info.getDescription());
            });
        // Windows-1250 templates: a "#" line is left out.
        writeAll(file("K103.DOK"), "# wzorzec K103\r\nKWIT @CalyNr()\r\n@Nazwa()\r\n@Nip()\r\n@NazZob(0)\r\n"
                                   "@Kwota(0)|@Razem(kw)\r\n@Rata(0)\r\n");
        writeAll(file("KW.DOK"), "ZWROT @CalyNr() @NrEw(0)\r\n@Kwota(0)\r\n@Rata(0)\r\n");
        writeAll(file("test.dru"), "\x07\x07\x07" + textprint::record("EPSON LQ", textprint::testSequences(), 1024));
        // OutputFile sends the print to wydruk.lpt, and PL_LAT is the output code page, which the
        // expected texts reproduce as CP852.
        writeAll(file("PrinterVK.INI"), "[Main]\r\nPrnDefsFile=" + file("test.dru") +
                                             "\r\nLptPortNo=0\r\nOutputFile=" + file("wydruk.lpt") +
                                             "\r\nLptPrnName=EPSON LQ\r\nOutputCodePg=PL_LAT\r\n");
        prn::initPrintOutput();
        // The global setup is copied before it is replaced, since the destructor puts this copy
        // back.
        saved.assign(prn::globalPrinterSetup());
        prn::globalPrinterSetup().assign(prn::PrinterSetup(file("PrinterVK.INI")));
        prn::globalPrinterSetup().setTempDir(file("temp"));

        // There is no RATA column here: the instalment numbers in these printouts come from
        // setRataOd and setRataDo.
        ds.AddField("DATA_KSG", FieldType::ftDateTime);
        for (const char* n : {"ID_ZOBOW", "ID_KONTA_W", "NUMER_WPL", "ID_SYSTEMU"})
            ds.AddField(n, FieldType::ftInteger);
        ds.AddField("KWOTA", FieldType::ftCurrency);
        ds.AddField("TYP", FieldType::ftString, 1);
        ds.AddField("NAZ_ZOBOW", FieldType::ftString, 60);
        ds.AddField("NOTES", FieldType::ftString, 60);
        ds.CreateDataSet();
    }
    ~KwitPrintout() override
    {
        prn::globalPrinterSetup().assign(saved);
        mng::Manager::getInstance().setErrorDialog({});
        core::SetProgramSettings({});
    }
    std::string file(const std::string& name) const { return (folder / name).string(); }
    // The template paths are written first and the feed switch is then added to the same settings.
    // A KwityDruk sees a changed switch once CzytajWysuw is called.
    void ini(bool wysuwanie) const
    {
        writeAll(file("VELMORA.INI"), "[WYDRUK]\nK103 PATH=" + file("K103.DOK") + "\nKW PATH=" + file("KW.DOK") + "\n");
        // The key's Polish letter in the file's code page.
        kyutils::TMyIni().writeString("WS", "CZY WYSUWAĆ", wysuwanie ? "1" : "0");
    }
    // One current payment, number 42, of 12.50 on the combined liability, added in 2011.
    void biezaca(KwityDruk& d)
    {
        ds.Append();
        ds.FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2011, 5, 9));
        ds.FieldByName("ID_ZOBOW").SetAsInteger(0);
        ds.FieldByName("ID_KONTA_W").SetAsInteger(1234);
        ds.FieldByName("NUMER_WPL").SetAsInteger(42);
        ds.FieldByName("ID_SYSTEMU").SetAsInteger(8);
        ds.FieldByName("KWOTA").SetAsCurrency(grosze(1250));
        ds.FieldByName("TYP").SetAsString("W");
        ds.Post();
        // Has to precede AddKwit, which uses the flag while it builds the position.
        d.m_Biezaca = true;
        d.AddKwit(ds);
    }
    // ID_ZOBOW and RATA are left out on purpose of the parameter list, so AddKwit also has to work
    // without them; "L" then gives the combined liability.
    static data::Params wplata(int nr, const char* typ, std::int64_t g)
    {
        data::Params p;
        p.CreateParam("NUMER_WPL").SetAsInteger(nr);
        p.CreateParam("TYP").SetAsString(typ);
        p.CreateParam("KWOTA").SetAsCurrency(grosze(g));
        p.CreateParam("RAZEM").SetAsString("L");
        p.CreateParam("ID_KONTA_W").SetAsInteger(77);
        p.CreateParam("ID_SYSTEMU").SetAsInteger(8);
        return p;
    }
    // The print button's order: back, every receipt, out.
    static void drukuj(KwityDruk& d)
    {
        d.setTrybDruku(true);
        // Reads the feed switch from the settings, so it must come before Wsun and Wysun, which
        // depend on it.
        d.CzytajWysuw();
        d.uaktywnij();
        // Selecting a receipt prints nothing and the last one stays current. The single PrintKwit
        // call below prints them all: the second run of the first test yields both 43 and 44.
        for (auto it = d.kwity().begin(); it != d.kwity().end(); ++it)
            d.ustawBiezacy(it);
        d.Wsun();
        d.PrintKwit(true);
        d.Wysun();
    }
    static void wyczysc(KwityDruk& d)
    {
        d.kwity().Clear();
        // The current receipt was set with an iterator into the container just cleared, which
        // Clear invalidates, so the selection is dropped too.
        d.bezBiezacego();
    }

    fs::path folder;
    data::ClientDataSet ds;
    prn::PrinterSetup saved;
    ui::ModalHook hook;
    std::vector<std::string> errors;
    // Pins the year in receipt numbers: wplata carries no date, yet its receipts print as
    // 2011/00043. It must be declared before clock, which is built from it, as members are
    // initialised in declaration order.
    core::FixedClock fixed{core::EncodeDateTime(2011, 5, 9, 10, 0, 0, 0)};
    core::ClockOverride clock{fixed};
};

// The K103 receipt of the current payment, as printed in code page 852.
std::string k103()
{
    // The name is trimmed and in capitals, an empty tax number still leaves its "NIP: " label, and
    // amounts are right-aligned in 15 places: ten blanks before "12,50".
    return iconvTo("CP852", "KWIT 2011/00042\r\n"
                            "JAN KOWALSKI-NOWAK\r\n"
                            "NIP: \r\n"
                            "W - Wpłata - Łączne zobowiązanie pieniężne\r\n"
                            "          12,50|          12,50\r\n"
                            "RATA NR: 3 ZA BIEŻĄCY ROK \r\n");
}

}  // namespace

TEST_F(KwitPrintout, TemplatesFilledIntoThePrintFileWithPaperFedOutAndBack)
{
    ini(true);
    KwityDruk d;
    d.setPlatnik(" Jan Kowalski-Nowak ", "Łódź", "");
    biezaca(d);
    // Equal ends print one instalment, "RATA NR: 3"; the later 2 and 4 print the range "2-4".
    // m_BiezacyRok chooses between the current-year and past-years wording.
    d.setRataOd(3);
    d.setRataDo(3);
    d.m_BiezacyRok = true;
    drukuj(d);
    // Without this, receipt 42 would still be in the container and print again in the second run.
    wyczysc(d);

    // A later run of the same printout: arrears 43 on K103 and refund 44 on KW.
    d.m_Biezaca = false;
    d.m_BiezacyRok = false;
    d.setRataOd(2);
    d.setRataDo(4);
    d.AddKwit(wplata(43, "W", 10000));
    d.AddKwit(wplata(44, "Z", 3000));
    drukuj(d);

    const std::string esc = "\x1b";
    // No feed back precedes the first print, because d has not yet fed any paper out. The same d
    // must serve both runs, since it remembers that and sends the 100 before the second.
    const std::string expected = k103() + esc + "J\x9d\r\n" +                       // out 157 after the first print
                                 esc + "j\x64\r\n" +                                 // back 100 before the second
                                 iconvTo("CP852", "KWIT 2011/00043\r\n"
                                                  "JAN KOWALSKI-NOWAK\r\n"
                                                  "NIP: \r\n"
                                                  "W - Wpłata - Łączne zobowiązanie pieniężne\r\n"
                                                  "         100,00|         100,00\r\n"
                                                  " RATY ZALEGŁE: 2-4 ZA UBIEGŁE LATA \r\n"
                                                  "ZWROT 2011/00044 77\r\n"
                                                  "          30,00\r\n"
                                                  "2 - 4\r\n") +
                                 esc + "J\x9d\r\n";
    // The file holds both runs one after the other. In the refund line, 77 is the account number
    // from wplata, filled in by @NrEw.
    EXPECT_EQ(readAll(file("wydruk.lpt")), expected);
    EXPECT_EQ(d.kwity().OpisRaty, "2 - 4");
    // The streamed part is evaluated only on failure, when errors has at least one entry, so
    // front() is never called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(KwitPrintout, FeedingOffOrOutOfPrintModeSendsNoFeed)
{
    ini(false);
    KwityDruk d;
    d.setPlatnik("Jan Kowalski-Nowak", "", "");
    biezaca(d);
    d.setRataOd(3);
    d.setRataDo(3);
    d.m_BiezacyRok = true;
    drukuj(d);
    // Printing does not use up the receipts: with no clearing in between, the second call prints
    // number 42 again.
    drukuj(d);
    EXPECT_EQ(readAll(file("wydruk.lpt")), k103() + k103());

    // Outside print mode nothing reaches the printer, but the reprint buffer is filled.
    ini(true);
    // Feeding is switched on and read again, so that the missing feeds below can be due only to
    // print mode being off.
    d.CzytajWysuw();
    d.setTrybDruku(false);
    // Emptied first, so that the single entry found below must come from the PrintKwit call that
    // follows.
    OstatnieKwity().Clear();
    d.Wsun();
    d.PrintKwit(true);
    d.Wysun();
    EXPECT_EQ(readAll(file("wydruk.lpt")), k103() + k103());
    ASSERT_EQ(OstatnieKwity().size(), 1u);
    EXPECT_EQ(OstatnieKwity().begin()->second.Nr, 42);
}

TEST_F(KwitPrintout, MacroValuesOfTheCurrentReceipt)
{
    ini(false);
    KwityDruk d;
    d.setPlatnik("Ala", "", "526-10-20");
    d.m_Biezaca = true;
    // The three payments share number 42 and merge into position 0: 12.50 + 1.00 + 0.50 = 14.00.
    d.AddKwit(wplata(42, "W", 1250));
    d.AddKwit(wplata(42, "D", 100));
    d.AddKwit(wplata(42, "K", 50));
    d.uaktywnij();
    // Before ustawBiezacy the argument makes no difference; the two results are compared with each
    // other, so the value itself is not fixed here.
    EXPECT_EQ(d.makro("@Razem", "x"), d.makro("@Razem", "0")) << "no current receipt yet";
    d.ustawBiezacy(d.kwity().begin());
    // Added after the receipt was made current, and the macros still find it at index 1, so they
    // read the receipt in the container and not an earlier copy.
    d.kwity().begin()->second.push_back(TKwitPos());
    d.kwity().begin()->second.back().Razem = grosze(700);
    // Five characters over the 40 that @NazZobT prints, to show the cut. The 29-character name of
    // position 0 shows the opposite, padding with 11 blanks, and a missing position still fills
    // the column.
    d.kwity().begin()->second.back().NazZob = std::string(45, 'x');
    const struct {
        const char* makro;
        const char* arg;
        std::string value;
    } cases[] = {
        {"@Razem", "kw", "          21,00"},   // 12.50 + 1.00 + 0.50 + 7.00
        {"@Razem", "1", "           7,00"},
        {"@Razem", "x", "          14,00"},   // not a number: the first position
        {"@Ods", "0", "           1,00"},
        {"@Koszty", "0", "           0,50"},
        {"@KwotaZ", "0", "           0,00"},
        {"@Kwota", "2", ""},                  // no such position
        {"@Kwota", "-1", ""},
        {"@NazZobT", "5", std::string(40, ' ')},
        {"@NazZobT", "1", std::string(40, 'x')},
        {"@NazZobT", "0", "Łączne zobowiązanie pieniężne           "},
        {"@Nip", "", "NIP: 526-10-20"},
        {"@RazemSl", "1", "siedem  zł"},
        {"@CalyNr", "", "2011/00042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.makro(c.makro, c.arg), c.value) << c.makro << "(" << c.arg << ")";
}

TEST(KwitWrapText, BreaksAtTheWidthCountingTheSeparator)
{
    // The first run takes the full width and each later one the width less the separator: with
    // "\r\n" and width 4, four characters and then two at a time. The limit caps the number of
    // breaks: 1 leaves "efghij" whole, 0 breaks nowhere and -1 sets no cap.
    const struct {
        const char* text;
        const char* sep;
        int width;
        int limit;
        const char* expected;
    } cases[] = {
        {"abcdefghij", "|", 4, -1, "abcd|efg|hij"},          // the separator takes one place of the run
        {"abcdefghij", "\r\n", 4, -1, "abcd\r\nef\r\ngh\r\nij"},
        {"abcdefgh", "|", 4, -1, "abcd|efg|h"},
        {"abcd", "|", 4, -1, "abcd"},                         // nothing put at the end
        {"abcdefghij", "|", 4, 1, "abcd|efghij"},
        {"abcdefghij", "|", 4, 0, "abcdefghij"},
        {"żółćżółćżó", "|", 4, -1, "żółć|żół|ćżó"},          // characters, not bytes
        {"ab cd ef", "|", 60, -1, "ab cd ef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(konta::wrapText(c.text, c.sep, c.width, c.limit), c.expected) << c.text << " " << c.width;
}

TEST(KwitCurrencyField, NumericFieldsOnlySwitchToCurrency)
{
    data::ClientDataSet ds;
    // Three types that can hold fractions and one integer, which setCurrencyField has to leave
    // alone without failing.
    ds.AddField("F", FieldType::ftFloat);
    ds.AddField("B", FieldType::ftBCD);
    ds.AddField("M", FieldType::ftFMTBcd);
    ds.AddField("I", FieldType::ftInteger);
    ds.CreateDataSet();
    for (const char* n : {"F", "B", "M", "I"}) {
        konta::setCurrencyField(ds.FieldByName(n), true);
        // True is expected for F, B and M and false for I. The name is wrapped in std::string
        // because comparing two const char* would compare addresses.
        EXPECT_EQ(ds.FieldByName(n).GetCurrency(), std::string(n) != "I") << n;
        // Switching off must also work after switching on; for the integer field it changes
        // nothing.
        konta::setCurrencyField(ds.FieldByName(n), false);
        EXPECT_FALSE(ds.FieldByName(n).GetCurrency()) << n;
    }
}
