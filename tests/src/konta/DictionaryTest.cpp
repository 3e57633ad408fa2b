// The ledger's dictionaries on a fresh database made from the project's scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LedgerDb.h"
#include "data/DataSet.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KORSALDAOBDC/KorsaldaOBDC.h"
#include "konta/SLODSOBDC/SlOdsOBDC.h"
#include "konta/SLOWOPEROPDC/SlowOperOPDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLOWRODZDC/SlowRodzDC.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/STATUSOBDC/StatusOBDC.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "manager/config/VKException.h"

namespace {

// GoogleTest builds a new fixture, and with it a new database connection, for each test, while
// instance() hands out one dictionary object for the whole process. A test that uses a further
// dictionary therefore has to add its zwolnij() to the destructor, or the next test would meet
// data read through a connection that is gone.
class Slowniki : public LedgerDb {
protected:
    // The process-wide dictionaries hold streams of this test's connection.
    ~Slowniki() override {
        // This body runs before the LedgerDb part is destroyed, so the dictionaries let go of
        // their streams while the base still exists. The same list runs after tests that touched
        // just one of them.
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
    }
};

// Walks the whole set and leaves the cursor past the last row. A caller that wants to read fields
// afterwards must call First() or Locate() again. Values come back as text, so a numeric code 2 is
// compared as "2".
std::vector<std::string> kolumna(data::DataSet& ds, const std::string& pole) {
    std::vector<std::string> w;
    for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsString());
    return w;
}

// Returns the caught error by value, so a test can check several of its parts after the throw. An
// exception of another type passes through and fails the test. When f throws nothing, the failure
// is recorded and an empty error returned, which lets the remaining expectations run.
template <class F>
mng::VKEDefault blad(F&& f) {
    try {
        f();
    } catch (const mng::VKEDefault& e) {
        return e;
    }
    ADD_FAILURE() << "brak błędu";
    return mng::VKEDefault("", "", "", "", 0);
}

TEST_F(Slowniki, InMemoryMembersHoldTheirRowsInOrderAfterEveryOpen) {
    auto& k = fkdict::KorsaldaOBDC::instance();
    EXPECT_EQ(&k, &fkdict::KorsaldaOBDC::instance());
    // Fetching the instance does not open its set; that takes an explicit open().
    EXPECT_FALSE(k.dataSet().Active());
    k.open();
    // The second open must not append the rows again: the list below has six entries, not twelve.
    k.open();
    EXPECT_EQ(kolumna(k.dataSet(), "TYP"), (std::vector<std::string>{"P", "O", "W", "M", "Z", "D"}));
    // kolumna has left the cursor at the end, so it goes back to the row of type P before the name
    // is read.
    k.dataSet().First();
    EXPECT_EQ(k.dataSet().FieldByName("NAZWA").AsString(), "Przypis do salda");

    auto& s = fkdict::StatusOBDC::instance();
    s.open();
    EXPECT_EQ(kolumna(s.dataSet(), "STATUS"), (std::vector<std::string>{"N", "O", "S"}));
    EXPECT_EQ(kolumna(s.dataSet(), "NAZWA"), (std::vector<std::string>{"Normalne", "Oczekujące", "Storno"}));
    auto& b = fkdict::BiezaceOBDC::instance();
    b.open();
    EXPECT_EQ(kolumna(b.dataSet(), "NAZWA"),
              (std::vector<std::string>{"Księgowania bieżące", "Księgowania do salda"}));
    b.close();
    EXPECT_FALSE(b.dataSet().Active());
}

TEST_F(Slowniki, OperatorsStartWithAllOperatorsAndCopyNoPassword) {
    exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, OPIS, NAZWA_ZEWN, STATUS) "
         "values (7, 'BOGNA', 'tajne', 'Kasa', 'Bogna Nowak', 'B')");
    auto& o = fkdict::SlowOperOPDC::instance();
    o.open();
    data::DataSet& ds = o.dataSet();
    // One row more than the table holds, because the dictionary adds the entry with code 0. The
    // table is counted rather than assumed to hold one operator, so operators created by the
    // scripts do not disturb the check.
    EXPECT_EQ(ds.RecordCount(), 1 + count("OP_OPER"));
    ds.First();
    EXPECT_EQ(ds.FieldByName("KOD_OPER").AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Wszyscy operatorzy");
    EXPECT_EQ(ds.FieldByName("NAZWA_ZEWN").AsString(), "Kod operatora 0 oznacza wybór wszystkich operatorów");
    EXPECT_TRUE(ds.FieldByName("OPIS").IsNull());
    ASSERT_TRUE(ds.Locate("KOD_OPER", core::Variant(7)));
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "BOGNA");
    EXPECT_EQ(ds.FieldByName("NAZWA_ZEWN").AsString(), "Bogna Nowak");
    // BOGNA was inserted with status 'B', yet the dictionary shows 'A', so this column does not
    // repeat the stored value.
    EXPECT_EQ(ds.FieldByName("STATUS").AsString(), "A");
    // The HASLO column exists in the set but stays NULL in each row, including the one whose table
    // row holds 'tajne'.
    for (ds.First(); !ds.Eof(); ds.Next()) EXPECT_TRUE(ds.FieldByName("HASLO").IsNull());
}

TEST_F(Slowniki, PostingTypesInUseWithTheirSortKeyInMemoryOnly) {
    // Status 'U' keeps this type out of the dictionary, which the failed Locate below confirms.
    exec("insert into OB_TYPY (ID, TYP, NAZWA, STATUS) values (50, 'X', 'Wycofany', 'U')");
    auto& t = fkdict::TypyOBDC::instance();
    t.open();
    data::DataSet& ds = t.dataSet();
    EXPECT_FALSE(ds.Locate("TYP", core::Variant("X")));
    // S ranks first with 0 and P second with 1, while W, O and D share rank 2.
    const std::vector<std::pair<std::string, int>> przypadki{{"S", 0}, {"P", 1}, {"W", 2}, {"O", 2}, {"D", 2}};
    for (const auto& [typ, priorytet] : przypadki) {
        ASSERT_TRUE(ds.Locate("TYP", core::Variant(typ))) << typ;
        EXPECT_EQ(ds.FieldByName("PRIORITY").AsInteger(), priorytet) << typ;
    }
    t.open();  // a second open reads and ranks again
    ASSERT_TRUE(ds.Locate("TYP", core::Variant("S")));
    EXPECT_EQ(ds.FieldByName("PRIORITY").AsInteger(), 0);
}

TEST_F(Slowniki, PaymentFormsAndRateTablesFindExactCodesOnly) {
    auto& f = fkdict::FormyOBDC::instance();
    f.open();
    f.setCurCode("G");
    EXPECT_EQ(f.fieldByName("NAZWA").AsString(), "Gotówka");
    EXPECT_EQ(f.fieldByName("WIZARD").AsString(), "K");
    // Codes are compared with case, so "g" does not find the row "G". The failed call must also
    // leave the current row alone, which is why FORMA is read again afterwards.
    EXPECT_EQ(blad([&] { f.setCurCode("g"); }).getTitle(), "W słowniku formy nie znaleziono pozycji o kodzie: g");
    EXPECT_EQ(f.fieldByName("FORMA").AsString(), "G");
    EXPECT_EQ(blad([&] { f.fieldByName("BRAK"); }).getDescription(),
              "TField * FormyOBDC::fieldByName(const AnsiString &)");

    exec("insert into VK_SLW_ODSETEK (KOD, NAZWA) values (3, 'Podatkowe')");
    auto& o = fkdict::SlOdsOBDC::instance();
    o.open();
    o.setCurCode(3);
    EXPECT_EQ(o.getCurCode(), 3);
    EXPECT_EQ(blad([&] { o.setCurCode(7); }).getTitle(), "W słowniku odsetek nie znaleziono pozycji o kodzie: 7");
}

TEST_F(Slowniki, AFailedOpenBecomesTheGeneralErrorWithTheSignature) {
    // The table has to go before open() is called, so that the dictionary's own query is what
    // fails. The title then depends on the database's message and is checked just for not being
    // empty.
    exec("drop table CX_SLOW_RODZ");
    auto& r = fkdict::SlowRodzDC::instance();
    const mng::VKEDefault e = blad([&] { r.open(); });
    EXPECT_FALSE(e.getTitle().empty());
    EXPECT_EQ(e.getDescription(), "void SlowRodzDC::open(void)");
    EXPECT_EQ(e.getSourceFile(), "SLOWRODZDC\\SlowRodzDC");
    EXPECT_EQ(e.getFunction(), "SlowRodzDC::open");
}

// The four rows differ in their VAT mark: 'T', 't', 'N' and an empty string. Adding a row changes
// the "RecordCount: 4" text that the getKodOds error is compared with.
class SlownikZobowiazan : public Slowniki {
protected:
    SlownikZobowiazan() {
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI, VAT) "
             "values (15, 'POD', 'Podatek od nieruchomości', 0, 8.70, 3, 'T')");
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI, VAT) "
             "values (20, 'DZR', 'Dzierżawa', 2, 0, 4, 't')");
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, VAT) values (21, 'NAJ', 'Najem', 'N')");
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, VAT) values (22, 'OPL', 'Opłata', '')");
    }
};

TEST_F(SlownikZobowiazan, NamesOfTheJointAndOfNoLiability) {
    auto& z = fkdict::SlZob::instance();
    struct P {
        int id;
        const char* razem;
        const char* pelna;
        const char* krotka;
    };
    // The second argument matters when the id has no row: 999 with "L" yields the joint
    // liability's names, while 999 with " " raises an error in the next test. Id 0 gives the joint
    // names even with " ", -1 gives empty names, and an existing row such as 15 keeps its own.
    for (const P& p : std::vector<P>{{-1, "L", "", ""},
                                     {0, " ", "Łączne zobowiązanie pieniężne", "ŁZP"},
                                     {999, "L", "Łączne zobowiązanie pieniężne", "ŁZP"},
                                     {15, "l", "Podatek od nieruchomości", "POD"}}) {
        EXPECT_EQ(z.getFullName(p.id, p.razem), p.pelna) << p.id;
        EXPECT_EQ(z.getShortName(p.id, p.razem), p.krotka) << p.id;
    }
}

TEST_F(SlownikZobowiazan, SubstitutionsAndAnswersForMissingLiabilities) {
    auto& z = fkdict::SlZob::instance();
    EXPECT_EQ(z.getZaokr(0), 0);
    EXPECT_EQ(z.getZaokr(-5), 0);
    EXPECT_EQ(z.getZaokr(20), 2);
    // A missing liability is rounded with 2 and raises no error, unlike getOdsetkiOd, which throws
    // for the same id.
    EXPECT_EQ(z.getZaokr(999), 2);
    // Id 0 is answered with the amount stored for liability 15. Raw currency counts
    // ten-thousandths, so 8.70 is 87000.
    EXPECT_EQ(z.getOdsetkiOd(0), core::Currency::fromRaw(87000));
    EXPECT_EQ(z.getKodOds(20), 4);
    EXPECT_TRUE(z.czyVat(15));
    // Only a capital 'T' counts as VAT: 20 carries 't', 21 'N', 22 an empty string, and 999 has no
    // row at all.
    for (int id : {20, 21, 22, 999}) EXPECT_FALSE(z.czyVat(id)) << id;

    const mng::VKEDefault pelna = blad([&] { z.getFullName(999, " "); });
    EXPECT_EQ(pelna.getTitle(), "Nie znaleziono zobowiązania o podanym identyfikatorze!\r"
                                "String SlZob::getFullName(const int _IdZobow, const AnsiString & _Razem)");
    EXPECT_EQ(pelna.getDescription(), pelna.getTitle());
    EXPECT_EQ(pelna.getSourceFile(), "SLZOBDC\\SlZob");
    EXPECT_EQ(pelna.getFunction(), "SlZob::getFullName");

    // Liability 0 has no row of its own and getKodOds does not substitute it.
    EXPECT_EQ(blad([&] { z.getKodOds(0); }).getTitle(),
              "Funkcja: String SlZob::getKodOds(0,)\n\r"
              "Komunikat: Nie znaleziono zobowiązania o podanym identyfikatorze!\r\n"
              "Stan streama:\r\nActive: true\r\nFitered: false\r\nFilter: \r\nRecordCount: 4\r\n");
    // The expected text is 42 characters long. The stream state that may follow it is left out of
    // the comparison.
    EXPECT_EQ(blad([&] { z.getShortName(998, "N"); }).getTitle().substr(0, 42),
              "Funkcja: String SlZob::getShortName(998,N)");
    EXPECT_THROW(z.getOdsetkiOd(999), mng::VKEDefault);
}

TEST_F(Slowniki, SystemsAndNotificationKinds) {
    auto& r = fkdict::SlRejestr::instance();
    EXPECT_EQ(r.getRok(mng::SysID(512)), rok());
    EXPECT_EQ(blad([&] { r.getRok(mng::SysID(4242)); }).getTitle(),
              "Nie znaleziono systemu o podanym identyfikatorze!\rint SlRejestr::getRok(const int _IdSystemu)");

    exec("insert into OB_SLOWPO (RODZAJ_PO, ID_SYSTEMU, NAZWA) values (2, 4096, 'Decyzja')");
    exec("insert into OB_SLOWPO (RODZAJ_PO, ID_SYSTEMU, NAZWA) values (1, 8, 'Nakaz')");
    exec("insert into OB_SLOWPO (RODZAJ_PO, ID_SYSTEMU, NAZWA) values (3, 4096, 'Korekta')");
    auto& po = fkdict::SlowPO::instance();
    // With true the system id filters the rows, so kind 1 of system 8 drops out. With false the id
    // has no effect and three rows return, ordered by kind although they were inserted as 2, 1, 3.
    po.openFiltered(true, mng::SysID(4096));
    EXPECT_EQ(kolumna(po.dataSet(), "RODZAJ_PO"), (std::vector<std::string>{"2", "3"}));
    po.openFiltered(false, mng::SysID(4096));
    EXPECT_EQ(kolumna(po.dataSet(), "RODZAJ_PO"), (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
