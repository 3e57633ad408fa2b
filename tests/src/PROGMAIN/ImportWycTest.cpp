// A bank statement read into the cash-desk queue through the queue window: credit lines
// only, as "WB-AUTO" rows of the statement kind with the name and address split at 80
// characters, the other lines counted and listed with their reasons, written to the real
// queue table all together or not at all, once, and not again when the statement is read
// again; a file no reader knows, a foreign-currency statement and a statement kind missing
// from the dictionary append nothing and say why.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <iterator>
#include <set>

#include "ImportManager/IImport.h"
#include "ImportManager/Wyciag.h"
#include "ImportManager/forms/T_Progress.h"
#include "PROGMAIN/ImportWycModel.h"
#include "PROGMAIN/KsiegowanieWyciagu.h"
#include "PROGMAIN/T_ImportWycFRM.h"
#include "PROGMAIN/T_ImportZKasyFRM.h"
#include "QueueFixture.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Timer.h"

namespace {

std::string crlfJoined(const std::vector<std::string>& l)
{
    std::string s;
    for (const std::string& x : l) s += x + "\r\n";
    return s;
}

// A credit line, a debit, both reversals, a zero credit and a credit with a long
// counterparty text.
const std::vector<std::string> kStatement = {
    ":20:1",
    ":25:/PL61109010140000071219812874",
    ":28C:1/1",
    ":60F:C240301PLN1000,00",
    ":61:2403010301C150,25NTRFNONREF//X1",
    ":86:^00PRZELEW^20OPLATA SKARBOWA^32FIRMA^33ALFA^62UL. PROSTA 1^6300-001 WARSZAWA",
    ":61:2403010301D20,00NTRF//B1",
    ":86:^00OBCIAZENIE^20DEBET^32BANK",
    ":61:2403010301RC5,00NTRF//B2",
    ":86:^20STORNO UZNANIA^32BANK",
    ":61:2403010301RD6,00NTRF//B3",
    ":86:^20STORNO OBCIAZENIA^32BANK",
    ":61:2403010301C0,00NTRF//B4",
    ":86:^20ZEROWA^32BANK",
    ":61:2403020302C17,00NTRF//B5",
    ":86:^00PRZELEW^20OPLATA 2^32PRZEDSIEBIORSTWO USLUG KOMUNALNYCH^33SPOLKA Z O.O.^62UL. DLUGA 15 LOK. 7"
    "^6300-950 WARSZAWA",
    ":62F:C240302PLN1148,25",
    "-",
};

struct StatementImport : QueueFixture {
    StatementImport()
    {
        const std::string ini = (dir / "program.ini").string();
        std::ofstream(ini) << "[WYCIAGI]\n";
        vxl::ImportIni::setFileName(ini);
    }
    ~StatementImport() override { vxl::ImportIni::setFileName({}); }

    // The queue window's "Wyciąg": the statement window picks the file, reads it (the
    // result box answered OK, the question whether to delete the file with `removeFile`).
    void importThroughQueue(const std::string& file, const std::string& konto, int deleteAnswer,
                            std::string* label = nullptr, std::vector<std::string>* skipped = nullptr)
    {
        hook.Answer([](ui::Form& f) {
            static_cast<T_ImportZKasyFRM&>(f).btDopiszWyciag->Click();
            f.SetModalResult(ui::mrOk);
        });
        hook.Answer([konto, label, skipped](ui::Form& f) {
            auto& w = static_cast<T_ImportWycFRM&>(f);
            w.edKonto->SetCaption(konto);
            w.btWybierzPlik->Click();
            w.btImportujWyciag->Click();
            if (label) *label = w.lbOpisWyciagu->Caption();
            if (skipped) {
                EXPECT_TRUE(w.mePomijane->Lines().empty());  // listed on request
                w.cbPokazPomijane->Click();
                *skipped = w.mePomijane->Lines();
            }
            const char* shot = std::getenv("VELMORA_FORM_SHOTS");
            if (shot) w.RenderToPng(std::string(shot) + "/T_ImportWycFRM_read.png");
            w.SetModalResult(ui::mrOk);
        });
        hook.AnswerPath(file);
        hook.AnswerResult(ui::mrOk);
        if (deleteAnswer) hook.AnswerResult(deleteAnswer);
        T_ImportZKasyFRM queueWindow;
        queueWindow.ShowModal();
    }
};

}  // namespace

TEST(StatementRows, NameAndAddressSplitAtTheLastBlankWithinEightyCharacters)
{
    const std::string a78(78, 'a');
    std::string z80;  // Polish letters count as one character each
    for (int i = 0; i < 80; ++i) z80 += "ż";
    struct Case {
        std::string text, nazwa, adres;
    } cases[] = {
        {"Jan Nowak, Ełk", "Jan Nowak, Ełk", ""},
        {z80, z80, ""},
        {z80 + "ł", "", z80},
        {a78 + " bc", a78 + " ", "bc"},
        {"ab " + std::string(200, 'y'), "ab ", std::string(80, 'y')},
    };
    for (const Case& c : cases) {
        const auto [nazwa, adres] = ImportWycModel::splitNameAddress(c.text);
        EXPECT_EQ(nazwa, c.nazwa) << c.text;
        EXPECT_EQ(adres, c.adres) << c.text;
    }
    EXPECT_EQ(ImportWycModel::statementNumber("/a/b.sta"), "/a/b.sta");
    EXPECT_EQ(ImportWycModel::statementNumber("/dane/wyciagi/2024/WYC0301.STA"), "/WYC0301.STA");
}

TEST_F(StatementImport, OnlyCreditLinesBecomeStatementRowsOfTheQueue)
{
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(kStatement);
    std::string label;
    std::vector<std::string> skipped;
    importThroughQueue(file, "", ui::mrNo, &label, &skipped);

    const std::string summary = "Zaimportowano 2 opłat z pliku " + file + " na łączną kwotę " +
                                core::FormatCurr("###,###,##0.00", core::StrToCurr("167.25")) +
                                " zł.\nPominięto 4 operacje wyciągu, które nie są wpłatami opłat: obciążenie "
                                "rachunku - 1, storno uznania - 1, storno obciążenia - 1, kwota 0,00 - 1.";
    EXPECT_EQ(messages(), (std::vector<std::string>{"Rezultat: " + summary,
                                                    "Pytanie: Usunąć zaimportowany plik z wyciagiem bankowym ?"}));
    EXPECT_EQ(label, summary);
    EXPECT_TRUE(fs::exists(file));
    const auto zl = [](const char* v) { return core::FormatCurr("###,###,##0.00", core::StrToCurr(v)) + " zł"; };
    EXPECT_EQ(skipped, (std::vector<std::string>{
                           "poz. 2: 2024-03-01, " + zl("20.00") + " (D), BANK - obciążenie rachunku",
                           "poz. 3: 2024-03-01, " + zl("5.00") + " (RC), BANK - storno uznania",
                           "poz. 4: 2024-03-01, " + zl("6.00") + " (RD), BANK - storno obciążenia",
                           "poz. 5: 2024-03-01, " + zl("0.00") + " (C), BANK - kwota 0,00"}));

    const std::vector<std::string> rows = live(dump(queue()));
    ASSERT_EQ(rows.size(), 3u);
    // DATA|NAZWA|ADRES|KWOTA|ODSETKI|OPIS|NUMERDOK|ID_OPLATY|OPERATOR|NIP|DOKUMENT
    EXPECT_EQ(rows[1], "datetime.date(2024, 3, 1)|'FIRMA ALFA UL. PROSTA 1 00-001 WARSZAWA'|''|150.25|None|"
                       "'OPLATA SKARBOWA'|'/WYC0301.STA'|7|'WB-AUTO'|''|'PRZELEW'")
        << rows[1];
    EXPECT_EQ(rows[2], "datetime.date(2024, 3, 2)|'PRZEDSIEBIORSTWO USLUG KOMUNALNYCH SPOLKA Z O.O. UL. DLUGA 15 "
                       "LOK. 7 00-950'|'WARSZAWA'|17.0|None|'OPLATA 2'|'/WYC0301.STA'|7|'WB-AUTO'|''|'PRZELEW'")
        << rows[2];
}

// The booking of the read statement is offered only where it is installed and the operator
// may book, after a read, and is handed the statement as read (every line, debits included).
TEST_F(StatementImport, TheReadStatementIsOfferedToTheInstalledBooking)
{
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(kStatement);
    {
        T_ImportWycFRM plain;
        EXPECT_FALSE(plain.btKsiegujWyciag->Visible());
    }
    std::vector<std::string> booked;
    bool allowed = false;
    wyciagi::ustawKsiegowanie({[&allowed] { return allowed; }, [&booked](const vxl::Wyciag& w) {
                                   for (const vxl::Przelew& p : w)
                                       booked.push_back(p.getZnacObc() + " " + core::Trim(p.getTytulem()));
                               }});
    {
        T_ImportWycFRM notAllowed;
        EXPECT_FALSE(notAllowed.btKsiegujWyciag->Visible());
    }
    allowed = true;
    bool enabledBeforeRead = true;
    hook.Answer([](ui::Form& f) {
        static_cast<T_ImportZKasyFRM&>(f).btDopiszWyciag->Click();
        f.SetModalResult(ui::mrOk);
    });
    hook.Answer([&enabledBeforeRead](ui::Form& f) {
        auto& w = static_cast<T_ImportWycFRM&>(f);
        EXPECT_TRUE(w.btKsiegujWyciag->Visible());
        enabledBeforeRead = w.btKsiegujWyciag->Enabled();
        w.btWybierzPlik->Click();
        w.btImportujWyciag->Click();
        w.btKsiegujWyciag->Click();
        w.SetModalResult(ui::mrOk);
    });
    hook.AnswerPath(file);
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrNo);
    {
        T_ImportZKasyFRM queueWindow;
        queueWindow.ShowModal();
    }
    wyciagi::ustawKsiegowanie({});
    EXPECT_FALSE(enabledBeforeRead);
    ASSERT_EQ(booked.size(), 6u);
    EXPECT_EQ(booked[0], "C OPLATA SKARBOWA");
    EXPECT_EQ(booked[1], "D DEBET");
    EXPECT_EQ(wyciagi::ksiegowanie(), nullptr);
}

TEST_F(StatementImport, AnAccountOfBlanksTakesNoLineAndAFileWithoutAReaderAppendsNothing)
{
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(kStatement);
    importThroughQueue(file, "   ", 0);
    ASSERT_EQ(messages().size(), 1u);  // nothing queued: the file is not offered for deletion
    EXPECT_EQ(messages()[0].rfind("Rezultat: Zaimportowano 0 opłat", 0), 0u) << messages()[0];
    EXPECT_TRUE(fs::exists(file));
    importThroughQueue(file, "", ui::mrYes);
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[1].rfind("Rezultat: Zaimportowano 2 opłat", 0), 0u) << messages()[1];
    EXPECT_FALSE(fs::exists(file));  // deleted on the operator's yes

    const std::string unknown = (dir / "wplaty.xyz").string();
    std::ofstream(unknown) << crlfJoined(kStatement);
    importThroughQueue(unknown, "", 0);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3], "Błąd: Nieznany rodzaj pliku z wyciągiem bankowym:\n" + unknown +
                            "\nNie wczytano żadnej opłaty.");
    EXPECT_EQ(live(dump(queue())).size(), 3u);
}

// The import of the kill test below, in a child process: killed while the statement's rows
// are being written to the queue, once the first of them is down and before the second.
TEST(StatementImportChild, ImportsUntilKilled)
{
    if (!connectQueueChild()) GTEST_SKIP() << "run by the kill test only";
    const fs::path dir = std::getenv(kQueueChildDir);
    vxl::ImportIni::setFileName((dir / "program.ini").string());
    ui::ModalHook hook([](const std::string&) {});
    hook.Answer([](ui::Form& f) {
        static_cast<T_ImportZKasyFRM&>(f).btDopiszWyciag->Click();
        f.SetModalResult(ui::mrOk);
    });
    hook.Answer([dir](ui::Form& f) {
        auto& w = static_cast<T_ImportWycFRM&>(f);
        w.edKonto->SetCaption({});
        w.btWybierzPlik->Click();
        w.writeRows = [write = w.writeRows, queue = dir / "VM_KOL.DBF"] {
            // A write past this size ends the program at once.
            const uintmax_t record = dbf::DbfFile(queue.string()).header().recordLength;
            struct sigaction sa {};
            sa.sa_handler = [](int) { ::kill(::getpid(), SIGKILL); };
            ::sigaction(SIGXFSZ, &sa, nullptr);
            const rlimit limit{rlim_t(fs::file_size(queue) + record + record / 2), RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            write();
        };
        w.btImportujWyciag->Click();
        w.SetModalResult(ui::mrOk);
    });
    hook.AnswerPath((dir / "WYC0301.STA").string());
    for (int i = 0; i < 4; ++i) hook.AnswerResult(ui::mrNo);
    T_ImportZKasyFRM w;
    w.ShowModal();
    std::_Exit(3);
}

TEST_F(StatementImport, AnImportKilledPartWayQueuesNoRowAndASecondImportQueuesEachOnce)
{
    VELMORA_SKIP_UNLESS_ON_SERVER();
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(kStatement);
    const uintmax_t before = fs::file_size(queue());
    const int status = runQueueChild("StatementImportChild.ImportsUntilKilled", vm.db().path(), dir.string());
    ASSERT_TRUE(killedBy(status, SIGKILL)) << status;
    EXPECT_GT(fs::file_size(queue()), before);  // killed while writing
    EXPECT_EQ(live(dump(queue())).size(), 1u);

    importThroughQueue(file, "", ui::mrNo);
    const std::vector<std::string> rows = live(dump(queue()));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].rfind("datetime.date(2024, 3, 1)|'FIRMA ALFA", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("datetime.date(2024, 3, 2)|'PRZEDSIEBIORSTWO", 0), 0u) << rows[2];
}

// The cash desk holds the queue while the statement is written: the write fails and says
// so, nothing is queued (now or when the window closes), the file is kept and no deletion
// is offered; pressed again once the queue is free, "Wczytaj" queues each line once.
TEST_F(StatementImport, AFailedWriteQueuesNothingAndTheNextPressQueuesEachLineOnce)
{
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(kStatement);
    int reader = ::open(queue().c_str(), O_RDONLY);  // the cash desk reads the queue meanwhile
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(reader, F_OFD_SETLK, &fl), 0);

    std::size_t afterFailure = 0;
    hook.Answer([](ui::Form& f) {
        auto& q = static_cast<T_ImportZKasyFRM&>(f);
        q.setLockTimeout(50);
        q.btDopiszWyciag->Click();
        f.SetModalResult(ui::mrOk);
    });
    hook.Answer([&](ui::Form& f) {
        auto& w = static_cast<T_ImportWycFRM&>(f);
        w.btWybierzPlik->Click();
        w.btImportujWyciag->Click();
        afterFailure = live(dump(queue())).size();
        EXPECT_TRUE(w.btImportujWyciag->Enabled());
        ::close(reader);
        reader = -1;
        w.btImportujWyciag->Click();
        w.SetModalResult(ui::mrOk);
    });
    hook.AnswerPath(file);
    hook.AnswerResult(ui::mrOk);  // the error
    hook.AnswerResult(ui::mrOk);  // the result of the second press
    hook.AnswerResult(ui::mrNo);  // keep the file
    {
        T_ImportZKasyFRM queueWindow;
        queueWindow.ShowModal();
    }
    if (reader >= 0) ::close(reader);

    EXPECT_EQ(afterFailure, 1u);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].rfind("Błąd: Nie zapisano opłat z wyciągu do kolejki:\n", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("\nNie wczytano żadnej opłaty."), std::string::npos) << shown[0];
    EXPECT_EQ(shown[1].rfind("Rezultat: Zaimportowano 2 opłat", 0), 0u) << shown[1];
    EXPECT_TRUE(fs::exists(file));
    const std::vector<std::string> rows = live(dump(queue()));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].rfind("datetime.date(2024, 3, 1)|'FIRMA ALFA", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("datetime.date(2024, 3, 2)|'PRZEDSIEBIORSTWO", 0), 0u) << rows[2];
}

// A long statement read through the queue window with the progress window the program
// installs at start: the window is shown, its line counter and bar advance, the event loop
// keeps turning (a timer of the program ticks during the run) and the window is gone after.
TEST_F(StatementImport, ALongStatementShowsItsProgressAndKeepsTheWindowsAlive)
{
    vxl::T_Progress::install();
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    // VELMORA_IMPORT_ENTRIES: a larger file, for measuring by hand (200 000: about 40 MB).
    const char* many = std::getenv("VELMORA_IMPORT_ENTRIES");
    const int entries = many ? std::atoi(many) : 3000;
    const std::string file = (dir / "DUZY.STA").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << ":20:1\r\n:25:/PL61109010140000071219812874\r\n:28C:1/1\r\n:60F:C240301PLN0,00\r\n";
        for (int i = 0; i < entries; ++i)
            out << ":61:2403010301C1,00NTRFNONREF//X" << i << "\r\n:86:^00PRZELEW^20OPLATA " << i
                << "^32FIRMA^33ALFA^62UL. PROSTA 1^6300-001 WARSZAWA\r\n";
        out << ":62F:C240301PLN" << entries << ",00\r\n-\r\n";
    }
    struct Seen {
        int shown = 0;
        std::set<std::string> labels;
        int lastBar = -1, barMax = 0;
        bool barBackwards = false;
    } seen;
    ui::Timer probe(nullptr);
    probe.SetInterval(1);
    probe.OnTimer = [&](ui::Component*) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != "_Progress" || !w->isVisible()) continue;
            ++seen.shown;
            seen.labels.insert(w->findChild<QLabel*>("m_LiniaTL")->text().toStdString());
            const QProgressBar* bar = w->findChild<QProgressBar*>("ProgressBar1");
            seen.barBackwards |= bar->value() < seen.lastBar;
            seen.lastBar = bar->value();
            seen.barMax = bar->maximum();
        }
    };
    probe.SetEnabled(true);
    importThroughQueue(file, "", ui::mrNo);
    probe.SetEnabled(false);
    vxl::setProgressMaker(nullptr);

    const int lines = 2 * entries + 6;
    EXPECT_GT(seen.shown, 1) << "the timer ticks during the run: the event loop turns";
    EXPECT_GT(seen.labels.size(), 1u) << "the counter advances while the file is read";
    seen.labels.erase("Linia: ");  // shown before the first line is counted
    for (const std::string& l : seen.labels)
        EXPECT_TRUE(l.starts_with("Linia: ") && l.ends_with("/" + std::to_string(lines))) << l;
    EXPECT_FALSE(seen.barBackwards);
    EXPECT_EQ(seen.barMax, lines);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "_Progress" && w->isVisible());
    EXPECT_EQ(live(dump(queue())).size(), std::size_t(entries) + 1);
}

// A Pekao Collect export writes its amounts in złoty where the format has whole grosze:
// the read stops at the first such record naming the file and line, and the queue gets
// nothing of the file. The same records in grosze are queued with their amounts.
TEST_F(StatementImport, ACsvAmountThatIsNotWholeGroszeQueuesNothingOfTheFile)
{
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    const auto collect = [](const std::vector<std::string>& kwoty) {
        std::vector<std::string> l{"01,PEKAO COLLECT,20170118"};
        for (std::size_t i = 0; i < kwoty.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            l.push_back("02,1,1234567890123456789012345" + n + "," + kwoty[i] + ",20170118,20170118,PLATNIK " + n +
                        ",UL. LIPOWA 1,00-950 WARSZAWA,,12401037,,12124010370000000000001234,,OPLATA SKARBOWA " + n +
                        ",,,,");
        }
        return crlfJoined(l);
    };
    const std::string dobry = (dir / "collect_dobry.csv").string();
    std::ofstream(dobry, std::ios::binary) << collect({"9000", "15300", "10550"});
    importThroughQueue(dobry, "", ui::mrNo);
    std::vector<std::string> rows = live(dump(queue()));
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> kwoty{"90.0", "153.0", "105.5"};
    for (std::size_t i = 0; i < kwoty.size(); ++i)
        EXPECT_NE(rows[i + 1].find("|" + kwoty[i] + "|None|'OPLATA SKARBOWA " + std::to_string(i + 1) + "'"),
                  std::string::npos)
            << rows[i + 1];

    const std::string zly = (dir / "collect.csv").string();
    std::ofstream(zly, std::ios::binary) << collect({"90.00", "153.00", "105.50", "90.00", "153.00"});
    const std::size_t shown = messages().size();
    importThroughQueue(zly, "", 0);
    ASSERT_EQ(messages().size(), shown + 1);  // no result, no question to delete the file
    EXPECT_EQ(messages().back(), "Błąd: Nie można wczytać wyciągu z pliku " + zly +
                                     ":\n'90.00' nie jest poprawną kwotą w groszach (plik 'collect.csv', linia 2)"
                                     "\nNie wczytano żadnej opłaty.");
    EXPECT_TRUE(fs::exists(zly));
    EXPECT_EQ(live(dump(queue())), rows);
}

namespace {

std::string statementFile(const char* name)
{
    return (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "tests/src/PROGMAIN/statements" / name).string();
}

}  // namespace

// An mBank export of 23 fees (340 109,70 zł), three debits and a reversal: the fees are
// queued, the other lines counted and listed; registered, and registered again, they are
// 23 fees of the statement kind for 340 109,70 zł, each in the fee list's join.
TEST_F(StatementImport, AnMbankStatementBecomes23FeesHoweverOftenItsQueueIsRegistered)
{
    makeQueue({});
    const std::string file = (dir / "mbank_pln.sta").string();
    fs::copy_file(statementFile("mbank_pln.sta"), file);
    std::vector<std::string> skipped;
    importThroughQueue(file, "61114020040000320212345678", ui::mrNo, nullptr, &skipped);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0], "Rezultat: Zaimportowano 23 opłat z pliku " + file + " na łączną kwotę " +
                                 core::FormatCurr("###,###,##0.00", core::StrToCurr("340109.70")) +
                                 " zł.\nPominięto 4 operacje wyciągu, które nie są wpłatami opłat: obciążenie "
                                 "rachunku - 3, storno uznania - 1.");
    ASSERT_EQ(skipped.size(), 4u);
    EXPECT_NE(skipped[0].find("GMINA EŁK"), std::string::npos) << skipped[0];
    EXPECT_EQ(live(dump(queue())).size(), 23u);

    hook.Answer([](ui::Form& f) {
        auto& q = static_cast<T_ImportZKasyFRM&>(f);
        q.btRejestruj->Click();
        q.miZarejestrujOplate->Click();
        q.btRejestruj->Click();
        f.SetModalResult(ui::mrOk);
    });
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrOk);
    {
        T_ImportZKasyFRM queueWindow;
        queueWindow.ShowModal();
    }
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2], "Rezultat: Zarejestrowano 23 opłat na łączną kwotę " +
                            core::FormatCurr("###,###,##0.00", core::StrToCurr("340109.70")) + " zł.");
    EXPECT_EQ(shown[3].rfind("Rezultat: Zarejestrowano 0 opłat", 0), 0u) << shown[3];
    EXPECT_EQ(vm.scalar("select count(*) || '|' || cast(sum(R.KWOTA) * 100 as integer) from VM_REJESTR R "
                        "join VM_SLOW S on S.ID_OPLATY = R.ID_OPLATY where R.ID_OPLATY = 7 and R.DOKUMENT = 'U'")
                  .toString(),
              "23|34010970");
    EXPECT_EQ(vm.count("VM_REJESTR"), 23);
    EXPECT_TRUE(live(dump(queue())).empty());

    // Read again, its fees being registered: nothing is queued, the operator is told why.
    importThroughQueue(file, "61114020040000320212345678", 0);
    ASSERT_EQ(messages().size(), 5u);
    EXPECT_EQ(messages()[4], "Rezultat: Zaimportowano 0 opłat z pliku " + file + " na łączną kwotę " +
                                 core::FormatCurr("###,###,##0.00", core::Currency()) +
                                 " zł.\nPominięto 23 operacje wyciągu wczytane już wcześniej (są w kolejce lub w "
                                 "rejestrze opłat).\nPominięto 4 operacje wyciągu, które nie są wpłatami opłat: "
                                 "obciążenie rachunku - 3, storno uznania - 1.");
    EXPECT_TRUE(live(dump(queue())).empty());
}

// Two alike credit lines of one statement (the same payer, day, amount and title) are two
// fees; the statement read again while its rows wait in the queue queues none of them.
TEST_F(StatementImport, AStatementReadAgainIsNotQueuedTwiceWhileAlikeLinesOfOneAreEachQueued)
{
    // a cash-desk row alike is another payment
    makeQueue({{core::EncodeDate(2024, 3, 1), "FIRMA ALFA UL. PROSTA 1 00-001 WARSZAWA", "", 150.25, "KASA1", "K/1", "",
                "OPLATA SKARBOWA"}});
    std::vector<std::string> lines = kStatement;
    const std::vector<std::string> alike(kStatement.begin() + 4, kStatement.begin() + 6);
    lines.insert(lines.begin() + 6, alike.begin(), alike.end());
    lines[lines.size() - 2] = ":62F:C240302PLN1298,50";
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(lines);
    importThroughQueue(file, "", ui::mrNo);
    EXPECT_EQ(live(dump(queue())).size(), 4u);
    std::vector<std::string> skipped;
    importThroughQueue(file, "", 0, nullptr, &skipped);
    EXPECT_EQ(live(dump(queue())).size(), 4u);
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[0].rfind("Rezultat: Zaimportowano 3 opłat", 0), 0u) << messages()[0];
    EXPECT_EQ(messages()[2].rfind("Rezultat: Zaimportowano 0 opłat", 0), 0u) << messages()[2];
    EXPECT_NE(messages()[2].find("\nPominięto 3 operacje wyciągu wczytane już wcześniej"), std::string::npos)
        << messages()[2];
    ASSERT_EQ(skipped.size(), 7u);
    EXPECT_EQ(skipped[1].rfind("poz. 2: 2024-03-01, ", 0), 0u) << skipped[1];
    EXPECT_NE(skipped[1].find("WARSZAWA - wczytana już wcześniej (jest w kolejce lub w rejestrze)"),
              std::string::npos)
        << skipped[1];
}

// A multi-currency export holds the euro account's statement after the złoty one: the
// operator is told the line and the currency, and nothing of the file is queued.
TEST_F(StatementImport, AMultiCurrencyStatementNamesTheLineAndTheCurrencyAndQueuesNothing)
{
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    const std::string file = (dir / "mbank_multi.sta").string();
    fs::copy_file(statementFile("mbank_multi.sta"), file);
    int line = 0;
    {
        std::ifstream in(file);
        int n = 0;
        for (std::string l; std::getline(in, l) && !line;)
            if (++n && l.rfind(":60F:C240303EUR", 0) == 0) line = n;
    }
    ASSERT_GT(line, 30);
    importThroughQueue(file, "", 0);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Błąd: Nie można wczytać wyciągu z pliku " + file +
                              ":\nWyciąg rachunku prowadzonego w walucie EUR (plik 'mbank_multi.sta', linia " +
                              std::to_string(line) +
                              ": ':60F:C240303EUR820,50').\nWczytywane są tylko wyciągi rachunków w złotych (PLN)."
                              "\nNie wczytano żadnej opłaty."});
    EXPECT_EQ(live(dump(queue())).size(), 1u);
    EXPECT_TRUE(fs::exists(file));
}

// "Kod dla wyciągów" names a kind the dictionary lacks (a new installation's 5): nothing
// is read into the queue, and statement rows already queued under it stay there; both
// messages name the setting.
TEST_F(StatementImport, AStatementKindMissingFromTheDictionaryIsRefusedNamingTheSetting)
{
    std::ofstream(settings) << "[PLIKI]\r\nSciezkaBazyDanych=" << dir.string() << "/\r\nKodWyciagu=5\r\n";
    Parametry().read();
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"},
               {core::EncodeDate(2024, 3, 1), "FIRMA ALFA", "", 150.25, "WB-AUTO", "/WYC0301.STA", "", "", 5}});
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(kStatement);
    importThroughQueue(file, "", 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Błąd: Rodzaj opłaty 5 z ustawienia \"Kod dla wyciągów\" (Konfiguracja - Ustawienia "
                             "programu) nie istnieje w słowniku rodzajów opłat.\nNie wczytano żadnej opłaty.");
    EXPECT_EQ(live(dump(queue())).size(), 2u);

    hook.Answer([](ui::Form& f) {
        static_cast<T_ImportZKasyFRM&>(f).btRejestruj->Click();
        f.SetModalResult(ui::mrOk);
    });
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrOk);
    {
        T_ImportZKasyFRM queueWindow;
        queueWindow.ShowModal();
    }
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].rfind("Uwaga: Nie zarejestrowano 1 zapisu kolejki: rodzaju opłaty 5 nie ma w słowniku", 0), 0u)
        << shown[1];
    EXPECT_NE(shown[1].find("\"Kod dla wyciągów\" (Konfiguracja - Ustawienia programu)"), std::string::npos);
    EXPECT_EQ(shown[2].rfind("Rezultat: Zarejestrowano 1 opłat", 0), 0u) << shown[2];
    EXPECT_EQ(vm.count("VM_REJESTR"), 1);
    const std::vector<std::string> left = live(dump(queue()));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].find("'FIRMA ALFA'"), std::string::npos) << left[0];
}

// The mBank statement cut short, wherever, is refused naming the file and the statement:
// nothing is queued, the file stays and is not offered for deletion. A file that holds no
// statement says so, not that the office account is missing.
TEST_F(StatementImport, ACutStatementOrAFileOfNoStatementQueuesNothingAndKeepsTheFile)
{
    makeQueue({{core::EncodeDate(2024, 2, 28), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}});
    std::string whole;
    {
        std::ifstream in(statementFile("mbank_pln.sta"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = [&whole](const std::string& what, bool last, long more) {
        const std::size_t p = last ? whole.rfind(what) : whole.find(what);
        EXPECT_NE(p, std::string::npos) << what;
        return p + what.size() + more;
    };
    const std::vector<std::string> rows = live(dump(queue()));
    const std::string file = (dir / "mbank_pln.sta").string();
    const struct {
        const char* where;
        std::size_t at;
    } cuts[] = {
        {"inside the first amount", at(":61:2403040304CN17,0", false, 0)},
        {"inside a title", at("SKARBOWA WAR", false, 0)},
        {"inside the last entry", at("~32GMINA E", true, 0)},
        {"before the closing balance", at("\r\n:62F:", false, -5)},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.where);
        const std::size_t shown = messages().size();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, c.at);
        importThroughQueue(file, "61114020040000320212345678", 0);
        ASSERT_EQ(messages().size(), shown + 1);
        EXPECT_EQ(messages().back(), "Błąd: Nie można wczytać wyciągu z pliku " + file +
                                     ":\nWyciąg nr 00014 (MBK0000000014) w pliku 'mbank_pln.sta' urywa się przed "
                                     "saldem zamknięcia (:62F:).\nPlik jest niepełny (ucięty) lub uszkodzony: nie "
                                     "wczytano z niego żadnej operacji.\nNie wczytano żadnej opłaty.");
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(live(dump(queue())), rows);
    }

    const std::size_t shown = messages().size();
    const std::string notes = (dir / "notatki.sta").string();
    std::ofstream(notes) << "Lista wpłat z marca\r\nJan Nowak 17,00\r\n";
    importThroughQueue(notes, "61114020040000320212345678", 0);
    ASSERT_EQ(messages().size(), shown + 1);
    EXPECT_EQ(messages().back(), std::string{"Błąd: Nie można wczytać wyciągu z pliku " + notes +
                                                   ":\nPlik 'notatki.sta' nie jest wyciągiem bankowym w formacie "
                                                   "MT940: nie ma w nim żadnego wyciągu (linii :20:, :25:, :60F:, "
                                                   ":61:, :62F:).\nNie wczytano żadnej opłaty."});
    EXPECT_EQ(live(dump(queue())), rows);
}

// Where the ledgers' booking is installed, a line the rules gave to a ledger is left to it
// and not queued as a fee as well (nor is the file offered for deletion before it is
// booked); without it, the line is a fee like any other.
TEST_F(StatementImport, ALineForALedgerGoesToOneRegisterOnly)
{
    makeQueue({});
    std::vector<std::string> lines = kStatement;
    lines[5] = ":86:^00PRZELEW^20OPLATA NR12VK^32FIRMA^33ALFA^62UL. PROSTA 1^6300-001 WARSZAWA";
    const std::string file = (dir / "WYC0301.STA").string();
    std::ofstream(file, std::ios::binary) << crlfJoined(lines);

    wyciagi::ustawKsiegowanie({[] { return true; }, [](const vxl::Wyciag&) {}});
    std::vector<std::string> skipped;
    importThroughQueue(file, "", 0, nullptr, &skipped);
    wyciagi::ustawKsiegowanie({});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("Rezultat: Zaimportowano 1 opłat z pliku " + file + " na łączną kwotę " +
                                      core::FormatCurr("###,###,##0.00", core::StrToCurr("17.00")) + " zł.",
                                  0),
              0u)
        << messages()[0];
    EXPECT_NE(messages()[0].find("wpłata do księgi zobowiązań - księgowana przyciskiem \"Księgowanie...\" - 1"),
              std::string::npos)
        << messages()[0];
    ASSERT_EQ(skipped.size(), 5u);
    EXPECT_EQ(skipped[0].rfind("poz. 1: 2024-03-01, ", 0), 0u) << skipped[0];
    std::vector<std::string> rows = live(dump(queue()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("|17.0|"), std::string::npos) << rows[0];

    importThroughQueue(file, "", ui::mrNo);
    rows = live(dump(queue()));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1].find("|150.25|None|'OPLATA NR12VK'"), std::string::npos) << rows[1];
}

// A line is known by its bank reference: the mBank statement queued, then exported again
// with every title and name changed, queues none of its fees a second time.
TEST_F(StatementImport, ALineQueuedBeforeIsKnownByItsBankReferenceWhateverItsTexts)
{
    makeQueue({});
    std::string whole;
    {
        std::ifstream in(statementFile("mbank_pln.sta"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string file = (dir / "mbank_pln.sta").string();
    std::ofstream(file, std::ios::binary) << whole;
    importThroughQueue(file, "61114020040000320212345678", ui::mrNo);
    ASSERT_EQ(live(dump(queue())).size(), 23u);
    EXPECT_EQ(vm.count("VM_WYCIAG_REF"), 23);

    for (const char* code : {"~20", "~32"})
        for (std::size_t at = whole.find(code); at != std::string::npos; at = whole.find(code, at + 4))
            whole.insert(at + 3, "ZMIENIONY ");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    const std::size_t shown = messages().size();
    importThroughQueue(file, "61114020040000320212345678", 0);
    ASSERT_EQ(messages().size(), shown + 1);
    EXPECT_EQ(messages().back().rfind("Rezultat: Zaimportowano 0 opłat", 0), 0u) << messages().back();
    EXPECT_NE(messages().back().find("Pominięto 23 operacje wyciągu wczytane już wcześniej"), std::string::npos)
        << messages().back();
    EXPECT_EQ(live(dump(queue())).size(), 23u);
}
