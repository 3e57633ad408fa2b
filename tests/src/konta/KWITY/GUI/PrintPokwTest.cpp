// The receipt window over an embedded database, created offscreen: whether a payment form
// gets a receipt, the button sets and results by receipt kind and the two-way option, the
// payer from the account's first owner, the grid, an empty receipt, the reprint of the last
// receipts, and a queue failure after which no receipt goes to the cash desk twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../../printing/text/TextPrintSupport.h"
#include "../../LedgerDb.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Params.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "obgui/KWITY/GUI/KwitKsiegowania.h"
#include "obgui/KWITY/GUI/PokwUslugi.h"
#include "obgui/KWITY/GUI/T_FPrintPokw.h"
#include "core/DateTime.h"
#include "konta/KWITY/Ob2Cx.h"
#include "manager/Manager.h"
#include "printing/PrintOutput.h"
#include "printing/PrinterSetup.h"
#include "swm/WlascReader.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/StringGrid.h"
#include "utils/kyutils/TMyIni.h"

namespace fs = std::filesystem;
using core::Currency;
using textprint::readAll;
using textprint::writeAll;

namespace {

// What the cash desk took: one entry per receipt number; a number listed in `odmowy` is
// refused once.
struct Kasa {
    // Numbers in the order they were accepted, repeats included, so a receipt sent twice shows up
    // as a repeated entry, as in {21, 21}.
    std::vector<int> przyjete;
    std::vector<int> odmowy;
    bool gotowa = true;
};

// One static record, because the code under test creates the link through the registered maker and
// the tests never hold that object. It outlives a test, so the fixture's constructor resets it.
Kasa& kasa()
{
    static Kasa k;
    return k;
}

struct KasaLink : kwity::IOb2Cx {
    bool init() override { return kasa().gotowa; }
    void insKwit2Kol(const kwity::TKwit& k) override
    {
        // The number is struck off before the throw, so the next attempt with it goes through. The
        // throw also leaves the loop, so the iterator invalidated by erase() is not used again. A
        // refused number does not reach `przyjete`.
        for (auto it = kasa().odmowy.begin(); it != kasa().odmowy.end(); ++it)
            if (*it == k.Nr) {
                kasa().odmowy.erase(it);
                throw core::Exception("Kasa odmówiła przyjęcia kwitu");
            }
        kasa().przyjete.push_back(k.Nr);
    }
    // Sends the receipts one by one in key order. A refusal ends the loop with the earlier ones
    // already taken: with 13 in `odmowy`, receipts 12 and 13 leave 12 in `przyjete` and the
    // exception goes on to the caller.
    void insKwity2Kol(const kwity::TKwity& kw) override
    {
        for (const auto& [key, k] : kw)
            insKwit2Kol(k);
    }
};

// Gives the same two owners for whatever account is asked about, so a test can tell whether the
// window took the first of them.
struct Wlasciciele : swm::CzytnikWlascicieli {
    swm::Wlasciciele read(const mng::EntityID&, int) override
    {
        swm::Wlasciciele w;
        // The blanks around the first name are deliberate: the payer test expects "Nowak Anna"
        // without them. The second name must not appear as the payer.
        for (const char* nazwa : {" Nowak Anna ", "Kowal Jan"}) {
            nms::OsobaPrw o;
            o.setId(OsobaID(std::string(nazwa) == "Kowal Jan" ? 12 : 11));
            o.setNazwaPln(nazwa);
            o.setNip("526-000-11-22");
            nms::Adres a;
            a.setId(AdresID(21));
            a.setMiasto("Gniezno");
            a.setPoczta("Gniezno");
            a.setUlica("Polna");
            a.setDom("3");
            a.setKod("62-200");
            w.push_back(swm::Wlasciciel(nms::Podmiot(o, a), 0));
        }
        return w;
    }
};

// Sets up settings, error collection, the cash desk link, the owners' reader, payment forms, a
// receipt template and a printer that writes to a file. Much of this is global state of the
// program, so the destructor has to undo what would otherwise point into a destroyed fixture.
class PrintPokw : public LedgerDb {
protected:
    PrintPokw()
    {
        folder = fs::path(db_->folder()) / "ini";
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        // Errors are collected instead of shown, so tests can count them and read their text. The
        // handler captures `this`, so it must be replaced before the fixture goes away.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                errors.push_back(info.getDescription());
            });
        kasa() = Kasa();
        // Maker number 1 matches "Do kolejki=1", which ini() writes in each settings file.
        kwity::setOb2CxMaker(1, [] { return std::make_unique<KasaLink>(); });
        // System 8 is the ID_SYSTEMU that the test payments carry, so their accounts get their
        // owners from this reader.
        swm::rejestrujCzytnikWlascicieli(8, [] { return std::make_unique<Wlasciciele>(); });
        // Adds a queue-only form (K), a print-only form (D) and one with an empty KWIT (E). The
        // tests also use forms G and P, which are not inserted here and are expected to be in the
        // base database already.
        exec("insert into OB_FORMY (FORMA, NAZWA, KWIT) values ('K', 'Kasa', 'K')");
        exec("insert into OB_FORMY (FORMA, NAZWA, KWIT) values ('D', 'Druk', 'D')");
        exec("insert into OB_FORMY (FORMA, NAZWA, KWIT) values ('E', 'Pusty', '')");
        // The shortest useful template: number and total are enough to recognise a receipt in the
        // output.
        writeAll(file("K103.DOK"), "KWIT @CalyNr() @Razem(kw)\r\n");
        writeAll(file("test.dru"), "\x07\x07\x07" + textprint::record("EPSON LQ", textprint::testSequences(), 1024));
        // OutputFile sends the print to wydruk.lpt in the test's folder, which is how the tests
        // see what was printed. LptPrnName has to name the record written to test.dru just above.
        writeAll(file("PrinterVK.INI"), "[Main]\r\nPrnDefsFile=" + file("test.dru") + "\r\nLptPortNo=0\r\nOutputFile=" +
                                             file("wydruk.lpt") + "\r\nLptPrnName=EPSON LQ\r\n");
        prn::initPrintOutput();
        // The copy must be taken before the next line overwrites the global setup; the destructor
        // puts it back.
        saved.assign(prn::globalPrinterSetup());
        prn::globalPrinterSetup().assign(prn::PrinterSetup(file("PrinterVK.INI")));
        prn::globalPrinterSetup().setTempDir(file("temp"));
        // Starts with the plain settings, without the two-way option. A test that needs more calls
        // ini() again.
        ini("");
    }
    ~PrintPokw() override
    {
        // The link maker and the error handler are cleared and the saved printer setup is
        // restored, so the next test does not inherit this one's folder or a handler bound to a
        // dead object.
        kwity::setOb2CxMaker(1, {});
        prn::globalPrinterSetup().assign(saved);
        mng::Manager::getInstance().setErrorDialog({});
        core::SetProgramSettings({});
    }
    std::string file(const std::string& name) const { return (folder / name).string(); }
    // Rewrites the whole file, so keys set by an earlier call or by TMyIni are gone. `text` lands
    // after the [KOLEJKA] section, so it must open with its own section header unless its keys
    // belong there. Both template keys name the same K103.DOK.
    void ini(const std::string& text) const
    {
        // Keys with Polish letters go through the INI class (the file's code page).
        writeAll(file("VELMORA.INI"), "[WYDRUK]\nK103 PATH=" + file("K103.DOK") + "\nKW PATH=" + file("K103.DOK") +
                                          "\n[KOLEJKA]\nDo kolejki=1\n" + text);
    }
    // A payment row as a parameter list. The amount is in grosze while Currency counts
    // ten-thousandths, hence the factor of 100: 1000 grosze become raw 100000, that is 10,00. Two
    // rows with the same number end up on one receipt.
    static data::Params wplata(int nr, std::int64_t grosze)
    {
        data::Params p;
        p.CreateParam("NUMER_WPL").SetAsInteger(nr);
        p.CreateParam("TYP").SetAsString("W");
        p.CreateParam("KWOTA").SetAsCurrency(Currency::fromRaw(grosze * 100));
        p.CreateParam("RAZEM").SetAsString("L");
        p.CreateParam("ID_KONTA_W").SetAsInteger(1234);
        p.CreateParam("ID_SYSTEMU").SetAsInteger(8);
        return p;
    }
    // Receipts 12 and 13 for the payment form, then the window shown; `klik` answers it.
    int pokaz(T_FPrintPokw& w, const std::string& forma, const std::function<void(ui::Form&)>& klik)
    {
        w.setForma(forma);
        w.AddKwit(wplata(12, 1000));
        w.AddKwit(wplata(13, 250));
        // The answer has to be in place before execute(), which shows the window. If `klik` leaves
        // ModalResult at 0, for example after a refused receipt, the window is still open, and the
        // cancel click closes it so that execute() can return.
        hook.Answer([&](ui::Form& f) {
            klik(f);
            if (f.ModalResult() == 0)
                f.Find<ui::Button>("bbCancel")->Click();
        });
        return w.execute(true, true);
    }
    // Existence is checked first, so that a case which prints nothing gives false without reading
    // an absent file.
    bool wydrukowano() const { return fs::exists(file("wydruk.lpt")) && !readAll(file("wydruk.lpt")).empty(); }

    fs::path folder;
    // Printer setup as it was before the test, held for the destructor.
    prn::PrinterSetup saved;
    std::vector<std::string> errors;
};

ui::Button* przycisk(ui::Form& f, const char* nazwa) { return f.Find<ui::Button>(nazwa); }

}  // namespace

// Only a form whose KWIT is N goes without a receipt; an empty KWIT and an unknown form both get
// one. The settings switch overrides the form: G gives true before "Druk kwitu" is set to 0 and
// false after.
TEST_F(PrintPokw, CzyDrKwByTheFormsKwitAndTheSwitch)
{
    CzyDrKw& c = CzyDrKw::instance();
    EXPECT_FALSE(c.czyDrukowac("P")) << "KWIT N";
    EXPECT_TRUE(c.czyDrukowac("G")) << "KWIT T";
    EXPECT_TRUE(c.czyDrukowac("E")) << "KWIT empty";
    EXPECT_TRUE(c.czyDrukowac("X")) << "no row";
    kyutils::TMyIni().writeString("ZAAWANSOWANE", "Druk kwitu", "0");
    EXPECT_FALSE(c.czyDrukowac("G"));

    // Receipts switched off: the posting window's entry gives 2 and shows nothing.
    T_FPrintPokw w;
    // The dataset has no fields and no rows, so the call has to answer from the switch alone,
    // before it needs any data. The 2 is the same result that a cancelled window gives.
    data::ClientDataSet ds;
    EXPECT_EQ(w.PrintFromDataSet(&ds, nullptr, true), 2);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(PrintPokw, ButtonsByReceiptKindAndTwoWayOption)
{
    // One line is a form, the two-way option, the button to click and what must follow. `wynik` is
    // the result of execute(): 2 for cancel, 1 for the only action button or for the "nowe konto"
    // button, and 3 for the main button once the two-way option is on.
    struct Case {
        const char* forma;
        bool dwaTryby;
        const char* przycisk;
        int wynik;
        bool druk;
        std::vector<int> kolejka;
    };
    const Case cases[] = {
        {"K", false, "bbWrite", 1, false, {12, 13}},
        {"K", true, "bbWrite", 3, false, {12, 13}},
        {"K", true, "m_QueueBB", 1, false, {12, 13}},
        {"G", false, "bbPrint", 1, true, {12, 13}},   // KWIT T: printed and queued
        {"G", true, "bbPrint", 3, true, {12, 13}},
        {"G", true, "m_QueueBB", 1, true, {12, 13}},
        {"D", false, "bbPrint", 1, true, {}},
        {"D", true, "bbPrint", 3, true, {}},
        {"D", true, "m_QueueBB", 1, true, {}},
        {"E", true, "bbCancel", 2, false, {}},        // empty KWIT prints only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.forma) + " " + c.przycisk + (c.dwaTryby ? " two-way" : ""));
        // Obligon is the two-way option. The settings are written before the window is created, so
        // each case begins with its own value.
        ini(std::string("[ZAAWANSOWANE]\nObligon=") + (c.dwaTryby ? "1" : "0") + "\n");
        // Output is appended to this file, so a printout left by the previous case would make
        // wydrukowano() true for a case that only queues.
        fs::remove(file("wydruk.lpt"));
        kasa() = Kasa();
        T_FPrintPokw w;
        // The button states are read inside the handler, while the window is open, and checked
        // after it has closed.
        bool printVisible = false, writeVisible = false, queueVisible = false;
        std::string queueCaption;
        const int r = pokaz(w, c.forma, [&](ui::Form& f) {
            printVisible = przycisk(f, "bbPrint")->Visible();
            writeVisible = przycisk(f, "bbWrite")->Visible();
            queueVisible = przycisk(f, "m_QueueBB")->Visible();
            queueCaption = przycisk(f, "m_QueueBB")->Caption();
            // With VELMORA_FORM_SHOTS set, each case also saves a picture of the window there. The
            // name carries the form and a "_2" for the two-way option, so cases that differ only
            // in the clicked button overwrite the same picture.
            if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"))
                f.RenderToPng((fs::path(dir) / (std::string("T_FPrintPokw_") + c.forma + (c.dwaTryby ? "_2" : "") + ".png")).string());
            przycisk(f, c.przycisk)->Click();
        });
        EXPECT_EQ(r, c.wynik);
        EXPECT_EQ(wydrukowano(), c.druk);
        EXPECT_EQ(kasa().przyjete, c.kolejka);
        // Only form K swaps the print button for the write button. The empty KWIT of form E counts
        // as a printing form here.
        const bool tylkoKolejka = std::string(c.forma) == "K";
        EXPECT_EQ(writeVisible, tylkoKolejka);
        EXPECT_EQ(printVisible, !tylkoKolejka);
        EXPECT_EQ(queueVisible, c.dwaTryby);
        if (c.dwaTryby) {
            // Checked only with the two-way option on, as the button is hidden otherwise. Its
            // caption follows the kind of receipt: writing to the queue for K, printing for the
            // rest.
            EXPECT_EQ(queueCaption, tylkoKolejka ? "Zapisz do kolejki i nowe konto" : "Drukuj i nowe konto");
        }
        EXPECT_TRUE(w.kwity().empty()) << "closing removes the receipts";
    }
    EXPECT_TRUE(errors.empty());
}

// A retry after a partial failure must continue where the queue stopped. The test does this for a
// queue-only form with both of its buttons, then for a form that prints and queues.
TEST_F(PrintPokw, AReceiptTheCashDeskTookIsNotSentAgainAfterAFailure)
{
    ini("[ZAAWANSOWANE]\nObligon=1\n");
    // The first click is the same in both rounds; only the button used for the retry changes.
    for (const char* drugi : {"m_QueueBB", "bbWrite"}) {
        SCOPED_TRACE(drugi);
        errors.clear();
        kasa() = Kasa();
        kasa().odmowy = {13};
        T_FPrintPokw w;
        // Starts at -1, so that a handler that never ran cannot pass for the expected 0.
        int poBledzie = -1;
        const int r = pokaz(w, "K", [&](ui::Form& f) {
            przycisk(f, "bbWrite")->Click();   // 12 taken, 13 refused: the window stays
            poBledzie = f.ModalResult();
            przycisk(f, drugi)->Click();
        });
        EXPECT_EQ(poBledzie, 0);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Kasa odmówiła przyjęcia kwitu"), std::string::npos) << errors[0];
        // The first click delivers 12 and fails on 13, the second sends 13 alone. Sending the
        // whole list again would give {12, 12, 13}.
        EXPECT_EQ(kasa().przyjete, (std::vector<int>{12, 13}));
        // The retry gives the result its button gives without a failure, 3 or 1.
        EXPECT_EQ(r, std::string(drugi) == "bbWrite" ? 3 : 1);
    }

    // Print and queue (KWIT T): after the refusal the print button queues only what is left.
    errors.clear();
    kasa() = Kasa();
    // This time the first receipt is refused, so the first click delivers nothing and the second
    // has to deliver both, 12 before 13.
    kasa().odmowy = {12};
    T_FPrintPokw w;
    const int r = pokaz(w, "G", [&](ui::Form& f) {
        przycisk(f, "bbPrint")->Click();
        przycisk(f, "bbPrint")->Click();
    });
    EXPECT_EQ(r, 3);
    EXPECT_EQ(kasa().przyjete, (std::vector<int>{12, 13}));
    EXPECT_EQ(errors.size(), 1u);
}

// Checks how payments become grid rows and where the payer's fields come from. The window is only
// looked at and then cancelled.
TEST_F(PrintPokw, PayerFromTheFirstOwnerAndTheGridOfPositions)
{
    T_FPrintPokw w;
    w.setForma("D");
    w.AddKwit(wplata(12, 1000));
    data::Params d = wplata(12, 150);
    // Same number 12 but type D, so the amount joins the first receipt in the "Za zwłokę" column:
    // 10,00 and 1,50 make 11,50.
    d.ParamByName("TYP").SetAsString("D");
    w.AddKwit(d);
    w.AddKwit(wplata(13, 250));
    // A receipt of two positions: the parameter-list member sums into one, so add one by hand.
    w.kwity().begin()->second.push_back(w.kwity().begin()->second.front());
    std::vector<std::vector<std::string>> grid;
    std::string nazwa, adres, nip;
    hook.Answer([&](ui::Form& f) {
        auto* g = f.Find<ui::StringGrid>("gGrid");
        for (int r = 0; r < g->RowCount(); ++r) {
            grid.emplace_back();
            for (int c = 0; c < 6; ++c)
                grid.back().push_back(g->Cells(c, r));
        }
        // These edits are filled from the owners' reader; the payment rows carry no name, address
        // or NIP.
        nazwa = f.Find<ui::Edit>("edNazwa")->Caption();
        adres = f.Find<ui::Edit>("edAdres")->Caption();
        nip = f.Find<ui::Edit>("edNip")->Caption();
        f.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(w.execute(true, true), 2);
    EXPECT_EQ(nazwa, "Nowak Anna");
    EXPECT_NE(adres.find("Polna 3"), std::string::npos) << adres;
    EXPECT_EQ(nip, "526-000-11-22");
    // The header, two rows for receipt 12 with its doubled position, and one for receipt 13.
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[0], (std::vector<std::string>{"Nr kwitu", "Data", "Należność", "Za zwłokę", "Koszty", "Razem"}));
    // Only the end of the number is checked: a slash and the payment number padded to five digits.
    EXPECT_NE(grid[1][0].find("/00012"), std::string::npos);
    EXPECT_EQ(core::Trim(grid[1][2]), "10,00");
    EXPECT_EQ(core::Trim(grid[1][3]), "1,50");
    EXPECT_EQ(core::Trim(grid[1][5]), "11,50");
    EXPECT_EQ(grid[2][0], "") << "the number only on the receipt's first row";
    EXPECT_EQ(core::Trim(grid[2][5]), "11,50");
    EXPECT_NE(grid[3][0].find("/00013"), std::string::npos);
    EXPECT_EQ(core::Trim(grid[3][5]), "2,50");
    EXPECT_TRUE(w.kwity().empty());
}

// A receipt without positions must stop execute() before any window appears, with an error and the
// same result as a cancel.
TEST_F(PrintPokw, AnEmptyReceiptIsReportedAndTheWindowNotShown)
{
    T_FPrintPokw w;
    kwity::TKwitKey k;
    k.Kod = "K103";
    k.Nr = 1;
    // Kwit(k) adds a receipt under a key it does not know yet, and no position follows, so the
    // list is not empty while its only receipt is.
    w.kwity().Kwit(k).NrNadany = true;
    EXPECT_EQ(w.execute(true, true), 2);
    EXPECT_TRUE(hook.Shown().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Brak kwitu do druku"), std::string::npos) << errors[0];
}

// First the reprint with nothing remembered, which shows only a message, then a real print
// followed by its reprint.
TEST_F(PrintPokw, LastReceiptsReprintedWithTheirNumbersNeverQueued)
{
    // The remembered receipts are shared by the whole program, so those of an earlier test would
    // hide the empty case.
    kwity::OstatnieKwity().Clear();
    {
        T_FPrintPokw w;
        hook.AnswerResult(ui::mrOk);
        w.PrintLastKwit();
        ASSERT_EQ(hook.Shown().size(), 1u);
        EXPECT_EQ(hook.Shown()[0].text, "W buforze brak pokwitowania do wydruku");
        EXPECT_EQ(hook.Shown()[0].caption, "NIEDOZWOLONA OPERACJA");
    }
    T_FPrintPokw w;
    pokaz(w, "G", [](ui::Form& f) { przycisk(f, "bbPrint")->Click(); });
    const std::string pierwszy = readAll(file("wydruk.lpt"));
    EXPECT_EQ(kasa().przyjete, (std::vector<int>{12, 13}));
    // Form G normally prints and queues, so an unchanged `przyjete` after the reprint shows that
    // the reprint itself skips the queue.
    w.setForma("G");
    hook.Answer([](ui::Form& f) { przycisk(f, "bbPrint")->Click(); });
    w.PrintLastKwit();
    // The second printout is appended to the first and must equal it byte for byte, numbers
    // included. Had new numbers been given, the two halves would differ.
    EXPECT_EQ(readAll(file("wydruk.lpt")), pierwszy + pierwszy);
    EXPECT_EQ(kasa().przyjete, (std::vector<int>{12, 13}));
    EXPECT_TRUE(errors.empty());
}

// Drives the window through KwitKsiegowania with a dataset built by hand, one posted row, instead
// of through AddKwit().
TEST_F(PrintPokw, ThePostingWindowsReceiptPrintsAndQueuesAKwitTPayment)
{
    data::ClientDataSet ks;
    ks.AddField("DATA_KSG", data::FieldType::ftDateTime);
    for (const char* n : {"ID_ZOBOW", "ID_KONTA_W", "NUMER_WPL", "ID_SYSTEMU", "RATA"})
        ks.AddField(n, data::FieldType::ftInteger);
    ks.AddField("KWOTA", data::FieldType::ftCurrency);
    ks.AddField("TYP", data::FieldType::ftString, 1);
    ks.AddField("NAZ_ZOBOW", data::FieldType::ftString, 20);
    ks.AddField("NOTES", data::FieldType::ftString, 60);
    ks.CreateDataSet();
    ks.Append();
    ks.FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2026, 3, 2));
    ks.FieldByName("ID_ZOBOW").SetAsInteger(16);
    ks.FieldByName("ID_KONTA_W").SetAsInteger(1234);
    ks.FieldByName("NUMER_WPL").SetAsInteger(21);
    ks.FieldByName("ID_SYSTEMU").SetAsInteger(8);
    // Instalment 2 lies in the range that rataOd and rataDo set below.
    ks.FieldByName("RATA").SetAsInteger(2);
    // 4000 grosze, which the printout must show as 40,00.
    ks.FieldByName("KWOTA").SetAsCurrency(Currency::fromRaw(4000 * 100));
    ks.FieldByName("TYP").SetAsString("W");
    ks.Post();

    kwity::KwitKsiegowania k;
    obgui::KwitDane d;
    d.forma = "G";
    d.biezace = true;
    d.rataOd = d.rataDo = 2;
    hook.Answer([](ui::Form& f) { przycisk(f, "bbPrint")->Click(); });
    EXPECT_EQ(k.drukujKwit(d, ks), 1);
    EXPECT_NE(readAll(file("wydruk.lpt")).find("/00021           40,00"), std::string::npos) << readAll(file("wydruk.lpt"));
    EXPECT_EQ(kasa().przyjete, (std::vector<int>{21}));

    // A form without receipts shows nothing; with the two-way option "Drukuj i zamknij"
    // closes the posting window.
    d.forma = "P";
    // Form P has KWIT N, so no window comes up, yet the result is the 1 of a plain successful
    // print. The count of shown windows stays at the one from the first call.
    EXPECT_EQ(k.drukujKwit(d, ks), 1);
    EXPECT_EQ(hook.Shown().size(), 1u);
    ini("[ZAAWANSOWANE]\nObligon=1\n");
    d.forma = "G";
    hook.Answer([](ui::Form& f) { przycisk(f, "bbPrint")->Click(); });
    EXPECT_EQ(k.drukujKwit(d, ks), 3);
    EXPECT_EQ(kasa().przyjete, (std::vector<int>{21, 21})) << "a second posting run of the same row";
    EXPECT_TRUE(errors.empty());
}

// Each run prints one receipt numbered from the counter. The numbers found in the output at the
// end show whether a failed print lost one or returned one twice.
TEST_F(PrintPokw, CounterNumbersAreConfirmedOrGivenBackOnceAndNeverPrintedTwice)
{
    // Receipts without a payment number take theirs from the counter "K103" (system 256).
    T_FPrintPokw w;
    w.setForma("D");
    // The list is empty after each execute(), so every run adds its receipt anew, always with key
    // number 1. The printed numbers still go up, so they come from the counter and not from the
    // key.
    const auto run = [&](const std::function<void(ui::Form&)>& klik) {
        kwity::TKwitKey k;
        k.Kod = "K103";
        k.NazwaLicznika = "Pokwitowanie K103";
        k.Wzorzec = file("K103.DOK");
        k.MaWzorzec = true;
        k.Nr = 1;
        kwity::TKwit& kw = w.kwity().Kwit(k);
        kw.IdSystemu = 8;
        kw.IdKontaW = 1234;
        kwity::TKwitPos p;
        p.KwotaP = p.Razem = Currency::fromRaw(500 * 100);
        p.Data = core::EncodeDate(2026, 3, 2);
        kw.push_back(p);
        hook.Answer([&](ui::Form& f) {
            klik(f);
            if (f.ModalResult() == 0)
                przycisk(f, "bbCancel")->Click();
        });
        return w.execute(true, true);
    };
    // Moves the template away for the length of one click, so that this print fails, and brings it
    // back for the following attempt.
    const auto bezWzorca = [&](ui::Form& f) {
        fs::rename(file("K103.DOK"), file("K103.BAK"));
        przycisk(f, "bbPrint")->Click();
        fs::rename(file("K103.BAK"), file("K103.DOK"));
    };
    // Printing fails: the number goes back; "Anuluj" then gives nothing back a second time.
    EXPECT_EQ(run(bezWzorca), 2);
    EXPECT_EQ(errors.size(), 1u);
    // This run must print 00001, the number returned by the failed one, and the next run 00002.
    EXPECT_EQ(run([](ui::Form& f) { przycisk(f, "bbPrint")->Click(); }), 1);
    EXPECT_EQ(run([](ui::Form& f) { przycisk(f, "bbPrint")->Click(); }), 1);
    // Printing fails and is tried again in the same run: the retry takes a number anew.
    EXPECT_EQ(run([&](ui::Form& f) {
                  bezWzorca(f);
                  przycisk(f, "bbPrint")->Click();
              }),
              1);
    // The run before printed 00003 on its retry, so this one must get 00004.
    EXPECT_EQ(run([](ui::Form& f) { przycisk(f, "bbPrint")->Click(); }), 1);
    EXPECT_EQ(errors.size(), 2u);
    std::string numery;
    const std::string wydruk = readAll(file("wydruk.lpt"));
    // Steps through each "2026/" in the output and takes the five digits after it, so "2026/00003"
    // adds "00003 ". A lost number would leave a gap in this list, and one returned twice would
    // appear twice.
    for (std::size_t i = wydruk.find("2026/"); i != std::string::npos; i = wydruk.find("2026/", i + 1))
        numery += wydruk.substr(i + 5, 5) + " ";
    EXPECT_EQ(numery, "00001 00002 00003 00004 ");
}

// The writer's current-year flag and posting type reach the printout: a current payment
// says "ZA BIEŻĄCY ROK", and "@NazZob" names the type before the liability.
TEST_F(PrintPokw, TheWritersYearAndPostingTypeReachThePrintout)
{
    // Gives liability 14 a full name for "@NazZob" to print.
    exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (14, 'PN', 'Podatek od nieruchomosci')");
    // Replaces the fixture's template, so the output holds just the two texts under test, taken
    // from position 0.
    writeAll(file("K103.DOK"), "@Rata(0)|@NazZob(0)\r\n");
    kwity::PokwitowaniaOkno p;
    p.setForma("D");
    p.setRataOd(3);
    p.setRataDo(3);
    p.rataBiezaca = true;
    p.biezace = true;
    p.typ = "W";
    ksiegowy::LiniaKwitu l;
    l.numerWpl = 5;
    l.idKW = konta::TIdKW(8, 1234);
    l.idZobow = 14;
    l.kwota = Currency::fromRaw(1000000);
    p.AddKwit(l);
    hook.Answer([](ui::Form& f) { przycisk(f, "bbPrint")->Click(); });
    EXPECT_EQ(p.execute(1, 1), 1);
    const std::string wydruk = readAll(file("wydruk.lpt"));
    // Both searched pieces contain only unaccented letters and stop short of the Polish ones, so
    // the check does not depend on the code page of the printout.
    EXPECT_NE(wydruk.find("RATA NR: 3 ZA BIE"), std::string::npos) << wydruk;
    EXPECT_NE(wydruk.find("ata - Podatek od nieruchomosci"), std::string::npos) << wydruk;
    EXPECT_TRUE(errors.empty());
}

// After the installation the common factory must hand the settlement writers the object that opens
// the window, and their lines must be summed by receipt and type.
TEST_F(PrintPokw, TheSettlementWritersReceiptsReachTheWindowOnceInstalled)
{
    // Without the installer the writers keep their receipts in memory and show nothing.
    kwity::instalujPokwitowania();
    // Resets the global factory on leaving the test, including the early return of a failed
    // ASSERT, so later tests do not get the window by accident.
    struct Sprzatanie {
        ~Sprzatanie() { ksiegowy::uslugi().pokwitowania = nullptr; }
    } sprzatanie;
    std::unique_ptr<ksiegowy::Pokwitowania> p = ksiegowy::nowePokwitowania();
    ASSERT_NE(dynamic_cast<kwity::PokwitowaniaOkno*>(p.get()), nullptr);
    p->setForma("D");
    p->setWinien(Currency::fromRaw(20000 * 100));
    p->rataBiezaca = true;
    auto linia = [](char typ, int nr, std::int64_t grosze) {
        ksiegowy::LiniaKwitu l;
        l.typ = typ;
        l.numerWpl = nr;
        l.idKW = konta::TIdKW(8, 1234);
        l.kwota = Currency::fromRaw(grosze * 100);
        l.razem = "L";
        return l;
    };
    // Types W, D and K under one number 5 fill the three amount columns of a single row: 100,00 +
    // 2,00 + 5,00 = 107,00. Number 6 starts the second row.
    p->AddKwit(linia('W', 5, 10000));
    p->AddKwit(linia('D', 5, 200));
    p->AddKwit(linia('K', 5, 500));
    p->AddKwit(linia('W', 6, 1000));
    std::vector<std::vector<std::string>> grid;
    hook.Answer([&](ui::Form& f) {
        auto* g = f.Find<ui::StringGrid>("gGrid");
        for (int r = 0; r < g->RowCount(); ++r) {
            grid.emplace_back();
            for (int c = 0; c < 6; ++c)
                grid.back().push_back(core::Trim(g->Cells(c, r)));
        }
        f.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(p->execute(1, 1), 2);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Pokwitowania do wydruku");
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_NE(grid[1][0].find("/00005"), std::string::npos) << grid[1][0];
    // Skips the number and date columns and compares the four amounts.
    EXPECT_EQ((std::vector<std::string>(grid[1].begin() + 2, grid[1].end())),
              (std::vector<std::string>{"100,00", "2,00", "5,00", "107,00"}));
    EXPECT_NE(grid[2][0].find("/00006"), std::string::npos) << grid[2][0];
    EXPECT_EQ(grid[2][5], "10,00");
    // The writer's own list still gives the numbers message.
    EXPECT_EQ(p->liczbaKwitow(), 2);
}
