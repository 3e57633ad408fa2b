// The payment-order manager's connection and login, and its data module's parties and
// orders, on the program's database and on a second database of the transfers system.
#include "PrzelewyDb.h"

#include "core/DateTime.h"
#include "core/IniFile.h"

#include <functional>
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TdmModul.h"
#include "ui/MessageBox.h"

using przelewy::PrzelewyMng;
using przelewy::TOsoba;
using przelewy::TPrzelew;

namespace {

// Runs fn and gives back the message of the core::Exception it throws. Exceptions of other types
// pass through and fail the test. The text returned when nothing is thrown equals no expected
// message, so a constructor that succeeds shows up as a plain mismatch.
std::string bladBudowy(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const core::Exception& e) {
        return e.message();
    }
    return "(brak błędu)";
}

// Builds a party of the given kind, 0 for a debtor and 1 for a creditor, without touching numer,
// so zapiszOsobe treats it as new. The account is typed with blanks on purpose: the tests expect
// it stored as 10101270-0008241391300000, blanks gone and the hyphen kept.
TOsoba strona(int kind, const std::string& name) {
    TOsoba o;
    o.rodzaj = kind;
    o.setNazwa(name, "", "", "");
    o.setRachunek("09", "1010 1270-0008 2413 9130 0000");
    o.bank = "NBP O/Okręgowy";
    o.uwagi = "uwaga";
    return o;
}

// The kind goes to the order alone; the parties stay a debtor (0) and a creditor (1) whatever it
// is. The id is left unset, which makes zapiszPrzelew insert.
TPrzelew zlecenie(int kind) {
    TPrzelew p;
    p.rodzaj = kind;
    p.dluznik = strona(0, "Gmina Żółkiewka");
    // Replaces the account set by strona, so the debtor's and the creditor's columns differ and a
    // swap of the two sides would be noticed.
    p.dluznik.setRachunek("12", "10203040-5555");
    p.wierzyciel = strona(1, "Urząd Skarbowy");
    p.kwota = 123.45;
    p.tytul = "<NIP:123><SF:PIT-4>";
    // The 14:30 is there to be lost: the register test compares DATA with the bare date.
    p.data = core::EncodeDateTime(2011, 3, 1, 14, 30, 0, 0);
    return p;
}

}  // namespace

// The constructor looks up the links of application 27, so each part calls links() before it
// builds a manager. A failed construction has to leave dmModul() null.
TEST_F(PrzDb, ConnectionRulesAndTheirMessages) {
    links({});
    EXPECT_EQ(bladBudowy([] { PrzelewyMng m; }), "W pliku konfiguracyjnym nie jest zdefiniowany system REMITTA!");
    EXPECT_EQ(przelewy::dmModul(), nullptr);

    // Two links: the choice is shown; cancelled, no link.
    links({main_->path(), other_->path()});
    // Queued before the constructor runs, because the choice appears inside it and an unanswered
    // modal fails the test.
    hook.AnswerResult(ui::mrCancel);
    EXPECT_EQ(bladBudowy([] { PrzelewyMng m; }), "Łącze do systemu REMITTA jest nieokreślone!");
    EXPECT_EQ(hook.Shown().size(), 1u);

    // A link to the program's own database: its connection, nothing freed at the end.
    links({main_->path()});
    {
        // The inner block ends the manager's life early, so that what its destructor does to the
        // data module and to the shared connection can be checked after it.
        PrzelewyMng m;
        EXPECT_TRUE(m.isConnected());
        EXPECT_EQ(m.getConnection(), mainMan());
        EXPECT_FALSE(m.ownsConnection());
        ASSERT_NE(przelewy::dmModul(), nullptr);
        EXPECT_EQ(przelewy::dmModul()->getConnection(), mainMan());
    }
    // The data module goes with its manager, while the program's connection stays open because the
    // manager did not own it.
    EXPECT_EQ(przelewy::dmModul(), nullptr);
    EXPECT_TRUE(mainMan()->isConnected());

    // The module's settings file given to the manager is the one read.
    const std::string ini = main_->folder() + "/INNE.INI";
    // Written before the manager is built, since construction is what reads the settings; 5 is a
    // value the test can recognise afterwards.
    core::IniFile(ini).writeInteger("Ogólne", "FORMAT_PEL", 5);
    // The blanks around the path must be cut off: plik is compared with the bare path.
    PrzelewyMng m("  " + ini + " ");
    EXPECT_EQ(przelewy::ustawienia.plik, ini);
    EXPECT_EQ(przelewy::ustawienia.formatPel, 5);
}

// GOSC has no rows in OP_OPFUN, yet login() succeeds without a warning: on the program's own
// connection the operator is already logged in and the rights are not questioned.
TEST_F(PrzDb, LoginOnTheSharedConnectionAsksNothingWhateverTheRights) {
    loginAs("GOSC");
    PrzelewyMng m;
    EXPECT_TRUE(m.login());
    EXPECT_EQ(przdb::loginDialogs(), 0);
    EXPECT_TRUE(hook.Shown().empty());
}

// Three managers in turn meet the second database in three states: operator unknown, known without
// rights, known with one right. The dialog counter and the list of shown modals run on through all
// three blocks, so later checks compare totals.
TEST_F(PrzDb, OwnConnectionLogsInSilentlyOrShowsTheDialogAndWarnsWithoutRights) {
    links({other_->path()});
    {
        // KASJER unknown there: the dialog, with the operator proposed; cancelled.
        PrzelewyMng m;
        EXPECT_TRUE(m.ownsConnection());
        EXPECT_NE(m.getConnection(), mainMan());
        // fakeLoginDialog reports a cancel, so login() fails; it also counts the call and keeps
        // the proposed name for the next two checks.
        EXPECT_FALSE(m.login());
        EXPECT_EQ(przdb::loginDialogs(), 1);
        EXPECT_EQ(przdb::proposedUser(), "KASJER");
    }
    // HASLO is copied as the main database holds it, not retyped, so both databases store the same
    // value for KASJER and the silent login can match.
    const std::string digest = text(*main_, "select HASLO from OP_OPER where KOD_OPER = 41");
    other_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'KASJER', '" + digest + "', 'A')");
    {
        // Known there without any right of the transfers system: logged in, with the warning.
        PrzelewyMng m;
        // The warning is a modal raised within login(), so its answer has to be waiting
        // beforehand.
        hook.AnswerResult(ui::IDOK);
        EXPECT_TRUE(m.login());
        // The operator's number is the one from the second database, 7, not the 41 he has in the
        // program's own.
        EXPECT_EQ(m.getConnection()->getUser().getID(), 7);
        ASSERT_EQ(hook.Shown().size(), 1u);
        EXPECT_EQ(hook.Shown()[0].text, "Brak uprawnień do systemu!");
        EXPECT_EQ(hook.Shown()[0].caption, "Przelewy");
        // The mask keeps the icon bits of the message box style and drops the button bits, so the
        // check does not depend on which buttons are shown.
        EXPECT_EQ(hook.Shown()[0].style & 0xF0, ui::MB_ICONWARNING);
        EXPECT_TRUE(m.login());  // logged in already: nothing more
        EXPECT_EQ(hook.Shown().size(), 1u);
    }
    // A single right for application 27 is enough to stop the warning; PRZIN stands for having at
    // least one.
    other_->exec("insert into OP_OPFUN values (7, 27, 'PRZIN')");
    {
        PrzelewyMng m;
        EXPECT_TRUE(m.login());
        EXPECT_EQ(hook.Shown().size(), 1u);  // no new warning
    }
    EXPECT_EQ(przdb::loginDialogs(), 1);
    // The second database lives as long as the suite, so the operator is removed to let other
    // tests find KASJER unknown there again.
    other_->exec("delete from OP_OPER where KOD_OPER = 7");
}

// Setting a generator to 700 makes the next number 701, so the expected ids are exact and
// independent of the tests run before.
TEST_F(PrzDb, IdsComeFromTheProcedures) {
    PrzelewyMng m;
    przelewy::TdmModul& dm = *przelewy::dmModul();
    main_->exec("set generator PRZ_GEN_PRZELEWY to 700");
    main_->exec("set generator PRZ_GEN_PRZELEWY_KH to 300");
    EXPECT_EQ(dm.nowyIdPrzelewu(), 701);
    EXPECT_EQ(dm.nowyIdOsoby(), 301);
    // Setting this generator to 1 makes the next numbering call fail, once. The call after it
    // gives 702, right behind 701, so the failure uses up no number.
    main_->exec("set generator PRZ_GEN_AWARIE to 1");
    EXPECT_THROW(dm.nowyIdPrzelewu(), core::Exception);
    EXPECT_EQ(dm.nowyIdPrzelewu(), 702);
}

// Follows two parties through insert, read, update and search. The table is emptied and the
// generator set to 10 first, so they get 11 and 12.
TEST_F(PrzDb, PartiesStoredReadAndFound) {
    PrzelewyMng m;
    przelewy::TdmModul& dm = *przelewy::dmModul();
    main_->exec("delete from PRZ_PRZELEWY");
    main_->exec("set generator PRZ_GEN_PRZELEWY_KH to 10");

    // A new party: numbered by the procedure, the apostrophe as typed, no person id.
    TOsoba a = strona(0, "Kowalski i O'Brien 'Spółka'");
    // Zero means no person here and must reach the table as null, not as 0.
    a.idOsoby = 0;
    ASSERT_TRUE(dm.zapiszOsobe(a));
    EXPECT_EQ(a.numer, 11);
    // setNazwa was given four parts, three of them empty, and the stored name ends in three
    // blanks; the comparison has to include them.
    EXPECT_EQ(text(*main_, "select NAZWA from PRZ_PRZELEWY where NUMER_DW = 11"), "Kowalski i O'Brien 'Spółka'   ");
    // In SQL a null in any joined part makes the whole text null, so this one comparison also
    // proves that none of the columns is empty. The closing 41 is KASJER's number.
    EXPECT_EQ(text(*main_, "select KOD || '|' || RACHUNEK || '|' || LK || '|' || BANK || '|' || NOTES || '|' || "
                           "OPER_IN from PRZ_PRZELEWY where NUMER_DW = 11"),
              "D|10101270-0008241391300000|09|NBP O/Okręgowy|uwaga|41");
    EXPECT_EQ(text(*main_, "select ID_OSOBY from PRZ_PRZELEWY where NUMER_DW = 11"), "<null>");

    TOsoba w = strona(1, "Urząd Skarbowy w Łodzi");
    w.idOsoby = 5;
    ASSERT_TRUE(dm.zapiszOsobe(w));
    // Kind 1 is stored as the letter W, followed here by person id 5.
    EXPECT_EQ(text(*main_, "select KOD || ID_OSOBY from PRZ_PRZELEWY where NUMER_DW = 12"), "W5");

    // Read back as stored.
    TOsoba r;
    ASSERT_TRUE(dm.wczytajOsobe(12, 1, r));
    EXPECT_EQ(r.numer, 12);
    EXPECT_EQ(r.rodzaj, 1);
    EXPECT_EQ(r.getNazwa(), "Urząd Skarbowy w Łodzi   ");
    EXPECT_EQ(r.lk, "09");
    // The bank number is the eight digits in front of the hyphen.
    EXPECT_EQ(r.nrBanku, "10101270");
    EXPECT_EQ(r.getRachunek(false), "10101270-0008241391300000");
    EXPECT_EQ(r.bank, "NBP O/Okręgowy");
    EXPECT_EQ(r.idOsoby, 5);
    // Starts as a copy of the party just read, so the check after the failed read shows that numer
    // was left alone.
    TOsoba nic = r;
    EXPECT_FALSE(dm.wczytajOsobe(12, 0, nic));  // a creditor, not a debtor
    EXPECT_EQ(nic.numer, 12);

    // An update with no person id leaves ID_OSOBY; the list is positioned by the caller.
    ASSERT_TRUE(dm.filtrujOsoby(1, false, ""));
    r.idOsoby = -1;
    r.bank = "PKO BP";
    ASSERT_TRUE(dm.zapiszOsobe(r));
    EXPECT_EQ(text(*main_, "select BANK || '|' || ID_OSOBY || '|' || OPER_CHNG from PRZ_PRZELEWY where NUMER_DW = 12"),
              "PKO BP|5|41");
    // Still two rows: the save with numer 12 changed its row and added none.
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_PRZELEWY").toInt(), 2);

    // Filters: all of a kind, or the text anywhere in the upper-cased name.
    struct Case {
        int kind;
        const char* filter;
        int rows;
    };
    // The kind limits the search as well as the text: "SKARB" finds nothing among debtors although
    // a creditor's name holds it. "brien" matches inside O'Brien whatever the case of the letters.
    for (const Case& c : {Case{0, "", 1}, Case{1, "", 1}, Case{0, "brien", 1}, Case{0, "SKARB", 0},
                          Case{1, "skarbowy w", 1}, Case{1, "xyz", 0}}) {
        ASSERT_TRUE(dm.filtrujOsoby(c.kind, true, c.filter)) << c.filter;
        EXPECT_EQ(dm.cdsOsoby().RecordCount(), c.rows) << c.kind << " '" << c.filter << "'";
    }
    // Blanks around the text are ignored; the result is the party's number, or -1 when no party of
    // that kind matches.
    EXPECT_EQ(dm.szukajOsoby(" brien ", 0), 11);
    EXPECT_EQ(dm.szukajOsoby("brien", 1), -1);
    EXPECT_TRUE(dm.znajdzOsobe(11, 0));
    EXPECT_FALSE(dm.znajdzOsobe(11, 1));
}

TEST_F(PrzDb, PartyNumberingFailureWritesNothingAndARetryIsStillAnInsert) {
    PrzelewyMng m;
    przelewy::TdmModul& dm = *przelewy::dmModul();
    main_->exec("delete from PRZ_PRZELEWY");
    // Arms a single failure of the numbering, so the second save of the same party below goes
    // through without a reset.
    main_->exec("set generator PRZ_GEN_AWARIE to 1");
    TOsoba a = strona(0, "Nowak");
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(dm.zapiszOsobe(a));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Błąd przy próbie określenia identyfikatora osoby!");
    EXPECT_EQ(a.numer, -1);

    // A write the table refuses: reported, the party keeps no number, and
    // the next save of the same party inserts it rather than changing another row.
    ASSERT_TRUE(dm.zapiszOsobe(a));
    const int first = a.numer;
    TOsoba b = strona(0, "Zieliński");
    // The remark "odmowa" makes the table refuse the row, which puts the failure after the
    // numbering and not in it.
    b.uwagi = "odmowa";
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(dm.zapiszOsobe(b));
    EXPECT_EQ(hook.Shown().back().caption, "Błąd wewnętrzny programu");
    // rfind with position 0 tests for a prefix; what follows it is the database's own text and is
    // not compared.
    EXPECT_EQ(hook.Shown().back().text.rfind("Błąd bazy danych - ", 0), 0u) << hook.Shown().back().text;
    EXPECT_EQ(b.numer, -1);
    b.uwagi = "krótko";
    ASSERT_TRUE(dm.zapiszOsobe(b));
    EXPECT_NE(b.numer, first);
    // Both names in number order prove that the retry added a second row and left Nowak's as it
    // was.
    EXPECT_EQ(text(*main_, "select list(NAZWA, ',') from (select NAZWA from PRZ_PRZELEWY order by NUMER_DW)"),
              "Nowak   ,Zieliński   ");
}

// Five orders get the ids 41 to 45, one for each kind tried. Kind 7 has no letter of its own and
// falls back to P, the same as kind 0.
TEST_F(PrzDb, OrdersRegisteredWithKindLettersIdsAndCheckDigits) {
    PrzelewyMng m;
    przelewy::TdmModul& dm = *przelewy::dmModul();
    main_->exec("delete from PRZ_NREJPRZEL");
    main_->exec("set generator PRZ_GEN_PRZELEWY to 40");
    struct Case {
        int kind;
        const char* letter;
    };
    // Follows the generator in step: raised before each comparison, it goes 41, 42 and so on, and
    // then serves to find the row.
    int id = 40;
    for (const Case& c : {Case{0, "P"}, Case{1, "W"}, Case{2, "Z"}, Case{3, "S"}, Case{7, "P"}}) {
        TPrzelew p = zlecenie(c.kind);
        p.status = "X";
        ASSERT_TRUE(dm.zapiszPrzelew(p));
        EXPECT_EQ(p.id, ++id);
        EXPECT_EQ(text(*main_, "select RODZAJ from PRZ_NREJPRZEL where ID_PRZEL = " + std::to_string(id)), c.letter);
    }
    // Id 44 is the fourth case, kind 3. The two accounts and check digits differ, so this also
    // shows that each side went to its own columns.
    EXPECT_EQ(text(*main_, "select WN || '|' || WN_BANK || '|' || WN_KONTO || '|' || WN_LK || '|' || MA || '|' || "
                           "MA_KONTO || '|' || MA_LK || '|' || P_TYTUL || '|' || ID_SYSTEM || '|' || STATUS || '|' || "
                           "OPER_IN from PRZ_NREJPRZEL where ID_PRZEL = 44"),
              "Gmina Żółkiewka   |NBP O/Okręgowy|10203040-5555|12|Urząd Skarbowy   |10101270-0008241391300000|09|"
              "<NIP:123><SF:PIT-4>|REMITTA|X|41");
    // Multiplied by 100 the amount 123.45 becomes the whole number 12345, which can be compared
    // exactly.
    EXPECT_EQ(main_->scalar("select P_KWOTA * 100 from PRZ_NREJPRZEL where ID_PRZEL = 44").toInt64(), 12345);
    // The issue date without its time.
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL where DATA = '2011-03-01'").toInt(), 5);

    // An existing order is updated in its row.
    TPrzelew p = zlecenie(0);
    // An id that is already set turns the save into an update. Row 42 was written with kind 1, so
    // the letter there changes from W to P as well.
    p.id = 42;
    p.kwota = 16;
    ASSERT_TRUE(dm.zapiszPrzelew(p));
    EXPECT_EQ(p.id, 42);
    EXPECT_EQ(text(*main_, "select RODZAJ || '|' || P_KWOTA || '|' || OPER_CHNG from PRZ_NREJPRZEL where ID_PRZEL = 42"),
              "P|16.00000000000000|41");
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 5);
    // No row has this id: the save must report the miss and return false, not insert.
    p.id = 999;
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(dm.zapiszPrzelew(p));
    EXPECT_EQ(hook.Shown().back().text, "Not database error - Przelew nie został znaleziony!");
}

// An order may hold an id only once its row is stored. The test fails first in the numbering and
// then in the write, and expects -1 after both.
TEST_F(PrzDb, FailedRegistrationGivesNoId) {
    PrzelewyMng m;
    przelewy::TdmModul& dm = *przelewy::dmModul();
    main_->exec("delete from PRZ_NREJPRZEL");
    main_->exec("set generator PRZ_GEN_AWARIE to 1");
    TPrzelew p = zlecenie(0);
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(dm.zapiszPrzelew(p));
    EXPECT_EQ(hook.Shown().back().text, "Błąd przy próbie określenia identyfikatora przelewu!");
    EXPECT_EQ(p.id, -1);

    p.tytul = "odmowa";  // refused by the table
    hook.AnswerResult(ui::IDOK);
    EXPECT_FALSE(dm.zapiszPrzelew(p));
    EXPECT_EQ(hook.Shown().back().text.rfind("Błąd bazy danych - ", 0), 0u) << hook.Shown().back().text;
    // The numbering had succeeded this time, so the id has to be taken back; otherwise the retry
    // below would look for a row to update and find none.
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 0);
    p.tytul = "czynsz";
    ASSERT_TRUE(dm.zapiszPrzelew(p));
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 1);
}

// The order carries check digits for both sides, but this register has no columns for them, so the
// save has to leave them out and still succeed.
TEST_F(PrzDb, RegisterWithoutCheckDigitColumnsOnTheModulesOwnConnection) {
    const std::string digest = text(*main_, "select HASLO from OP_OPER where KOD_OPER = 41");
    other_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (8, 'KASJER', '" + digest + "', 'A')");
    other_->exec("insert into OP_OPFUN values (8, 27, 'PRZDO')");
    links({other_->path()});
    {
        PrzelewyMng m;
        ASSERT_TRUE(m.login());
        TPrzelew p = zlecenie(3);
        ASSERT_TRUE(przelewy::dmModul()->zapiszPrzelew(p));
        // OPER_IN is 8, the operator's number in the second database, because the order is written
        // under that connection's login.
        EXPECT_EQ(text(*other_, "select RODZAJ || WN_KONTO || '|' || OPER_IN from PRZ_NREJPRZEL where ID_PRZEL = " +
                                    std::to_string(p.id)),
                  "S10203040-5555|8");
        EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL where ID_PRZEL = " + std::to_string(p.id)).toInt(), 0);
    }
    other_->exec("delete from OP_OPER where KOD_OPER = 8");
}

// The fixture started the Manager as system 512, so everything is closed and started again as
// system 27. The order matters: init, links, selectLink, connect, then login.
TEST_F(PrzDb, InTheTransfersSystemItselfNoLinkIsAsked) {
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised()) m.done();
    // Drops the configuration left from the first start, so that the links come from the calls
    // below.
    m.getConfiguration().clear();
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
    m.init(27, 1, (std::filesystem::path(main_->folder()) / "errors_log.xml").string());
    links({main_->path()});
    ASSERT_TRUE(m.selectLink());
    m.connect();
    loginAs("GOSC");
    // Set after connecting: a manager that still consulted the links would show the choice between
    // two, and the unanswered modal would fail the test.
    links({main_->path(), other_->path()});  // would be asked for anywhere else
    PrzelewyMng p;
    EXPECT_EQ(p.getConnection(), mainMan());
    EXPECT_FALSE(p.ownsConnection());
    EXPECT_TRUE(p.login());
    EXPECT_TRUE(hook.Shown().empty());
}
