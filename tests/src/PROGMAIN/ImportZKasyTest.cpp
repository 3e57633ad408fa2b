// The cash-desk queue window over a real queue table and a real database: one run turns
// the selection into fees as each origin needs, a bad row is warned about once and stays,
// a stored fee whose row cannot leave the queue, or a run killed before the row left, is
// never registered twice, the empty queue is renewed only under the table's lock, and the
// queue program gets the path as one argument.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "NOMARIS/PlatformNM.h"
#include "PROGMAIN/ImportZKasyModel.h"
#include "PROGMAIN/T_ImportZKasyFRM.h"
#include "QueueFixture.h"
#include "core/NumberFormat.h"
#include "core/Process.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/detail/ControlImpl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

core::TDateTime day(int d) { return core::EncodeDate(2024, 3, d); }
core::Currency zl(const char* text) { return core::StrToCurr(text); }

struct QueueImport : QueueFixture {
    // Shows the window; `fn` works in it as the operator would, then it is closed. The
    // message boxes shown meanwhile are answered OK, or with the answers given.
    int show(const std::function<void(T_ImportZKasyFRM&)>& fn, int boxes = 0, const std::vector<int>& answers = {})
    {
        hook.Answer([fn](ui::Form& f) {
            fn(static_cast<T_ImportZKasyFRM&>(f));
            if (f.ModalResult() == ui::mrNone) f.SetModalResult(ui::mrOk);
        });
        for (int i = 0; i < boxes; ++i) hook.AnswerResult(ui::mrOk);
        for (int a : answers) hook.AnswerResult(a);
        T_ImportZKasyFRM w;
        return w.ShowModal();
    }
    // One fee by its document number: the columns the origin decides, "|"-joined.
    std::string fee(const std::string& numerDok)
    {
        return vm.scalar(
                     "select NAZWA || '|' || ADRES || '|' || cast(KWOTA * 100 as integer) || '|' || "
                     "coalesce(ID_OSOBY, 'NULL') || '|' || coalesce(ID_ADRESU, 'NULL') || '|' || DOKUMENT || '|' || "
                     "WYCIAG || '|' || ZWROT || '|' || ID_OPLATY || '|' || OPERATOR "
                     "from VM_REJESTR where NUMERDOK = '" + numerDok + "'")
            .toString();
    }
    std::string result(int count, const char* total)
    {
        return "Rezultat: Zarejestrowano " + std::to_string(count) + " opłat na łączną kwotę " +
               core::FormatCurr("###,###,##0.00", zl(total)) + " zł.";
    }
};

}  // namespace

TEST_F(QueueImport, ARunRegistersEveryOriginAndLeavesABadRowInTheQueueAfterOneWarning)
{
    vm.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP) values "
            "(41, 'P', 'N', 'Firma Beta', '5260001246')");
    vm.exec("insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (41, 'Firma Beta', 'FB')");
    vm.exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
            "(42, 41, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')");
    vm.exec("create exception E_KOLEJKA 'zly zapis'");
    vm.exec("create trigger VM_REJESTR_TEST for VM_REJESTR before insert as begin "
            "if (NEW.NAZWA = 'BŁĄD') then exception E_KOLEJKA; end");
    nms::init(true);
    makeQueue({{day(1), "Jan Nowak", "Ełk, Wąska 1", 10.00, "KASA1", "K/1"},
               {day(2), "Anna Lis", "Olecko", -5.00, "INK-AUTO", "I/2"},
               {day(3), "Urząd X", "", 0.00, "WB-AUTO", "WYC0001.STA", "", "", 7},
               {day(4), "Beta z kasy", "stary adres", 1234.50, "KASA2", "K/4", "5260001246"},
               {day(5), "BŁĄD", "nigdzie", 3.00, "KASA1", "K/5"}});

    show([](T_ImportZKasyFRM& f) {
        EXPECT_EQ(f.selectedCount(), 5);
        f.cbSprawdzNIP->SetChecked(true);
        f.btRejestruj->Click();
    }, 2);

    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Błędne dane: Niepoprawne dane w kolejce, pominięto księgowanie: \n\nBŁĄD,\nnigdzie",
                              result(4, "1239.50")}));
    const std::string betaAddress = nms::load(mng::PodmiotID(41, 42), false).getAdresText(false);
    nms::close();
    struct Case {
        const char* numerDok;
        std::string row;
    } cases[] = {
        {"K/1", "Jan Nowak|Ełk, Wąska 1|1000|NULL|NULL|A|TORV|0|1|KASA1"},
        {"I/2", "Anna Lis|Olecko|-500|NULL|NULL|A|INKASO|1|1|INK-AUTO"},
        {"WYC0001.STA", "Urząd X||0|NULL|NULL|U|WYC0001.STA|0|7|WB-AUTO"},
        {"K/4", "Firma Beta|" + betaAddress + "|123450|41|42|A|TORV|0|1|KASA2"},
    };
    for (const Case& c : cases) EXPECT_EQ(fee(c.numerDok), c.row) << c.numerDok;
    EXPECT_FALSE(betaAddress.empty());
    EXPECT_EQ(vm.count("VM_REJESTR"), 4);
    // One session: the LP of the run's first fee; DATA_DOK the date of the queue's last row.
    EXPECT_EQ(vm.count("VM_REJESTR", "SESJA = (select min(LP) from VM_REJESTR)"), 4);
    EXPECT_EQ(vm.count("VM_REJESTR", "DATA_DOK = '2024-03-05' and DATA <> DATA_DOK"), 4);
    EXPECT_EQ(vm.count("VM_REJESTR", "ID_OPERATOR is null and NUMER_GEN is null and ID_ROZL is null"), 4);

    const std::vector<std::string> left = live(dump(queue()));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].find("'BŁĄD'"), std::string::npos) << left[0];
}

TEST_F(QueueImport, ARowWithATextLongerThanItsRegisterColumnIsRefusedWholeAndStaysInTheQueue)
{
    // The cash desk's text columns may be wider than the register's.
    std::vector<dbf::FieldDesc> wide = dbftest::vmKolFields();
    for (dbf::FieldDesc& f : wide)
        if (f.type == 'C') f.length = 100;
    std::string z80;  // Polish letters count as one character each
    for (int i = 0; i < 80; ++i) z80 += "ż";
    makeQueue({{day(1), z80, "Ełk", 1.00, "KASA1", "K/1", "", std::string(80, 'o')},
               {day(2), z80 + "a", "Ełk", 2.00, "KASA1", "K/2"},
               {day(3), "Ewa Kos", std::string(81, 'a'), 3.00, "KASA1", "K/3"},
               {day(4), "Ola Lis", "Olecko", 4.00, "KASA1", "K/4", "", std::string(81, 'o')},
               {day(5), "Piotr Mak", "Orzysz", 5.00, "KASA1", std::string(21, '9')},
               {day(6), "Jan Nowak", "Ełk", 6.00, "KASA1234567", "K/6"}},
              "VM_KOL.DBF", wide);
    show([](T_ImportZKasyFRM& f) { f.btRejestruj->Click(); }, 6);

    const std::string refused = "Błędne dane: Niepoprawne dane w kolejce, pominięto księgowanie: \n\n";
    EXPECT_EQ(messages(), (std::vector<std::string>{refused + z80 + "a,\nEłk", refused + "Ewa Kos,\n" + std::string(81, 'a'),
                                                    refused + "Ola Lis,\nOlecko", refused + "Piotr Mak,\nOrzysz",
                                                    refused + "Jan Nowak,\nEłk", result(1, "1.00")}));
    EXPECT_EQ(vm.count("VM_REJESTR"), 1);
    EXPECT_EQ(vm.scalar("select NAZWA || '|' || OPIS from VM_REJESTR").toString(), z80 + "|" + std::string(80, 'o'));
    EXPECT_EQ(live(dump(queue())).size(), 5u);
}

TEST_F(QueueImport, RowsRegisteredOneByOneShareASessionAndTakeTheOperatorsDatesAndKind)
{
    makeQueue({{day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"},
               {day(2), "Ewa Kos", "Gołdap", 20.00, "KASA1", "K/2"},
               {day(3), "Ola Lis", "Olecko", 30.00, "KASA1", "K/3"},
               {day(4), "Piotr Mak", "Orzysz", 40.00, "KASA1", "K/4"}});
    show([](T_ImportZKasyFRM& f) {
        f.cbZapisDaty->SetChecked(true);
        f.edNowaData->SetDate(day(20));
        f.edDataDok->SetDate(day(21));
        f.cbIdOplaty->SetChecked(true);
        f.cbRodzaje->SetItemIndex(f.cbRodzaje->IndexOf("7 : Wpłata z wyciągu"));
        f.cbRodzaje->OnChange(f.cbRodzaje);
        f.miZarejestrujOplate->Click();  // the current row after opening is the last one
        f.m_Query.First();
        f.miZarejestrujOplate->Click();
        EXPECT_EQ(f.selectedCount(), 2);
        EXPECT_NE(f.lbOpisWyboru->Caption().find("wybrany rodzaj dla zapisywanych opłat: 7 : Wpłata z wyciągu"),
                  std::string::npos);
        f.miUsunWszystkie->Click();  // answered No: nothing goes
        f.m_Query.First();
        f.miUsunJedno->Click();
        f.miUsunWszystkie->Click();
        EXPECT_EQ(f.selectedCount(), 0);
    }, 0, {ui::mrNo, ui::mrYes, ui::mrYes});

    EXPECT_EQ(vm.count("VM_REJESTR"), 2);
    EXPECT_EQ(vm.count("VM_REJESTR", "NUMERDOK in ('K/1', 'K/4') and DATA = '2024-03-20' and DATA_DOK = '2024-03-21' "
                                     "and ID_OPLATY = 7 and SESJA = (select LP from VM_REJESTR where NUMERDOK = 'K/4')"),
              2);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Pytanie: Usunąć WSZYSTKIE WYBRANE księgowania ?",
                                                    "Pytanie: Usunąć wybrane księgowanie ?",
                                                    "Pytanie: Usunąć WSZYSTKIE WYBRANE księgowania ?"}));
    EXPECT_TRUE(live(dump(queue())).empty());
}

// The window opens on the queue's last row: registered on its own, that row leaves the
// queue like any other, and the grid keeps showing money after the queue is read again.
TEST_F(QueueImport, TheCurrentRowAfterOpeningLeavesTheQueueOnceRegistered)
{
    makeQueue({{day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"},
               {day(2), "Ewa Kos", "Gołdap", 1939.80, "KASA1", "K/2"}});
    const std::string money = core::FormatCurr("###,###,##0.00", zl("1939.80"));
    show([&](T_ImportZKasyFRM& f) {
        ASSERT_EQ(f.dgrData->CellText(1, 2), money);
        f.miZarejestrujOplate->Click();
        ASSERT_EQ(f.m_Query.RecordCount(), 1);
        f.m_Query.Last();
        f.m_Query.Refresh();
        EXPECT_EQ(f.dgrData->CellText(0, 2), core::FormatCurr("###,###,##0.00", zl("10.00")));
    });
    EXPECT_EQ(vm.count("VM_REJESTR", "NUMERDOK = 'K/2'"), 1);
    EXPECT_EQ(live(dump(queue())).size(), 1u);

    show([&](T_ImportZKasyFRM& f) {
        EXPECT_EQ(f.selectedCount(), 1);
        f.btRejestruj->Click();
        f.miZarejestrujOplate->Click();  // an empty queue: nothing more
    }, 1);
    EXPECT_EQ(vm.count("VM_REJESTR"), 2);
    EXPECT_EQ(vm.scalar("select cast(sum(KWOTA) * 100 as integer) from VM_REJESTR").toString(), "194980");
    EXPECT_TRUE(live(dump(queue())).empty());
}

TEST_F(QueueImport, AFeeWhoseRowCannotLeaveTheQueueIsRememberedAndNeverRegisteredTwice)
{
    makeQueue({{day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"},
               {day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"},
               {day(2), "Ewa Kos", "Gołdap", 7.25, "KASA1", "K/2"}});
    show([&](T_ImportZKasyFRM& f) {
        // The cash desk reads the queue: it cannot be written for a while.
        const int other = ::open(queue().c_str(), O_RDONLY);
        struct flock fl {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
        f.m_Query.SetLockTimeout(50);
        f.btRejestruj->Click();
        ::close(other);
        EXPECT_EQ(vm.count("VM_KOL_ZAREJ"), 3);
        EXPECT_EQ(vm.count("VM_KOL_ZAREJ", "LP in (select LP from VM_REJESTR)"), 3);
        f.btRejestruj->Click();
    }, 5);  // three rows stayed in the queue, three fees written, then none

    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "Błąd: Błąd usuwania zapisu z kolejki - zablokowana baza?\n\nJan Nowak,\nEłk");
    EXPECT_EQ(shown[3], result(3, "27.25"));
    EXPECT_EQ(shown[4], result(0, "0"));
    EXPECT_EQ(vm.count("VM_REJESTR"), 3);
    EXPECT_EQ(vm.count("VM_KOL_ZAREJ"), 0);
    EXPECT_TRUE(live(dump(queue())).empty());
}

// A queue cut inside its last row (the cash desk still writing it, a copy cut short): the
// window says how many rows the header counts and how many were read, the whole rows are
// registered, and the cut row stays in the file; once the rest of it is there, a later run
// registers it.
TEST_F(QueueImport, AQueueCutInsideItsLastRowRegistersTheWholeRowsAndLeavesTheRestForALaterRun)
{
    makeQueue({{day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"},
               {day(2), "Ewa Kos", "Gołdap", 7.25, "KASA1", "K/2"},
               {day(3), "Ola Lis", "Olecko", 30.00, "KASA1", "K/3"},
               {day(4), "Piotr Mak", "Orzysz", 40.00, "KASA1", "K/4"},
               {day(5), "Anna Wilk", "Pisz", 150.25, "KASA1", "K/5"}});
    const std::string whole = core::readFileBytes(queue());
    const std::size_t cut = whole.size() - 1 - 200;  // inside the fifth row, its amount written
    fs::resize_file(queue(), cut);
    const std::string note = "Plik kolejki " + queue() + " jest niepełny (przerwany w trakcie zapisu): zapisów "
                             "według nagłówka: 5, odczytanych całych zapisów: 4. Pozostałe zapisy zostają w pliku do "
                             "następnego rejestrowania.";
    show([](T_ImportZKasyFRM& f) {
        EXPECT_EQ(f.selectedCount(), 4);
        f.btRejestruj->Click();
    }, 2);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Uwaga: " + note, result(4, "87.25") + "\n\n" + note}));
    EXPECT_EQ(vm.count("VM_REJESTR"), 4);
    EXPECT_EQ(vm.count("VM_REJESTR", "NUMERDOK = 'K/5'"), 0);
    EXPECT_EQ(fs::file_size(queue()), cut);  // the cut row is kept, not renewed away

    // The rest of the row arrives.
    std::ofstream(queue(), std::ios::binary | std::ios::app) << whole.substr(cut);
    show([](T_ImportZKasyFRM& f) { f.btRejestruj->Click(); }, 1);
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages().back(), result(1, "150.25"));
    EXPECT_EQ(vm.scalar("select cast(KWOTA * 100 as integer) || '|' || NAZWA from VM_REJESTR where NUMERDOK = 'K/5'")
                  .toString(),
              "15025|Anna Wilk");
    EXPECT_TRUE(live(dump(queue())).empty());
}

// "Przerwij" clicked while a long run registers: the run ends between two rows soon after,
// every row is registered once or stays in the queue, and the result says it was stopped.
TEST_F(QueueImport, PrzerwijEndsALongRunBetweenTwoRowsEachRowRegisteredOnceOrLeftQueued)
{
    constexpr int kRows = 3000;
    {
        dbf::DbfFile::create(queue(), dbftest::vmKolFields());
        dbf::DbfFile f(queue(), dbf::DbfFile::ReadWrite);
        std::vector<std::vector<core::Variant>> rows;
        for (int i = 0; i < kRows; ++i)
            rows.push_back({core::Variant::fromDateTime(day(1 + i % 28)), core::Variant("Płatnik " + std::to_string(i)),
                            core::Variant("Ełk"), core::Variant(1.0 + i % 7), core::Variant(0.0), core::Variant(""),
                            core::Variant("K/" + std::to_string(i)), core::Variant(1), core::Variant("KASA1")});
        f.appendAll(rows);
    }
    std::chrono::steady_clock::time_point clicked, ended;
    int registered = 0;
    bool wasVisible = false;
    show([&](T_ImportZKasyFRM& f) {
        EXPECT_FALSE(f.btPrzerwij->Visible());
        QTimer::singleShot(400, [&] {
            wasVisible = f.btPrzerwij->Visible() && f.btPrzerwij->Enabled() && !f.btRejestruj->Enabled();
            QWidget* b = ui::detail::widgetOf(f.btPrzerwij);
            const QPointF at(b->width() / 2.0, b->height() / 2.0);
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(t, at, b->mapToGlobal(at), Qt::LeftButton,
                              t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(b, &e);
            }
            clicked = std::chrono::steady_clock::now();
        });
        f.btRejestruj->Click();
        ended = std::chrono::steady_clock::now();
        registered = f.runCount();
        EXPECT_FALSE(f.btPrzerwij->Visible());
        EXPECT_TRUE(f.btRejestruj->Enabled());
    }, 1);
    EXPECT_TRUE(wasVisible);
    ASSERT_NE(clicked, std::chrono::steady_clock::time_point{}) << "the run ended before the click";
    EXPECT_LT(ended - clicked, std::chrono::seconds(2));  // the run, its result and the queue read again
    EXPECT_GT(registered, 0);
    EXPECT_LT(registered, kRows);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Zarejestrowano " + std::to_string(registered) + " opłat"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("\nRejestrowanie przerwano: pozostałe zapisy zostały w kolejce."), std::string::npos);
    EXPECT_EQ(vm.count("VM_REJESTR"), registered);
    EXPECT_EQ(vm.count("(select NUMERDOK from VM_REJESTR group by NUMERDOK having count(*) > 1)"), 0);
    EXPECT_EQ(vm.count("VM_KOL_ZAREJ"), 0);
    // Each row either a fee or still queued, never both.
    const std::vector<std::string> left = live(dump(queue()));
    EXPECT_EQ(static_cast<int>(left.size()) + registered, kRows);
    for (const std::string& l : left) {
        const std::size_t k = l.find("'K/");
        ASSERT_NE(k, std::string::npos) << l;
        const std::string numer = l.substr(k + 1, l.find('\'', k + 1) - k - 1);
        EXPECT_EQ(vm.count("VM_REJESTR", "NUMERDOK = '" + numer + "'"), 0) << numer;
    }
}

// The run of the kill test below, in a child process: killed once its second fee is
// stored, before that fee's row has left the queue.
TEST(QueueImportChild, RegistersUntilKilled)
{
    if (!connectQueueChild()) GTEST_SKIP() << "run by the kill test only";
    ui::ModalHook hook([](const std::string&) {});
    hook.Answer([](ui::Form& f) {
        auto& w = static_cast<T_ImportZKasyFRM&>(f);
        int stored = 0;
        const char* at = std::getenv("VELMORA_KOLEJKA_KILL_AT");
        const int killAt = at ? std::atoi(at) : 2;
        w.model().feeStored = [&stored, killAt] {
            if (++stored == killAt) ::kill(::getpid(), SIGKILL);
        };
        w.btRejestruj->Click();
        f.SetModalResult(ui::mrOk);
    });
    for (int i = 0; i < 4; ++i) hook.AnswerResult(ui::mrOk);
    T_ImportZKasyFRM w;
    w.ShowModal();
    std::_Exit(3);
}

TEST_F(QueueImport, ARunKilledBetweenAStoredFeeAndItsRowLeavingTheQueueRegistersNothingTwiceWhenRunAgain)
{
    VELMORA_SKIP_UNLESS_ON_SERVER();
    makeQueue({{day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"},
               {day(2), "Ewa Kos", "Gołdap", 7.25, "KASA1", "K/2"},
               {day(3), "Ola Lis", "Olecko", 30.00, "KASA1", "K/3"}});
    const int status = runQueueChild("QueueImportChild.RegistersUntilKilled", vm.db().path(), dir.string());
    ASSERT_TRUE(killedBy(status, SIGKILL)) << status;
    EXPECT_EQ(vm.count("VM_REJESTR"), 2);
    EXPECT_EQ(live(dump(queue())).size(), 2u);  // the second fee's row is still queued

    show([](T_ImportZKasyFRM& f) { f.btRejestruj->Click(); }, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{result(1, "30.00")});
    for (const char* numerDok : {"K/1", "K/2", "K/3"})
        EXPECT_EQ(vm.count("VM_REJESTR", "NUMERDOK = '" + std::string(numerDok) + "'"), 1) << numerDok;
    EXPECT_EQ(vm.count("VM_KOL_ZAREJ"), 0);
    EXPECT_TRUE(live(dump(queue())).empty());
}

// Killed once a batch of four fees (rows 5 to 8 of 10) is committed, before its rows left the
// queue: the next run only deletes those four and registers the last two, each row once.
TEST_F(QueueImport, ARunKilledAfterABatchOfFeesIsStoredRegistersEachRowOnceWhenRunAgain)
{
    VELMORA_SKIP_UNLESS_ON_SERVER();
    std::vector<QRow> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({day(i), "Płatnik " + std::to_string(i), "Ełk", 1.0 * i, "KASA1", "K/" + std::to_string(i)});
    makeQueue(rows);
    const int status = childtest::run("QueueImportChild.RegistersUntilKilled",
                                      {std::string(kQueueChildDb) + "=" + vm.db().path(),
                                       std::string(kQueueChildDir) + "=" + dir.string(), "VELMORA_KOLEJKA_KILL_AT=5"});
    ASSERT_TRUE(killedBy(status, SIGKILL)) << status;
    EXPECT_EQ(vm.count("VM_REJESTR"), 8);
    EXPECT_EQ(live(dump(queue())).size(), 6u);  // rows 5 to 8 stored, still queued; 9 and 10 not stored

    show([](T_ImportZKasyFRM& f) { f.btRejestruj->Click(); }, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{result(2, "19.00")});
    EXPECT_EQ(vm.count("VM_REJESTR"), 10);
    EXPECT_EQ(vm.count("(select NUMERDOK from VM_REJESTR group by NUMERDOK having count(*) > 1)"), 0);
    EXPECT_EQ(vm.count("VM_KOL_ZAREJ"), 0);
    EXPECT_TRUE(live(dump(queue())).empty());
}

TEST_F(QueueImport, TheEmptyQueueIsRenewedOnlyWithoutConditionsAndAFailedRenewalIsTold)
{
    makeQueue({});
    makeQueue({{day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}}, "FULL.DBF");
    const auto emptyQueue = [&] {
        fs::remove(queue());
        makeQueue({{day(1), "Jan Nowak", "Ełk", 10.00, "KASA1", "K/1"}, {day(2), "Ewa Kos", "", 1, "X", "K/2"}});
        dbf::DbfFile q(queue(), dbf::DbfFile::ReadWrite);
        q.setDeleted(0, true);
        q.setDeleted(1, true);
    };
    fs::rename(queue(), dir / "EMPTYKOL.DBF");
    const auto size = [&] { return fs::file_size(queue()); };

    emptyQueue();
    const auto full = size();
    show([&](T_ImportZKasyFRM& f) {
        EXPECT_EQ(size(), fs::file_size(dir / "EMPTYKOL.DBF"));  // renewed at opening
        emptyQueue();
        f.rbKasa->SetChecked(true);                                // a condition: left alone
        EXPECT_EQ(size(), full);
    });

    // A template that is not empty: the queue stays and the operator is told.
    fs::remove(dir / "EMPTYKOL.DBF");
    fs::copy_file(dir / "FULL.DBF", dir / "EMPTYKOL.DBF");
    emptyQueue();
    show([](T_ImportZKasyFRM&) {}, 1);
    EXPECT_EQ(size(), full);
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Uwaga: Nie udało się odnowić pustej kolejki", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("Kolejka pozostała bez zmian."), std::string::npos);
}

TEST_F(QueueImport, ConditionsSelectTheRowsTheirOriginDateAndDescriptionSay)
{
    makeQueue({{day(1), "A", "", 1, "KASA1", "1", "", "opłata skarbowa"},
               {day(1), "B", "", 1, "WB-AUTO", "2", "", "Przelew OPŁATA"},
               {day(2), "C", "", 1, "INK-AUTO", "3", "", "inkaso"},
               {day(2), "D", "", 1, "XAUTO", "4", "", "opłata"},
               {day(2), "E", "", 1, "", "5", "", ""}});
    show([](T_ImportZKasyFRM& f) {
        struct Case {
            ImportZKasyModel::Origin origin;
            core::TDateTime date;
            const char* opis;
            int selected;
        } cases[] = {
            {ImportZKasyModel::kRazem, 0, "", 5},       {ImportZKasyModel::kKasa, 0, "", 2},
            {ImportZKasyModel::kWyciag, 0, "", 1},      {ImportZKasyModel::kInkaso, 0, "", 1},
            {ImportZKasyModel::kRazem, day(2), "", 3},  {ImportZKasyModel::kRazem, 0, " opłata ", 3},
            {ImportZKasyModel::kKasa, day(1), "OPŁ", 1},
        };
        for (const Case& c : cases) {
            f.rbRazem->SetChecked(c.origin == ImportZKasyModel::kRazem);
            f.rbKasa->SetChecked(c.origin == ImportZKasyModel::kKasa);
            f.rbWyciag->SetChecked(c.origin == ImportZKasyModel::kWyciag);
            f.rbInkaso->SetChecked(c.origin == ImportZKasyModel::kInkaso);
            f.cbFiltrOpisu->SetChecked(*c.opis != 0);
            f.edTekstOpisu->SetCaption(c.opis);
            f.openQueue(c.date);
            EXPECT_EQ(f.selectedCount(), c.selected) << f.buildFilter(c.date);
            EXPECT_EQ(f.m_Query.RecordCount(), c.selected) << f.buildFilter(c.date);
        }
        const std::string shot = std::getenv("VELMORA_FORM_SHOTS") ? std::getenv("VELMORA_FORM_SHOTS") : "";
        if (!shot.empty()) f.RenderToPng(shot + "/T_ImportZKasyFRM_filled.png");
    });
}

// A new installation has no queue: the window offers to make it empty in its folder (or,
// when the folder is missing, says where it is set) instead of ending at once.
TEST_F(QueueImport, AMissingQueueIsMadeEmptyOnRequestAndTheQueueProgramGetsThePathAsOneArgument)
{
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride use(runner);
    EXPECT_EQ(show([](T_ImportZKasyFRM&) {}, 0, {ui::mrNo}), ui::mrOk);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("Pytanie: Nie znaleziono kolejki z TORV:\n\r" + queue() +
                                      "\n\nUtworzyć pustą kolejkę w tym folderze?",
                                  0),
              0u)
        << messages()[0];
    EXPECT_NE(messages()[0].find("\"Folder kolejki systemu kasowego\""), std::string::npos);
    EXPECT_FALSE(fs::exists(queue()));
    EXPECT_TRUE(runner.calls.empty());

    show([](T_ImportZKasyFRM& f) {
        EXPECT_TRUE(f.m_Query.Active());
        EXPECT_EQ(f.selectedCount(), 0);
    }, 0, {ui::mrYes});
    const std::vector<std::string> made = dump(queue());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], "DATA:D8,0|NAZWA:C80,0|ADRES:C80,0|KWOTA:N12,2|ODSETKI:N12,2|OPIS:C80,0|NUMERDOK:C20,0|"
                       "ID_OPLATY:N6,0|OPERATOR:C10,0|NIP:C13,0|DOKUMENT:C80,0");

    std::ofstream(dir / "TESSARO.EXE") << "x";
    show([](T_ImportZKasyFRM&) {});
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].kind, "start");
    EXPECT_EQ(runner.calls[0].program, (dir / "TESSARO.EXE").string());
    EXPECT_EQ(runner.calls[0].args, std::vector<std::string>{queue()});

    // A folder that does not exist (the setting without its separator gets one).
    std::ofstream(settings) << "[PLIKI]\r\nSciezkaBazyDanych=" << (dir / "brak").string() << "\r\n";
    Parametry().read();
    EXPECT_EQ(show([](T_ImportZKasyFRM&) {}, 1), ui::mrOk);
    EXPECT_EQ(messages().back().rfind("Uwaga: Nie znaleziono kolejki z TORV:\n\r" + (dir / "brak/VM_KOL.DBF").string() +
                                          "\n\nFolder nie istnieje. Folder kolejki ustawia się w oknie",
                                      0),
              0u)
        << messages().back();
}
