// The register's loader with spouses and the saver, on a real embedded database.
#include <gtest/gtest.h>

#include "../NOMARIS/NomarisDb.h"
#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/Podmiot.h"
#include "NOMARIS/VKExceptionNM.h"
#include "core/DateTime.h"
#include "transfer/SaverNM.h"

using namespace nms;

namespace {

// Googletest builds a new fixture for each test, so each starts with its own database object. The
// login matters to the saver tests: KASIA is the name they expect in the operator columns.
struct Register : ::testing::Test {
    NomarisDb db;
    void SetUp() override {
        db.addOperator(5, "KASIA", "$NMAD");
        ASSERT_TRUE(db.login("KASIA"));
    }
    // The spouse ids are pasted into the SQL as text, so a test can pass "NULL" or the id of a
    // person who does not exist.
    void addCouple(int id, int idAdresu, const std::string& x, const std::string& y) {
        db.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (" + std::to_string(id) +
                ", 'M', 'N', 'Kowalscy')");
        db.exec("insert into NM_MALZ (ID_OSOBY, NAZWA, ID_OSOBY_X, ID_OSOBY_Y) values (" + std::to_string(id) +
                ", 'Kowalscy', " + x + ", " + y + ")");
        db.addAdres(idAdresu, id, "Radom", "Wspólna");
    }
    // Returns the extra text of the loader's exception and, on request, its message through title.
    // Without an exception title keeps its earlier value. Other exception types pass through and
    // fail the test.
    std::string loadError(LoaderNM& loader, const mng::PodmiotID& id, std::string* title = nullptr) {
        try {
            loader.load(id, false);
        } catch (const VKExceptionNM& e) {
            if (title) *title = e.getMessage();
            return e.getExtra();
        }
        return "no error";
    }
};

}  // namespace

TEST_F(Register, CoupleLoadsWithBothSpouses) {
    db.addFiz(1, "Kowalski", "Jan", "70010112345", "", 10, "Kielce");
    db.addAdres(9, 1, "Busko");  // the lowest address is taken
    db.addFiz(2, "Kowalska", "Ewa", "72020212345", "", 20, "Kielce");
    addCouple(3, 30, "1", "2");
    LoaderNM loader(*db.man(), nullptr, true);
    // The -1 leaves the address open, so the loader has to find the couple's address 30 itself.
    Podmiot p = loader.load(mng::PodmiotID(3, -1), false);
    const OsobaMlz& m = p.getOsobaMlz();
    EXPECT_EQ(p.getNazwa(), "Kowalscy");
    EXPECT_EQ(p.getMiasto().text(), "Radom");
    EXPECT_EQ(m.getMaz().getImie().text(), "Jan");
    // Address 9 was inserted after 10, so the choice goes by id and not by order of insertion.
    EXPECT_EQ(m.getMaz().getAdres().getId().getValue(), 9);
    EXPECT_EQ(m.getMaz().getAdres().getMiasto().text(), "Busko");
    EXPECT_EQ(m.getZona().getPesel().text(), "72020212345");
    EXPECT_EQ(m.getZona().getAdres().getMiasto().text(), "Kielce");

    // main data only reads no detail and no spouse
    Podmiot main = loader.load(mng::PodmiotID(3, 30), true);
    EXPECT_EQ(main.getRodzajObslugiwany(), 'N');
    // a run of one kind prepares its detail statement once
    loader.load(mng::PodmiotID(1, -1), false);
    loader.load(mng::PodmiotID(2, -1), false);
    EXPECT_EQ(loader.cachedKind(), 'F');
}

TEST_F(Register, LoadErrorsNameTheMissingPersonOrSpouse) {
    db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Kielce");
    db.addPrw(2, "Spółka", "", "", 20, "Kielce");
    // Three broken couples: 3 has no husband id, 4 has a legal person as wife, and 5 has a wife id
    // without a row.
    addCouple(3, 30, "NULL", "1");
    addCouple(4, 40, "1", "2");
    addCouple(5, 50, "1", "77");
    // This person has a main row but no address, and the loader reports that as a person not
    // found.
    db.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA) values (6, 'F', 'Bez adresu')");
    LoaderNM loader(*db.man(), nullptr, true);
    std::string title;

    EXPECT_EQ(loadError(loader, mng::PodmiotID(6, -1), &title),
              "W bazie nie ma osoby o przekazanym identyfikatorze: [ id osoby: 6, id adresu: nieokreślony ]");
    EXPECT_EQ(title, "Błąd podczas próby wczytania danych osobowych");

    // The text names the husband because his id is the null one. The title shows address 30
    // although -1 was asked for, so the couple's own row was read before its spouses.
    EXPECT_EQ(loadError(loader, mng::PodmiotID(3, -1), &title),
              "Identyfikator jednego z małżonków jest nieokreślony (wczytywanie danych męża)");
    EXPECT_EQ(title, "Błąd podczas wczytywania danych małżeństwa ([ id osoby: 3, id adresu: 30 ])");

    EXPECT_EQ(loadError(loader, mng::PodmiotID(4, -1), &title),
              "Przekazany obiekt nie dotyczy osoby fizycznej (id: 2, rodzaj: Osoba prawna)");
    EXPECT_EQ(title, "Błąd podczas określania danych osobowych małżonka");

    EXPECT_EQ(loadError(loader, mng::PodmiotID(5, -1)),
              "W bazie nie ma osoby fizycznej o identyfikatorze: [ id osoby: 77, id adresu: nieokreślony ] "
              "(wczytywanie danych żony)");

    // after the errors the loader reads again, the markers reset
    EXPECT_EQ(loader.load(mng::PodmiotID(1, 10), false).getNazwa(), "Kowalski Jan");
    // rfind with position 0 tests for a prefix. A marker left over from the failed wife of couple
    // 5 would give "osoby fizycznej o" here, which does not match.
    EXPECT_EQ(loadError(loader, mng::PodmiotID(6, -1), &title).rfind("W bazie nie ma osoby o", 0), 0u);
    EXPECT_NO_THROW(loader.load(mng::PodmiotID(), false));  // an undefined pair reads nothing
}

TEST_F(Register, SaverWritesNewEntitiesInOneTransaction) {
    // The generators hand out the next value, so the first saved entity gets person 501 and
    // address 701.
    db.exec("set generator GEN_ID_OSOBY to 500");
    db.exec("set generator GEN_ID_ADRESU to 700");
    SaverNM saver(*db.man());

    auto* f = new OsobaFiz();
    f->setNazwisko("Zielińska");
    f->setImie("Ola");
    f->setPesel("90010112345");
    Adres a;
    a.setMiasto("Płock");
    a.setTypAdresu(Defines::taBrak);  // unset type: stored as I
    const mng::PodmiotID ids = saver.save(Podmiot(f, a));
    EXPECT_EQ(ids, mng::PodmiotID(501, 701));
    // In SQL a null operand makes the whole concatenation null, so this comparison also proves
    // that none of the six columns is null.
    EXPECT_EQ(db.text("select NAZWA || '|' || RODZAJ_OSB || '|' || OS_FIZYCZNA || '|' || CHG_KOD || '|' || "
                      "REJ_OPERATOR || '|' || CHG_OPERATOR from NM_MAIN where ID_OSOBY = 501"),
              "Zielińska Ola|F|T|W|KASIA|KASIA");
    EXPECT_EQ(db.count("NM_MAIN", "ID_OSOBY = 501 and CHG_DATA is not null and RB_NUMER is null and OPER_OSB is null"), 1);
    EXPECT_EQ(db.text("select PESEL || NAZWISKO_UP from NM_FIZ where ID_OSOBY = 501"), "90010112345ZIELIŃSKA");
    EXPECT_EQ(db.text("select TYP_ADRESU || ID_OSOBY || MIASTO_UP from NM_ADRES where ID_ADRESU = 701"), "I501PŁOCK");

    // a display name past the column is cut to 80 characters
    auto* prw = new OsobaPrw();
    // The column takes 80 characters, not bytes: 70 x's leave room for the ten of "Żółć spółk",
    // although six of those take two bytes each in UTF-8. The detail table keeps the full name, as
    // the count below shows.
    prw->setNazwaPln(std::string(70, 'x') + "Żółć spółka z o.o.");
    const mng::PodmiotID pid = saver.save(Podmiot(prw, a));
    EXPECT_EQ(db.text("select NAZWA from NM_MAIN where ID_OSOBY = " + std::to_string(pid.getIdOsoby())),
              std::string(70, 'x') + "Żółć spółk");
    EXPECT_EQ(db.count("NM_PRAWNE", "NAZWA like '%spółka z o.o.'"), 1);

    // a refused detail row leaves nothing of the entity behind
    auto* bad = new OsobaFiz();
    // Without a surname the detail row is refused. The counts of 2 are the two entities saved
    // above, so neither a main row nor an address of this one remains.
    bad->setImie("Bez nazwiska");
    EXPECT_THROW(saver.save(Podmiot(bad, a)), std::exception);
    EXPECT_EQ(db.count("NM_MAIN"), 2);
    EXPECT_EQ(db.count("NM_ADRES"), 2);

    // a stored person with a new address gets only the address
    auto* stored = new OsobaFiz();
    // The person has an id and the address has none, and this mix makes the saver insert an
    // address under 501 and leave the number of main rows at 2.
    stored->setId(OsobaID(501));
    stored->setNazwisko("Zielińska");
    stored->setImie("Ola");
    Podmiot again(stored, a);
    const mng::PodmiotID second = saver.save(again);
    EXPECT_EQ(second.getIdOsoby(), 501);
    EXPECT_EQ(db.count("NM_ADRES", "ID_OSOBY = 501"), 2);
    EXPECT_EQ(db.count("NM_MAIN"), 2);
}

TEST_F(Register, SaverUpdatesAndChangesKind) {
    db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Kielce");
    SaverNM saver(*db.man());
    LoaderNM loader(*db.man(), nullptr, true);

    Podmiot p = loader.load(mng::PodmiotID(1, 10), false);
    // The new object carries the stored id 1 but another kind, so the save must remove the natural
    // person's detail row and write a legal person's one under the same id.
    auto* prw = new OsobaPrw();
    prw->setId(OsobaID(1));
    prw->setNazwaPln("Kowalski i Syn");
    // The copy keeps id 10, so the save updates that row and returns the same pair of ids.
    Adres moved = p.getAdres();
    moved.setMiasto("Sandomierz");
    EXPECT_EQ(saver.save(Podmiot(prw, moved)), mng::PodmiotID(1, 10));
    EXPECT_EQ(db.count("NM_FIZ", "ID_OSOBY = 1"), 0);
    EXPECT_EQ(db.count("NM_PRAWNE", "ID_OSOBY = 1 and NAZWA = 'Kowalski i Syn'"), 1);
    EXPECT_EQ(db.text("select RODZAJ_OSB || NAZWA from NM_MAIN where ID_OSOBY = 1"), "PKowalski i Syn");
    EXPECT_EQ(db.text("select MIASTO from NM_ADRES where ID_ADRESU = 10"), "Sandomierz");

    // an update of an address that has no row changes nothing and raises nothing
    Adres ghost = moved;
    ghost.setId(AdresID(999));
    auto* same = new OsobaPrw();
    same->setId(OsobaID(1));
    same->setNazwaPln("Kowalski i Syn");
    EXPECT_NO_THROW(saver.save(Podmiot(same, ghost)));
    EXPECT_EQ(db.count("NM_ADRES"), 1);
}

TEST_F(Register, SaverWritesCoupleIdsAndSkipsAMissingAccountColumn) {
    // The account columns are gone before the saver is built, while the couple below still carries
    // an account number. The save has to go through without them.
    db.exec("alter table NM_MAIN drop RB_LK");
    db.exec("alter table NM_MAIN drop RB_NUMER");
    SaverNM saver(*db.man());
    auto* m = new OsobaMlz();
    m->setNazwa("Nowakowie");
    // Only the husband is set. The wife's undefined id is stored as -1 and not as null, which
    // would have made the concatenation below null. No person 41 exists here, so the saver accepts
    // a spouse id without a row.
    m->setMazId(OsobaID(41));
    m->setRachunekBankowy(RachunekBankowy("12 1234 5678 9012 3456 7890 1234"));
    Adres a;
    a.setMiasto("Radom");
    const mng::PodmiotID ids = saver.save(Podmiot(m, a));
    EXPECT_EQ(db.text("select NAZWA || '|' || ID_OSOBY_X || '|' || ID_OSOBY_Y from NM_MALZ where ID_OSOBY = " +
                      std::to_string(ids.getIdOsoby())),
              "Nowakowie|41|-1");
}

TEST_F(Register, ChangePairTakenOnlyWhenComplete) {
    db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Kielce");
    // The stored operator differs from the one logged in, so the test can tell a kept name from a
    // newly written one.
    db.exec("update NM_MAIN set CHG_OPERATOR = 'ADAM', CHG_DATA = '2020-05-06 07:08:09' where ID_OSOBY = 1");
    LoaderNM loader(*db.man(), nullptr, true);
    SaverNM saver(*db.man());
    saver.save(loader.load(mng::PodmiotID(1, 10), false));
    EXPECT_EQ(db.text("select CHG_OPERATOR from NM_MAIN where ID_OSOBY = 1"), "ADAM");

    db.exec("update NM_MAIN set CHG_DATA = null where ID_OSOBY = 1");  // operator without a date
    // Dates count in days, so 1.0 / 24 is one hour, a margin between the clock read here and the
    // time stored by the save.
    const double before = core::Now() - 1.0 / 24;
    saver.save(loader.load(mng::PodmiotID(1, 10), false));
    // With the date missing, the stored ADAM is dropped too, and the save writes the current
    // operator and time as a pair.
    EXPECT_EQ(db.text("select CHG_OPERATOR from NM_MAIN where ID_OSOBY = 1"), "KASIA");
    EXPECT_GE(db.scalar("select CHG_DATA from NM_MAIN where ID_OSOBY = 1").toDateTime(), before);
}
