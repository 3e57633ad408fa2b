// The two re-booking windows reached from the posting window, over a real embedded database
// with the register's document open: a payment moved between the current postings and the
// balance, and a joint-liability payment moved between the taxes. The window appends the
// postings, the posting window stores them, and only then are they handed to the register
// and logged.
#include <gtest/gtest.h>

#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../LedgerDb.h"
#include "RealInput.h"
#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/TYTULY/TytulMan.h"
#include "baseforms/CustomPars.h"
#include "components/NumEdit.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/DBCounter.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "konta/KORSALDAOBDC/KorsaldaOBDC.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "obgui/KSIEG/ROZKSG/T_FRozKsg.h"
#include "obgui/KSIEG/ROZKSG/T_FRozKsgZob.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "velmora/ledger/KsiegujUslugiProgramu.h"
#include "konta/SLODSOBDC/SlOdsOBDC.h"
#include "konta/SLOWOPEROPDC/SlowOperOPDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLOWRODZDC/SlowRodzDC.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/STATUSOBDC/StatusOBDC.h"
#include "konta/TObConfig.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"

namespace fs = std::filesystem;

namespace {

// The raw value of a Currency counts ten-thousandths, so one grosz is 100 raw units: zl(15000) is
// raw 1500000, that is 150.00. Amounts in these tests are given in whole grosze to keep them
// exact.
core::Currency zl(long long grosze) { return core::Currency::fromRaw(grosze * 100); }

// The row of the lookup's list whose key is `klucz`, opened with a click and clicked.
void wybierz(ui::DBLookupComboBox& c, int klucz)
{
    // The scan counts rows from the first one to learn the position that clickRow needs. It moves
    // the list's cursor, one row past the match when there is one, so the choice itself is made by
    // the click and not by the cursor.
    data::DataSet& lista = *c.ListSource()->GetDataSet();
    int wiersz = 0, znaleziony = -1;
    for (lista.First(); !lista.Eof() && znaleziony < 0; lista.Next(), ++wiersz)
        if (lista.FieldByName(c.KeyField()).AsInteger() == klucz)
            znaleziony = wiersz;
    // An ASSERT leaves this helper alone, not the test that called it. The caller runs on with
    // nothing chosen, though the failure is already recorded.
    ASSERT_GE(znaleziony, 0) << klucz;
    real::openList(c);
    ASSERT_TRUE(real::listOpen(c));
    real::clickRow(c, znaleziony);
    ASSERT_FALSE(real::listOpen(c));
}

// A number typed into a field entered with a click (its text selected, so replaced).
void wpisz(ui::Control& pole, int liczba)
{
    real::click(pole);
    real::type(pole, std::to_string(liczba));
}

// A command of the postings view's "Operacje" menu, clicked there.
void zMenu(obgui::TFKsieguj& w, const char* pozycja)
{
    // The command chosen here opens a modal window before control comes back, so the hook's
    // answers must be queued before zMenu is called. The item is found by its exact text.
    real::click(*w.m_OpKsgBT);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the menu did not open";
    for (QAction* a : menu->actions())
        if (a->text().toStdString() == pozycja) {
            const QPoint p = menu->actionGeometry(a).center();
            QTest::mouseMove(menu, p);
            QTest::mouseClick(menu, Qt::LeftButton, {}, p);
            real::settle();
            return;
        }
    // The popup is closed before failing, so that an open menu does not swallow the clicks that
    // follow.
    menu->close();
    FAIL() << "no item " << pozycja;
}

// Shared ground of the re-booking tests: account 77 of system 8 with its dictionaries, a logged-in
// operator, a clock fixed at 2011-04-10 and an open register document. Derived fixtures add only
// postings. The destructor undoes the process-wide settings, because each test builds a new
// fixture in the same process.
struct Przeksiegowanie : LedgerDb {
    Przeksiegowanie() : zegar(core::EncodeDate(2011, 4, 10)), nadZegarem(zegar)
    {
        // DATA_OKR closes the reporting period at the end of 2010, which leaves the posting date
        // 2011-04-10 open. The refusal test moves this date to close it.
        exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK, DATA_OKR) VALUES (8, 'OBLIGON', "
             "'Księgowość zobowiązań', '000001', 2011, '2010-12-31')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (14, 'PN', 'Podatek od nieruchomości')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (15, 'PR', 'Podatek rolny')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (16, 'PL', 'Podatek leśny')");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 77, 'A')");
        // A joint-liability account with sub-accounts of property and agricultural tax only.
        for (int z : {14, 15}) {
            // Sub-account numbers are 100000 plus the tax, so tax 14 has 100014. ksieguj uses the
            // same sum, and the two must stay in step. Tax 16 gets no sub-account, which is what
            // disables its field in the window over the taxes.
            exec("INSERT INTO OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) VALUES (" + std::to_string(z) + ", " +
                 std::to_string(100000 + z) + ")");
            exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, " +
                 std::to_string(z) + ", " + std::to_string(100000 + z) + ")");
        }
        // The operator's row and its entry in OP_OPFUN must be in place before the login below,
        // which uses the same name and password.
        exec("INSERT INTO OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) VALUES (10, 'KASJER', 'haslo', 'A')");
        exec("INSERT INTO OP_OPFUN VALUES (10, 8, 'OBKSG')");
        mng::ManagerDB::instance().getConnectionMan()->login(mng::User("KASJER", "haslo"));
        hvtools::DBCounter c;
        // This counter gives posting ids. nastepnyId reads it with the same code 1, system and
        // name, so a change here has to be made there too.
        c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory", 1000);
        c.addCode(2011, mng::SysID(8), "OBNRWP", "Numery wpłat", 1);

        folder = fs::path(db_->folder()) / "ini";
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        obgui::CustomPars::release();
        obgui::CustomPars::instance().setDataKsg(core::EncodeDate(2011, 4, 10));
        obgui::CustomPars::instance().setTyp('W');
        obgui::ustawKsiegujUslugi(std::make_shared<obgui::KsiegujUslugiProgramu>());
        konta::TObConfig::instance(mng::SysID(8)).Rejestr.ID_SYSTEMU = mng::SysID(0);

        // The register open on the same database, document 7.
        mng::Configuration::Link link;
        // The link takes the path of the test's own database as its alias, so register links and
        // postings land in one database. The test of the common commit depends on that.
        link.setId("R1");
        mng::ConnectionInfo ci = link.getConnectionInfo();
        ci.setKind(3);
        ci.setAlias(db_->path());
        ci.setUser("SYSDBA");
        // EXPECT rather than ASSERT, since a constructor cannot hold the return that ASSERT makes
        // on failure.
        EXPECT_TRUE(rdk::openConnection(ci));
        rdk::CurrentMaster::instance().get().setIdDok(7);
    }
    ~Przeksiegowanie() override
    {
        // The window goes first, while the connection, the services and the dictionaries it was
        // opened with still exist. The base class is destroyed after this body.
        w.reset();
        rdk::CurrentMaster::instance().get().setIdDok(0);
        rdk::resetConnection();
        rdk::LinkBufor::instance().clear();
        obgui::ustawKsiegujUslugi(nullptr);
        obgui::CustomPars::release();
        core::SetProgramSettings({});
        // These dictionaries are released through static calls, so they outlive a single fixture.
        // Left alone, they could carry rows of this test into the next one.
        fkdict::KorsaldaOBDC::zwolnij();
        fkdict::StatusOBDC::zwolnij();
        fkdict::BiezaceOBDC::zwolnij();
        fkdict::SlowOperOPDC::zwolnij();
        fkdict::TypyOBDC::zwolnij();
        fkdict::SlOdsOBDC::zwolnij();
        fkdict::FormyOBDC::zwolnij();
        fkdict::SlowRodzDC::zwolnij();
        fkdict::SlZob::zwolnij();
        fkdict::SlRejestr::zwolnij();
        fkdict::SlowPO::zwolnij();
        Data4Ksg::DKFactory::zwolnij();
        TytulMan::zwolnij();
    }

    // Inserts a posting directly, past the windows. Type P is a charge and W a payment; only a
    // payment gets number 55 and form G. Re-booked rows carry form '+', so counting that form
    // leaves these rows out. The date `wyk` serves as both posting and execution date, `biezace`
    // is T for current and N for the balance, and `kontr` is the counter-posting's id, 0 for none.
    void ksieguj(int id, char typ, int zob, int rata, const std::string& kwota, const std::string& wyk,
                 const char* biezace = "T", int kontr = 0)
    {
        exec("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
             "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W, RAZEM, NUMER_WPL, KONTRKSG, FORMA) VALUES (" +
             std::to_string(id) + ", " + std::to_string(100000 + zob) + ", 77, " + std::to_string(zob) + ", 2011, '" +
             typ + "', " + std::to_string(rata) + ", " + kwota + ", '" + wyk + "', '" + wyk + "', '" + biezace +
             "', 'N', 8, 'R', " + std::to_string(zob) + ", 'L', " + (typ == 'W' ? "55" : "NULL") + ", " +
             std::to_string(kontr) + ", " + (typ == 'W' ? "'G'" : "NULL") + ")");
    }

    // The posting window on account 77, the postings view standing on the payment.
    obgui::TFKsieguj& otworz(int idKsg)
    {
        // The account must be selected before the postings view is opened, and the view opened
        // before Locate can find the payment. The menu commands work on the row the view stands
        // on, so this row becomes the base payment.
        w = std::make_unique<obgui::TFKsieguj>(nullptr);
        w->setBiezacaData(core::EncodeDate(2011, 4, 10));
        w->Show();
        w->setBiezacaData(core::EncodeDate(2011, 4, 10));
        w->m_WyborKontaFR->setSystem(mng::SysID(8));
        w->onSelect(mng::EntityID(mng::SysID(8), 77));
        real::show(*w);
        real::click(*w->btKsg);
        EXPECT_TRUE(w->caleKsieg().Locate("ID_KSG", core::Variant(idKsg)));
        return *w;
    }

    std::string tekst(const std::string& sql) { return scalar(sql).toString(); }
    // Looks at the next posting id without using it up: the value is drawn and then cancelled.
    // Called before an action it foretells the first new id; called after, it shows how many ids
    // were consumed.
    int nastepnyId()
    {
        hvtools::DBCounter c;
        c.setCode(1, mng::SysID(8), "OBIDKS");
        const int id = c.getValue();
        c.cancel(id);
        return id;
    }
    // The last window shown, as "caption|text". At least one must have been shown, because back()
    // has no meaning on an empty list.
    std::string ostatni() const { return hook.Shown().back().caption + "|" + hook.Shown().back().text; }

    // The clock is declared before its override because members are built in this order and
    // destroyed in reverse: the override refers to the clock and must not outlive it.
    core::FixedClock zegar;
    core::ClockOverride nadZegarem;
    fs::path folder;
    std::unique_ptr<obgui::TFKsieguj> w;
};

// The base payment 906 of 150.00 (current, property tax, payment number 55); a balance charge
// 903 of agricultural tax, instalment 2, as the counter-posting.
struct SaldoBiezace : Przeksiegowanie {
    SaldoBiezace()
    {
        // Payment 906 points at charge 901 of the same tax, while 903 belongs to another tax,
        // another instalment and the balance. A re-booked row therefore shows by its columns which
        // posting it was modelled on.
        ksieguj(901, 'P', 14, 1, "100.00", "2011-03-15");
        ksieguj(903, 'P', 15, 2, "200.00", "2010-09-15", "N");
        ksieguj(906, 'W', 14, 1, "150.00", "2011-03-10", "T", 901);
    }
    // Answers the window: principal, interest, costs, counter-posting (0: none), then Save;
    // a refused save is followed by Cancel.
    void wypelnij(long long n, long long i, long long c, int kontr = 903, const char* notes = "Korekta")
    {
        // The handler runs after wypelnij has returned, when the window opens, so the arguments
        // are captured by copy; references to them would dangle. The notes are copied as a pointer
        // only and must outlive the handler, as the string literals here do.
        hook.Answer([=, this](ui::Form& f) {
            auto& o = dynamic_cast<T_FRozKsg&>(f);
            EXPECT_EQ(o.Caption(), "Rozksięgowanie wpłaty na saldo i bieżące");
            // The opener's presets are read before any field is touched, for the test to check
            // after the window has closed.
            okno = {o.edInfo->GetCurValue(), o.edNadpl->GetCurValue(), o.cbDotyczy->ItemIndex(), o.cbLZP->Checked()};
            // The counter-posting is chosen before the amounts are set, because choosing it fills
            // principal and interest with a proposal. In the other order the proposal would
            // overwrite the test's figures.
            if (kontr)
                wybierz(*o.cbKontrKsg, kontr);
            o.edSecond->SetCurValue(zl(n));
            o.edFourth->SetCurValue(zl(i));
            o.edFirst->SetCurValue(zl(c));
            o.edOpis->SetText(notes);
            real::click(*o.bbWrite);
            // A modal result of 0 means the save was refused and the window is still open. Without
            // the Cancel its modal loop would not end and the test would hang.
            if (o.ModalResult() == 0)
                real::click(*o.bbCancel);
            if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
                o.RenderToPng(std::string(shots) + "/T_FRozKsg.png");
        });
    }
    struct Okno {
        core::Currency info, nadpl;
        // Starts at -1, so a window that never opened cannot be taken for one preset to item 0.
        int dotyczy = -1;
        bool lzp = false;
    } okno;
};

}  // namespace

TEST_F(SaldoBiezace, APaymentMovedToTheBalanceIsReversedWholeAndStoredBeforeItIsHandedOn)
{
    otworz(906);
    // Taken before the command, since the new rows are expected at consecutive ids from here on.
    const int pierwszy = nastepnyId();
    wypelnij(10000, 500, 300);
    zMenu(*w, "Przeksięgowanie saldo <-> bieżące");
    // The opener's presets: the base amount, the current payment moving to the balance.
    EXPECT_EQ(okno.info, zl(15000));
    EXPECT_EQ(okno.dotyczy, 0);
    EXPECT_FALSE(okno.lzp);

    // The reversal takes principal, interest and costs out of the base payment: no money appears.
    const std::string q = "select TYP || ':' || cast(KWOTA * 100 as integer) || ':' || KONTRKSG || ':' || ID_ZOBOW "
                          "|| ':' || RATA || ':' || BIEZACE || ':' || NUMER_WPL || ':' || FORMA || ':' || NOTES "
                          "from OB_KSIEG where ID_KSG = ";
    // The reversal is 100.00 + 5.00 + 3.00 = 108.00 with a minus. It keeps the tax, instalment and
    // current mark of 906, while the three rows after it take those of 903. All four carry payment
    // number 55. In SQL a NULL in any joined column makes the whole text NULL, so an unfilled
    // column also fails the comparison.
    EXPECT_EQ(tekst(q + std::to_string(pierwszy)), "W:-10800:906:14:1:T:55:+:Korekta");
    EXPECT_EQ(tekst(q + std::to_string(pierwszy + 1)), "W:10000:903:15:2:N:55:+:Korekta");
    EXPECT_EQ(tekst(q + std::to_string(pierwszy + 2)), "D:500:903:15:2:N:55:+:Korekta");
    EXPECT_EQ(tekst(q + std::to_string(pierwszy + 3)), "K:300:903:15:2:N:55:+:Korekta");
    EXPECT_EQ(count("OB_KSIEG", "FORMA = '+'"), 4);
    EXPECT_EQ(tekst("select sum(KWOTA) from OB_KSIEG where FORMA = '+'"), "0");
    // The ids are used; the rows stand in the register and the change log.
    EXPECT_EQ(nastepnyId(), pierwszy + 4);
    EXPECT_EQ(count("RD_LINK", "ID_DOK = 7"), 4);
    EXPECT_EQ(count("OB_KSIEG", "FORMA = '+' and BUDZET = 'P'"), 4);
    ASSERT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 1);
    EXPECT_EQ(tekst("select ID_SYSTEMU || ':' || ID_DANYCH || ':' || KOD_OPERACJI from LZ_LOG where ID_SYSTEMU = 8"), "8:77:3");
    const std::string opis = tekst("select OPIS from LZ_LOG where ID_SYSTEMU = 8");
    EXPECT_NE(opis.find("Wpłata: 100, odsetki: 5, koszty: 3, przeksięgowanie: -108."), std::string::npos) << opis;
}

TEST_F(SaldoBiezace, WithoutACounterPostingOrExtrasTheNewPaymentStaysOnTheBasePayment)
{
    otworz(906);
    const int pierwszy = nastepnyId();
    wypelnij(5000, 0, 0, 0);
    zMenu(*w, "Przeksięgowanie saldo <-> bieżące");
    const std::string q = "select TYP || ':' || cast(KWOTA * 100 as integer) || ':' || KONTRKSG || ':' || ID_ZOBOW "
                          "|| ':' || RATA || ':' || BIEZACE from OB_KSIEG where ID_KSG = ";
    // With no counter-posting both rows point at 906 and keep its tax and instalment; they differ
    // in sign and in the current mark, T against N. Zero interest and zero costs produce no D or K
    // row, hence two rows and not four.
    EXPECT_EQ(tekst(q + std::to_string(pierwszy)), "W:-5000:906:14:1:T");
    EXPECT_EQ(tekst(q + std::to_string(pierwszy + 1)), "W:5000:906:14:1:N");
    EXPECT_EQ(count("OB_KSIEG", "FORMA = '+'"), 2);
}

TEST_F(SaldoBiezace, RefusalsAppendNothing)
{
    struct Przypadek {
        const char* co;
        long long n, i, c;
        const char* okres;
        const char* tekst;
    };
    // Each case breaks one rule. The period case closes the period on the posting date itself, so
    // an equal date is already refused. In the last case 140.00 alone would fit into 150.00, but
    // 140.00 + 8.00 + 3.00 = 151.00 does not, which shows that the sum is compared.
    const Przypadek przypadki[] = {
        {"closed period", 10000, 0, 0, "2011-04-10", "BŁĄD|Data księgowania spoza aktywnego okresu sprawozdawczego"},
        {"no principal", 0, 500, 0, "2010-12-31", "BŁĄD|Nowa wpłata równa zero!"},
        {"more than the base", 14000, 800, 300, "2010-12-31", "BŁĄD|Nowa wpłata większa od bazowej!"},
    };
    otworz(906);
    const int pierwszy = nastepnyId();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.co);
        // The period is changed under an open posting window, so the check has to use the date as
        // it stands at the time of the command.
        exec(std::string("update VK_REJESTR set DATA_OKR = '") + p.okres + "' where ID_SYSTEMU = 8");
        ASSERT_TRUE(w->caleKsieg().Locate("ID_KSG", core::Variant(906)));
        wypelnij(p.n, p.i, p.c);
        // Queued after the window's own answer, because the error message appears while that
        // answer is still running its click on Save.
        hook.AnswerResult(ui::mrOk);
        zMenu(*w, "Przeksięgowanie saldo <-> bieżące");
        EXPECT_EQ(hook.Pending(), 0u);
        EXPECT_EQ(ostatni(), p.tekst);
        EXPECT_EQ(count("OB_KSIEG", "FORMA = '+'"), 0);
        EXPECT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 0);
        EXPECT_EQ(count("RD_LINK"), 0);
    }
    // Three refusals in a row have consumed no posting id.
    EXPECT_EQ(nastepnyId(), pierwszy);
}

TEST_F(SaldoBiezace, RowsTheDatabaseRefusesAreNeitherHandedOnNorLoggedAndTheirIdsGoBack)
{
    exec("CREATE EXCEPTION ODMOWA 'odmowa'");
    // The trigger looks at the notes, which only the re-booked rows carry with this text. The
    // window itself accepts the entry, so the failure comes when the rows are stored.
    exec("CREATE TRIGGER OB_KSIEG_ODMOWA FOR OB_KSIEG BEFORE INSERT AS BEGIN IF (NEW.NOTES = 'ODMOWA') THEN "
         "EXCEPTION ODMOWA; END");
    otworz(906);
    const int pierwszy = nastepnyId();
    wypelnij(10000, 0, 0, 903, "ODMOWA");
    hook.AnswerResult(ui::mrOk);   // the data module's report of the refused row
    zMenu(*w, "Przeksięgowanie saldo <-> bieżące");
    EXPECT_EQ(hook.Shown().back().caption, "Błąd podczas zapisywania zmian danych");
    EXPECT_EQ(count("OB_KSIEG", "FORMA = '+'"), 0);
    EXPECT_EQ(count("RD_LINK"), 0);
    EXPECT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 0);
    EXPECT_EQ(nastepnyId(), pierwszy);
}

TEST_F(SaldoBiezace, TheNewPaymentIsProposedFromWhatTheAccountCanMove)
{
    // Agricultural tax at 36.5% a year on 365 days: 0.1% a day. Counter-posting due
    // 2010-09-15, payment executed 2011-03-10: 176 days, 17.6%.
    exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (9, 'T9', 'R', 'T', 365)");
    exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (9, '2000-01-01', 36.5, 'R')");
    exec("update VK_ZOBOW set ODSETKI = 9, ZAOKR = 2 where ID_ZOBOW = 15");
    otworz(906);
    struct Przypadek {
        long long nadplata, bilansKontr;
        long long n, i;
    };
    // What can move is the smaller of the base payment (150.00) and the overpayment. Below the
    // counter-posting's balance with its interest it is split into principal and the interest
    // it contains (50.00 / 1.176, 150.00 / 1.176); above, the whole balance and its interest.
    for (const Przypadek& p : {Przypadek{5000, 20000, 4252, 748}, Przypadek{90000, 20000, 12755, 2245},
                               Przypadek{90000, 3000, 3000, 528}}) {
        exec("update OB_KSIEG set KWOTA = " + std::to_string(p.bilansKontr) + " / 100.0 where ID_KSG = 903");
        // The account is selected again after the direct update, so that the view is loaded with
        // the new amount of 903 and not the one from the previous round.
        w->onSelect(mng::EntityID(mng::SysID(8), 77));
        real::click(*w->btKsg);
        ASSERT_TRUE(w->caleKsieg().Locate("ID_KSG", core::Variant(906)));
        T_FRozKsg o(w->dataModule());
        o.setPoKoncie(1);
        o.setDotyczy(false);
        // This window is built directly and not through the menu, so the test supplies the
        // overpayment itself. It must be there before the counter-posting is chosen, as that
        // choice computes the proposal.
        o.edNadpl->SetCurValue(zl(p.nadplata));
        real::show(o);
        wybierz(*o.cbKontrKsg, 903);
        EXPECT_EQ(o.edSecond->GetCurValue(), zl(p.n)) << p.nadplata << " " << p.bilansKontr;
        EXPECT_EQ(o.edFourth->GetCurValue(), zl(p.i)) << p.nadplata << " " << p.bilansKontr;
        o.Close();
    }
}

namespace {

// Property tax 300.00 and agricultural 60.00 + 40.00 charged, 400.00 paid to property (906).
struct TrzyPodatki : Przeksiegowanie {
    TrzyPodatki()
    {
        // The figures are made to cancel out: property tax is overpaid by 400.00 - 300.00 =
        // 100.00, and agricultural tax owes 60.00 + 40.00 = 100.00.
        ksieguj(901, 'P', 14, 1, "300.00", "2011-03-15");
        ksieguj(902, 'P', 15, 1, "60.00", "2011-03-15");
        ksieguj(904, 'P', 15, 2, "40.00", "2011-05-15");
        ksieguj(906, 'W', 14, 1, "400.00", "2011-03-10", "T", 901);
    }
};

}  // namespace

TEST_F(TrzyPodatki, TheProposedCorrectionsAreBookedAsTwoPostingsAndLogged)
{
    hook.AnswerResult(ui::mrOk);   // arrears of one tax beside the overpayment of another
    otworz(906);
    const int pierwszy = nastepnyId();
    // One row per instalment range: its bounds, then charges and payments of tax 14, charges of
    // tax 15, and the corrections proposed for both.
    struct Sumy {
        int od, do_;
        long long p14, w14, p15, k14, k15;
    };
    // Capturing by reference is fine here, since the handler runs inside zMenu below, while the
    // test's locals still exist.
    hook.Answer([&](ui::Form& f) {
        auto& o = dynamic_cast<T_FRozKsgZob&>(f);
        EXPECT_EQ(o.Caption(), "Rozksięgowanie na konta księgowe");
        EXPECT_EQ(o.bbWrite->Caption(), "Księguj");
        EXPECT_EQ(o.ed10->Text(), "NIERUCHOMOŚĆ");
        EXPECT_EQ(o.edInfo1->GetCurValue(), zl(40000));
        EXPECT_TRUE(o.cbLZP->Checked());
        EXPECT_TRUE(o.edSecond->Enabled());
        EXPECT_FALSE(o.edThird->Enabled());   // no forest-tax sub-account
        // The sums over a range of instalments and the proposal per tax.
        for (const Sumy& s : {Sumy{2, 0, 0, 0, 4000, 0, 4000}, Sumy{1, 2, 30000, 40000, 10000, -10000, 10000},
                              Sumy{0, 0, 30000, 40000, 10000, -10000, 10000}}) {
            SCOPED_TRACE(s.od);
            wpisz(*o.edRataDo, s.do_);
            wpisz(*o.edRata, s.od);
            EXPECT_EQ(o.edInfo->GetCurValue(), zl(s.p14));
            EXPECT_EQ(o.ed6->GetCurValue(), zl(s.w14));
            EXPECT_EQ(o.edFourth->GetCurValue(), zl(s.p15));
            EXPECT_EQ(o.edFirst->GetCurValue(), zl(s.k14));
            EXPECT_EQ(o.edSecond->GetCurValue(), zl(s.k15));
        }
        // 0.01 off does not balance; an amount on the tax without a sub-account is not booked.
        o.edSecond->SetCurValue(zl(10001));
        hook.AnswerResult(ui::mrOk);
        real::click(*o.bbWrite);
        EXPECT_EQ(ostatni(), "BŁĄD|Korekty muszą bilansować się do zera!");
        EXPECT_EQ(hook.Shown().back().style & 0xF0, 16);
        o.edSecond->SetCurValue(zl(10000));
        // The forest-tax field is disabled but can still be filled from code. Its 5.00 must stay
        // out of the balance check, or the save would be refused, and out of the rows and the log,
        // which shows 0 for that tax.
        o.edThird->SetCurValue(zl(500));
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
            o.RenderToPng(std::string(shots) + "/T_FRozKsgZob.png");
        real::click(*o.bbWrite);
    });
    zMenu(*w, "Rozksięgowanie wpłaty na kilka zobowiązań");
    EXPECT_EQ(hook.Pending(), 0u);

    const std::string q = "select TYP || ':' || cast(KWOTA * 100 as integer) || ':' || KONTRKSG || ':' || ID_ZOBOW "
                          "|| ':' || ID_KONTA_K || ':' || FORMA || ':' || RAZEM from OB_KSIEG where ID_KSG = ";
    // The money leaves sub-account 100014 and arrives on 100015 in the same amount. The second row
    // points at 901, the charge that payment 906 also points at.
    EXPECT_EQ(tekst(q + std::to_string(pierwszy)), "W:-10000:0:14:100014:+:L");
    EXPECT_EQ(tekst(q + std::to_string(pierwszy + 1)), "W:10000:901:15:100015:+:L");
    EXPECT_EQ(count("OB_KSIEG", "FORMA = '+'"), 2);
    EXPECT_EQ(nastepnyId(), pierwszy + 2);
    EXPECT_EQ(count("RD_LINK", "ID_DOK = 7"), 2);
    ASSERT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 1);
    EXPECT_EQ(tekst("select ID_SYSTEMU || ':' || ID_DANYCH || ':' || KOD_OPERACJI from LZ_LOG where ID_SYSTEMU = 8"), "8:77:3");
    const std::string opis = tekst("select OPIS from LZ_LOG where ID_SYSTEMU = 8");
    EXPECT_NE(opis.find("Wpłata na nieruchomość: -100, na rolny: 100, na leśny: 0, "), std::string::npos) << opis;
}

TEST_F(TrzyPodatki, OnTheCurrentPostingsEachTaxCountsItsOverpaymentsOfEarlierYears)
{
    // This payment is marked as balance, yet it has to count for its tax when the window stands on
    // the current postings: the proposal drops from 100.00 to 100.00 - 25.00 = 75.00.
    ksieguj(907, 'W', 15, 1, "25.00", "2010-10-10", "N");
    hook.AnswerResult(ui::mrOk);   // arrears beside an overpayment, at the opening and the refresh
    otworz(906);
    hook.Answer([&](ui::Form& f) {
        auto& o = dynamic_cast<T_FRozKsgZob&>(f);
        ASSERT_EQ(o.cbDotyczy->ItemIndex(), 1);
        EXPECT_EQ(o.ed6->GetCurValue(), zl(40000));
        EXPECT_EQ(o.ed7->GetCurValue(), zl(2500));
        EXPECT_EQ(o.edSecond->GetCurValue(), zl(7500));
        // The balance postings alone: the earlier year's payment, no charge.
        real::openList(*o.cbDotyczy);
        // Item 0 narrows the sums to rows marked N. All charges and payment 906 are marked T, so
        // only the 25.00 of 907 remains.
        real::clickRow(*o.cbDotyczy, 0);
        EXPECT_EQ(o.edInfo->GetCurValue(), zl(0));
        EXPECT_EQ(o.ed6->GetCurValue(), zl(0));
        EXPECT_EQ(o.ed7->GetCurValue(), zl(2500));
        real::click(*o.bbCancel);
    });
    // Answers are used in the order they are queued, so this one has to follow the window's
    // handler. The cancelled window leaves the arrears in place, and the message comes up again.
    hook.AnswerResult(ui::mrOk);
    zMenu(*w, "Rozksięgowanie wpłaty na kilka zobowiązań");
    EXPECT_EQ(hook.Pending(), 0u);
    EXPECT_EQ(count("OB_KSIEG", "FORMA = '+'"), 0);
}

// The re-booked rows, their register links (the register is on this database) and their
// change-log row are one commit: while the row waits, none of them is seen.
TEST_F(SaldoBiezace, TheRowsTheirLinksAndTheirLogRowAreCommittedTogether)
{
    otworz(906);
    wypelnij(10000, 500, 300);
    // The query counts postings and links while the log row is held back; "0/0" means that neither
    // is visible yet. RDB$DATABASE is Firebird's one-row system table, used to return a single
    // line.
    EXPECT_EQ(przyWstrzymanymLogu([&] { zMenu(*w, "Przeksięgowanie saldo <-> bieżące"); },
                                  "select (select count(*) from OB_KSIEG where FORMA = '+') || '/' || "
                                  "(select count(*) from RD_LINK) from RDB$DATABASE"),
              "0/0");
    // Once the log row goes through, everything appears together: the four postings for principal,
    // interest, costs and their reversal, four links and one log row.
    EXPECT_EQ(count("OB_KSIEG", "FORMA = '+' and BUDZET = 'P'"), 4);
    EXPECT_EQ(count("RD_LINK", "ID_DOK = 7"), 4);
    EXPECT_EQ(count("OB_RDK_ZALEGLE"), 0);
    EXPECT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 1);
}
