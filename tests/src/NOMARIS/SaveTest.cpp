// Saving entities through PodmiotDB and its data module on a real embedded database: ids
// from the procedures, stamps, names, uniqueness, constraint texts, repeatable saves.
#include <gtest/gtest.h>

#include "NomarisDb.h"
#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/TNMPodmiotDM.h"
#include "NOMARIS/VKExceptionNM.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"
#include "xml/XMLSequence.h"

using namespace nms;

namespace {

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.addOperator(5, "JAN", "$NMAD;$NMOS");
        db.addOperator(6, "WLASNE", "$NMMW;$NMAD");
        ASSERT_TRUE(db.login("JAN"));
        c = std::make_unique<ConnectionNM>(db.man());
        p = std::make_unique<PodmiotDB>(c.get());
    }
    void TearDown() override {
        p.reset();
        c.reset();
    }
    // The main row is posted when its nested rows are appended; a control would put it
    // back into edit on typing.
    data::Field& main(const char* n) {
        data::DataSet* ds = p->getDataSet(0);
        if (ds->State() == data::DataSetState::dsBrowse) ds->Edit();
        return p->fieldByName(0, n);
    }
    data::Field& detail(const char* n) { return p->fieldByName(1, n); }
    data::Field& address(const char* n) { return p->fieldByName(2, n); }

    // A new natural person with one address, saved.
    mng::PodmiotID newFiz(const std::string& surname, const std::string& nip, const std::string& pesel = {}) {
        p->append('F');
        detail("NAZWISKO").SetAsString(surname);
        detail("IMIE").SetAsString("Jan");
        if (!pesel.empty()) detail("PESEL").SetAsString(pesel);
        if (!nip.empty()) main("NIP").SetAsString(nip);
        address("MIASTO").SetAsString("Łódź");
        p->applyUpdates();
        return p->getPodmiotID();
    }

    NomarisDb db;
    std::unique_ptr<ConnectionNM> c;
    std::unique_ptr<PodmiotDB> p;
};

}  // namespace

TEST_F(SaveTest, NewPersonGetsIdsStampsAndComposedName) {
    p->append('F');
    EXPECT_EQ(p->getState(), 'A');
    EXPECT_FALSE(p->getPodmiotID().isDefined());
    EXPECT_EQ(main("ID_OSOBY").AsInteger(), -1001);
    EXPECT_EQ(address("ID_ADRESU").AsInteger(), -1001);
    EXPECT_EQ(address("TYP_ULICY").AsString(), "ul.");
    detail("NAZWISKO").SetAsString(" Kowalski ");
    detail("IMIE").SetAsString("Jan ");
    detail("PESEL").SetAsString("44051401359");
    address("MIASTO").SetAsString("Łódź");
    address("ULICA").SetAsString("Piotrkowska");
    p->applyUpdates();
    EXPECT_EQ(p->getState(), 'B');
    const mng::PodmiotID id = p->getPodmiotID();
    EXPECT_EQ(id.getIdOsoby(), db.scalar("select gen_id(GEN_ID_OSOBY, 0) from rdb$database").toInt());
    EXPECT_EQ(id.getIdAdresu(), db.scalar("select gen_id(GEN_ID_ADRESU, 0) from rdb$database").toInt());
    const std::string where = " where ID_OSOBY = " + std::to_string(id.getIdOsoby());
    EXPECT_EQ(db.text("select NAZWA from NM_MAIN" + where), "Kowalski Jan");
    EXPECT_EQ(db.text("select NAZWISKO from NM_FIZ" + where), "Kowalski");
    EXPECT_EQ(db.text("select IMIE from NM_FIZ" + where), "Jan ");  // no leading blank: kept as typed
    EXPECT_EQ(db.text("select NAZWISKO_UP from NM_FIZ" + where), "KOWALSKI");
    EXPECT_EQ(db.text("select REJ_OPERATOR from NM_MAIN" + where), "JAN");
    EXPECT_NE(db.text("select REJ_DATA from NM_MAIN" + where), "<null>");
    EXPECT_EQ(db.text("select CHG_KOD from NM_MAIN" + where), "W");
    EXPECT_EQ(db.text("select OS_FIZYCZNA from NM_MAIN" + where), "T");
    EXPECT_EQ(db.text("select MIASTO_UP from NM_ADRES" + where), "ŁÓDŹ");
    EXPECT_EQ(db.text("select LCHG_OPERATOR from NM_ADRES" + where), "JAN");
    EXPECT_EQ(db.text("select OPER_OSB from NM_MAIN" + where), "<null>");  // no own-data-only right

    // A second new entity in the module's life: the next temporary id.
    p->append('P');
    EXPECT_EQ(main("ID_OSOBY").AsInteger(), -1002);
    p->cancelUpdates();
    EXPECT_EQ(p->getState(), 'B');

    // Opened again and read back as a Podmiot.
    p->open(id);
    Podmiot loaded = p->getPodmiot();
    EXPECT_EQ(loaded.getOsobaFiz().getPesel().value(), "44051401359");
    EXPECT_EQ(loaded.getAdresText(false), "Łódź, ul. Piotrkowska");
    p->applyUpdates();  // nothing pending in state B
    EXPECT_EQ(p->getState(), 'B');
    p->close();
    EXPECT_FALSE(p->getPodmiot().isDefined());
    EXPECT_EQ(p->getDataSet(3), nullptr);
}

TEST_F(SaveTest, LongNamesAreCutTo80AndTrimmed) {
    p->append('P');
    detail("NAZWA").SetAsString(std::string(79, 'A') + " Spółka");
    detail("NAZWA_SKR").SetAsString("A");
    address("MIASTO").SetAsString("Gdańsk");
    p->applyUpdates();
    const std::string where = " where ID_OSOBY = " + std::to_string(p->getPodmiotID().getIdOsoby());
    EXPECT_EQ(db.text("select NAZWA from NM_MAIN" + where), std::string(79, 'A'));
    EXPECT_EQ(db.text("select OS_FIZYCZNA from NM_MAIN" + where), "N");
}

TEST_F(SaveTest, RepeatedNumbersAreRefusedWithinOneKind) {
    const mng::PodmiotID first = newFiz("Nowak", "123-456-32-18", "44051401359");
    // The same NIP typed in another form, same kind: refused before anything is written.
    p->append('F');
    detail("NAZWISKO").SetAsString("Inny");
    detail("IMIE").SetAsString("Adam");
    main("NIP").SetAsString("1234563218");
    address("MIASTO").SetAsString("Łódź");
    try {
        p->applyUpdates();
        FAIL();
    } catch (const VKEPodmiotUnique& e) {
        EXPECT_EQ(e.getField(), 0);
        EXPECT_EQ(e.getDetails(), "Naruszenie unikalności wartości pola");
        EXPECT_EQ(e.getDescription(), "Nomaris zawiera już osobę o takim samym numerze NIP: '1234563218'");
        EXPECT_EQ(e.getStateText(), "A");
        xmlLib::XMLSequence x("exception");
        e.addXMLAttributes(x);
        EXPECT_NE(x.ToXML().find("<PodmiotUnique"), std::string::npos);
    }
    EXPECT_EQ(p->getState(), 'A');
    main("NIP").Clear();
    detail("PESEL").SetAsString("44051401359");
    EXPECT_THROW(p->applyUpdates(), VKEPodmiotUnique);
    detail("PESEL").Clear();
    p->applyUpdates();  // corrected and saved
    const mng::PodmiotID second = p->getPodmiotID();

    // A legal person may share the NIP of a natural person.
    p->append('P');
    detail("NAZWA").SetAsString("Firma");
    main("NIP").SetAsString("123-456-32-18");
    main("REGON").SetAsString("610188201");
    address("MIASTO").SetAsString("Łódź");
    p->applyUpdates();

    // Editing without touching the NIP counts nothing; the own NIP never collides.
    p->edit(first);
    detail("IMIE").SetAsString("Janusz");
    p->applyUpdates();
    EXPECT_EQ(db.text("select NAZWA from NM_MAIN where ID_OSOBY = " + std::to_string(first.getIdOsoby())),
              "Nowak Janusz");
    // A NIP entered where it was empty counts as changed.
    p->edit(second);
    main("NIP").SetAsString("123-45-63-218");
    try {
        p->applyUpdates();
        FAIL();
    } catch (const VKEPodmiotUnique& e) {
        EXPECT_EQ(e.getValue(), "123-45-63-218");
        EXPECT_EQ(e.getStateText(), "E");
    }
    EXPECT_EQ(p->getState(), 'E');
}

// The reduced edition's register (its connection made as the reduced edition makes it):
// REGON, PESEL, then NIP, and a legal person's repeated NIP is a question, not a refusal.
TEST_F(SaveTest, ReducedEditionAsksBeforeSavingALegalPersonsRepeatedNip) {
    p.reset();
    c = std::make_unique<ConnectionNM>(db.man(), true);
    p = std::make_unique<PodmiotDB>(c.get());
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    auto legal = [&](const std::string& name, const std::string& nip, const std::string& regon) {
        p->append('P');
        detail("NAZWA").SetAsString(name);
        main("NIP").SetAsString(nip);
        if (!regon.empty()) main("REGON").SetAsString(regon);
        address("MIASTO").SetAsString("Łódź");
        p->applyUpdates();
    };
    legal("Alfa", "123-456-32-18", "610188201");
    newFiz("Nowak", "526-000-12-46", "44051401359");
    ASSERT_TRUE(hook.Shown().empty());
    const std::string sameNip = "NIP = '1234563218' or NIP = '123-456-32-18'";

    // No: refused as in the full edition, nothing written, the input kept.
    hook.AnswerResult(ui::mrNo);
    try {
        legal("Beta", "1234563218", "");
        FAIL();
    } catch (const VKEPodmiotUnique& e) {
        EXPECT_EQ(e.getField(), 0);
    }
    ASSERT_EQ(hook.Shown().size(), 1u);
    const ui::ModalRecord& asked = hook.Shown()[0];
    EXPECT_EQ(asked.caption, "Kontrola poprawności danych");
    EXPECT_EQ(asked.text, "W bazie danych występuje już osoba o tym samym numerze NIP.\n"
                          "Czy pomimo tego zapisać wprowadzone dane?");
    EXPECT_EQ(asked.style & 0xF, ui::MB_YESNO);
    EXPECT_EQ(asked.style & 0xF00, ui::MB_DEFBUTTON2) << "No is the default";
    EXPECT_EQ(p->getState(), 'A');
    EXPECT_EQ(db.count("NM_MAIN", sameNip), 1);

    // Yes: the same input is saved.
    hook.AnswerResult(ui::mrYes);
    p->applyUpdates();
    EXPECT_EQ(p->getState(), 'B');
    EXPECT_EQ(db.count("NM_MAIN", sameNip), 2);

    // REGON comes first: a repeated REGON is refused before the NIP is asked about.
    try {
        legal("Gamma", "1234563218", "610188201");
        FAIL();
    } catch (const VKEPodmiotUnique& e) {
        EXPECT_EQ(e.getField(), 2);
    }
    // PESEL before NIP, and a natural person's repeated NIP is refused without a question.
    for (const char* pesel : {"44051401359", ""}) {
        try {
            newFiz("Inny", "5260001246", pesel);
            FAIL();
        } catch (const VKEPodmiotUnique& e) {
            EXPECT_EQ(e.getField(), *pesel ? 1 : 0) << pesel;
        }
    }
    EXPECT_EQ(hook.Shown().size(), 2u);
}

TEST_F(SaveTest, MarriedCouplesAreNotCheckedForUniqueNumbers) {
    newFiz("Nowak", "1234563218");
    p->append('M');
    detail("NAZWA").SetAsString("Nowakowie");
    main("NIP").SetAsString("1234563218");
    address("MIASTO").SetAsString("Łódź");
    p->applyUpdates();
    EXPECT_EQ(db.count("NM_MAIN", "NIP = '1234563218'"), 2);
}

TEST_F(SaveTest, RefusedSaveNamesTheConstraintAndCanBeRepeated) {
    p->append('F');
    detail("NAZWISKO").SetAsString("Bez");
    detail("IMIE").SetAsString("Miasta");
    try {
        p->applyUpdates();
        FAIL();
    } catch (const VKEPodmiotApply& e) {
        EXPECT_EQ(e.getDescription(), "Nieokreślona nazwa miejscowości");
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby zapisu danych podmiotu do bazy");
        EXPECT_NE(e.getMessage().find("NM_CST_ADR_MIASTO"), std::string::npos) << e.getMessage();
        EXPECT_EQ(e.getFunction(), "PodmiotDB::applyUpdates");
    }
    EXPECT_EQ(p->getState(), 'A');
    EXPECT_EQ(db.count("NM_MAIN"), 0);
    // The input is still there, in edit: corrected and saved.
    EXPECT_EQ(detail("NAZWISKO").AsString(), "Bez");
    address("MIASTO").SetAsString("Sopot");
    p->applyUpdates();
    EXPECT_EQ(db.count("NM_ADRES", "MIASTO = 'Sopot'"), 1);
    EXPECT_EQ(db.count("NM_FIZ", "NAZWISKO = 'Bez'"), 1);
}

TEST_F(SaveTest, OpeningErrors) {
    const mng::PodmiotID id = newFiz("Nowak", "");
    db.addFiz(100, "Obcy", "Adres", "", "", 500, "Kraków");
    try {
        p->open(mng::PodmiotID());
        FAIL();
    } catch (const VKExceptionNM& e) {
        EXPECT_EQ(e.getMessage(), "W bazie danych nie istnieje osoba o podanym identyfikatorze");
    }
    try {
        p->open(mng::PodmiotID(id.getIdOsoby(), 500));
        FAIL();
    } catch (const VKEPodmiotDB& e) {
        EXPECT_EQ(e.getDescription(), "Tabela NM_ADRES nie zawiera rekordu z adresem o identyfikatorze równym\r" +
                                          mng::PodmiotID(id.getIdOsoby(), 500).toString());
        EXPECT_EQ(e.getStateText(), "C");
    }
    p->open(mng::PodmiotID(id.getIdOsoby()));
    EXPECT_EQ(p->getState(), 'B');
    try {
        p->edit(mng::PodmiotID(999));
        FAIL();
    } catch (const VKEPodmiotDB&) {
        FAIL() << "the data module's error passes unwrapped";
    } catch (const VKExceptionNM& e) {
        EXPECT_EQ(e.getMessage(), "W bazie danych nie istnieje osoba o podanym identyfikatorze");
    }
    EXPECT_EQ(p->getState(), 'C');
    try {
        p->appendAddress(OsobaID(999));
        FAIL();
    } catch (const VKEPodmiotDB& e) {
        EXPECT_EQ(e.getDescription(), "Błąd podczas dodawania nowego adresu");
        EXPECT_EQ(e.getMessage(), "W bazie danych nie istnieje osoba o podanym identyfikatorze");
    }
    // A person without addresses opens when no address is asked for.
    db.exec("delete from NM_ADRES where ID_OSOBY = 100");
    p->open(mng::PodmiotID(100));
    EXPECT_EQ(p->getState(), 'B');
}

TEST_F(SaveTest, NewAddressAndOwnersOfOwnDataOnly) {
    ASSERT_TRUE(db.login("WLASNE"));
    const mng::PodmiotID id = newFiz("Własny", "");
    const std::string where = " where ID_OSOBY = " + std::to_string(id.getIdOsoby());
    EXPECT_EQ(db.text("select OPER_OSB from NM_MAIN" + where), "6");
    EXPECT_EQ(db.text("select OPER_ADR from NM_ADRES" + where), "6");
    EXPECT_TRUE(p->isOwnerOk());

    p->appendAddress(OsobaID(id.getIdOsoby()));
    EXPECT_EQ(p->getState(), 'M');
    address("MIASTO").SetAsString("Zgierz");
    p->applyUpdates();
    const mng::PodmiotID added = p->getPodmiotID();
    EXPECT_EQ(added.getIdOsoby(), id.getIdOsoby());
    EXPECT_NE(added.getIdAdresu(), id.getIdAdresu());
    EXPECT_EQ(db.text("select MIASTO from NM_ADRES where ID_ADRESU = " + std::to_string(added.getIdAdresu())), "Zgierz");
    EXPECT_EQ(db.count("NM_ADRES", "ID_OSOBY = " + std::to_string(id.getIdOsoby())), 2);

    // Someone else's record: the owner check refuses it; without the restriction it passes.
    db.exec("update NM_MAIN set OPER_OSB = 5" + where);
    p->open(id);
    EXPECT_FALSE(p->isOwnerOk());
    EXPECT_EQ(p->getOwner().getName(), "JAN");
    ASSERT_TRUE(db.login("JAN"));
    EXPECT_TRUE(p->isOwnerOk());
}

// A deletion and its change-log rows are one transaction: a log that cannot be written
// leaves the person, and the next deletion writes both.
TEST_F(SaveTest, DeletionAndItsChangeLogCommitTogether) {
    const mng::PodmiotID id = newFiz("Usuwany", "");
    db.exec("CREATE EXCEPTION E_LOG 'dziennik niedostępny'");
    db.exec("CREATE TRIGGER LZ_LOG_TEST FOR LZ_LOG BEFORE INSERT AS BEGIN EXCEPTION E_LOG; END");
    EXPECT_THROW(p->erase(id), VKEPodmiotApply);
    EXPECT_EQ(db.count("NM_MAIN", "ID_OSOBY = " + std::to_string(id.getIdOsoby())), 1);
    EXPECT_EQ(db.count("NM_ADRES", "ID_OSOBY = " + std::to_string(id.getIdOsoby())), 1);
    EXPECT_EQ(db.count("LZ_LOG", "ID_SYSTEMU = 9999"), 0);

    db.exec("DROP TRIGGER LZ_LOG_TEST");
    p->erase(id);
    EXPECT_EQ(db.count("NM_MAIN", "ID_OSOBY = " + std::to_string(id.getIdOsoby())), 0);
    EXPECT_EQ(db.count("LZ_LOG", "ID_SYSTEMU = 9999 and KOD_OPERACJI = 11 and ID_DANYCH = " +
                                     std::to_string(id.getIdOsoby())),
              1);
    EXPECT_EQ(db.count("LZ_LOG", "ID_SYSTEMU = 9999 and KOD_OPERACJI = 12"), 1);
}
