// The ledger's own accounts over a real database: systems 8, 33 and 39 apart, owners by
// selector, a person's accounts under exactly one address, the ledger's sums.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DbSchema.h"
#include "SwmSysDb.h"
#include "ManagerTestLink.h"
#include "NOMARIS/PlatformNM.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "swm/ComboKategorie.h"
#include "swm/IdentInputerState.h"
#include "swm/InterfacesMan.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "core/Registry.h"
#include "manager/config/SysRegistry.h"
#include "swm/KsgIntf.h"
#include "swm/SumatorKSG.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"

namespace {

// Account number 5 is stored in both system 8 and system 33, with different texts and owners, so a
// query that forgets the system column shows up as a wrong row. Persons 5 and 15 are not inserted
// here but referred to, which is why addFirms runs first; person 25 and address 26 are added to
// serve as the proxy.
void ksgDb(TestDatabase& db) {
    swmfix::addFirms(swmfix::execOn(db), true);
    for (const char* s : {
             "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (8, 5, 'A', 'Ósemka')",
             "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (33, 5, 'A', 'Trzydzieści trzy')",
             "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (39, 6, 'A', '')",
             "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (8, 7, 'A', 'Inny adres')",
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (25, 'P', 'N', 'Firma Gamma')",
             "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (25, 'Firma Gamma', 'FG')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
             "(26, 25, 'Ełk', 'Polna', '4', '19-300', 'Ełk', 'M')",
             // Account 5 of 8: main owner 5, co-owner 15, proxy 25; account 5 of 33: main owner 15.
             "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 5, 5, 6, 'G')",
             "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 5, 15, 16, 'I')",
             "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 5, 25, 26, 'P')",
             "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (33, 5, 15, 16, 'G')",
             "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 7, 5, 9, 'G')",
             // Account 5 of 8: a charge of 100.00, a payment of 40.25 in 2024.
             "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
             "values (1, 1, 5, 17, 2024, 'P', 100.00, 'N', 8)",
             "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
             "values (2, 1, 5, 17, 2024, 'W', 40.25, 'N', 8)",
             "insert into VK_KATEGORIE (ID_SYSTEMU, ID_KATEG, NAZWA_KTG) values (22, 4, 'Żwir')",
             "insert into VK_KATEGORIE (ID_SYSTEMU, ID_KATEG, NAZWA_KTG) values (22, 9, 'Bruk')",
             "insert into VK_KATEGORIE (ID_SYSTEMU, ID_KATEG, NAZWA_KTG) values (8, 1, 'Inna')",
         })
        db.exec(s);
}

// The data set is a template argument, so it belongs to the fixture type. osoby() turns owners
// into plain numbers, person times ten plus role: 150 is person 15 as main owner, 151 the same
// person as co-owner.
class SwmKsg : public swmfix::SysDb<&ksgDb> {
protected:
    static std::vector<int> osoby(const swm::Wlasciciele& w) { return swmfix::osobyRole(w); }

};

TEST_F(SwmKsg, SystemsNeverSeeEachOthersRows) {
    auto w33 = swm::InterfacesMan::instance().createWymiarIntf(mng::SysID(33));
    // Rows of system 8 leaking in would show here as the text "Ósemka" or as owner 50.
    w33->open(swm::KontoID(mng::SysID(33), 5));
    EXPECT_EQ(w33->readSpecialTrait(), "Trzydzieści trzy");
    EXPECT_EQ(osoby(w33->readWlasc(2)), (std::vector<int>{150}));
    EXPECT_EQ(w33->getSysID().getID(), 33);

    auto w39 = swm::InterfacesMan::instance().createWymiarIntf(mng::SysID(39));
    // Number 5 exists in systems 8 and 33 but not in 39, so the lookup has to fail on the pair of
    // system and number. A failed first open leaves the interface closed.
    EXPECT_THROW(w39->open(swm::KontoID(mng::SysID(39), 5)), swm::VKEKontoNotExists);
    EXPECT_FALSE(w39->isOpen());
    w39->open(swm::KontoID(mng::SysID(39), 6));
    EXPECT_EQ(w39->readSpecialTrait(), "");
    // Closing drops the account but keeps the system. Reading owners afterwards gives an empty
    // list, not an exception.
    w39->close();
    EXPECT_EQ(w39->getSysID().getID(), 39);
    EXPECT_TRUE(w39->readWlasc(2).empty());
}

TEST_F(SwmKsg, MissingAccountAndReplacedInterface) {
    swm::Wymiar w(mng::SysID(8));
    try {
        w.open(swm::KontoID(mng::SysID(8), 6));
        // FAIL() returns from the test body without throwing, so the catch below cannot take it
        // for the expected exception.
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania konta wymiarowego");
        EXPECT_EQ(e.getFunction(), "WymiarIntfKSG::open");
    }
    w.open(swm::KontoID(mng::SysID(8), 5));
    // The object was built for system 8, yet it accepts an account of system 33: the inner
    // interface follows the account's system, not the one given to the constructor.
    w.open(swm::KontoID(mng::SysID(33), 5));
    EXPECT_EQ(w.intf()->getSysID().getID(), 33);
    EXPECT_EQ(w.intf()->getKontoID(), swm::KontoID(mng::SysID(33), 5));
    EXPECT_NO_THROW(w.display());
    // The ledger's account rows are stored without address columns, so the address comes back
    // empty even while the account is open.
    EXPECT_TRUE(w.readAdres().getUlica().empty());

    swm::WlascReader r(mng::SysID(8));
    try {
        // Reading owners fails with the same exception type as open() but under its own title, and
        // the description names both halves of the identifier.
        r.read(swm::KontoID(mng::SysID(8), 6), 2);
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania właścicieli");
        EXPECT_EQ(e.getDescription(),
                  "Konto wymiarowe o identyfikatorze '[ id systemu: 8, id elementu: 6 ]' nie istnieje");
    }
    swm::DocReader d(mng::SysID(8));
    // A document request for an existing ledger account does not throw; the result has an
    // undefined id, and that is what callers have to test.
    EXPECT_FALSE(d.read(swm::KontoID(mng::SysID(8), 5), swm::DocId(3)).getDocId().isDefined());
}

TEST_F(SwmKsg, OwnersBySelectorNeverProxies) {
    swm::WlascReader r(mng::SysID(8));
    const swm::KontoID k(mng::SysID(8), 5);
    // Selector 0 gives the main owner alone, selectors 1 and 2 add the co-owner. Person 25 has
    // status P on this very account and would appear as a number starting with 25.
    EXPECT_EQ(osoby(r.read(k, 0)), (std::vector<int>{50}));
    auto jeden = osoby(r.read(k, 1));
    // Sorting keeps the comparison independent of the order in which the rows are read.
    std::sort(jeden.begin(), jeden.end());
    EXPECT_EQ(jeden, (std::vector<int>{50, 151}));
    auto dwa = osoby(r.read(k, 2));
    std::sort(dwa.begin(), dwa.end());
    EXPECT_EQ(dwa, jeden);
    const auto gl = r.read(k, 0);
    EXPECT_EQ(gl[0].getNazwa(), "Firma Alfa");
}

TEST_F(SwmKsg, LoaderTakesOnlyTheExactPersonAndAddress) {
    swm::KontaLoaderKSG l8(mng::SysID(8));
    // Person 5 owns account 5 under address 6 and account 7 under address 9. Each load must return
    // one of them, so matching by person alone would give two.
    swm::Konta k = l8.load(mng::PodmiotID(5, 6));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].getKontoID(), swm::KontoID(mng::SysID(8), 5));
    EXPECT_EQ(k[0].getOpis(), "Ósemka");
    EXPECT_EQ(k[0].getRola(), "Właściciel główny");
    k = l8.load(mng::PodmiotID(5, 9));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].getKontoID().getElementID(), 7);
    k = l8.load(mng::PodmiotID(15, 16));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].getRola(), "Współwłaściciel");
    // This pair matches a stored row exactly, but with status P, and proxies do not count as
    // holders of the account.
    EXPECT_TRUE(l8.load(mng::PodmiotID(25, 26)).empty());
    // Both halves exist, but in different rows: person 15 lives under 16, and address 6 belongs to
    // person 5.
    EXPECT_TRUE(l8.load(mng::PodmiotID(15, 6)).empty());
    swm::KontaLoaderKSG l33(mng::SysID(33));
    EXPECT_EQ(l33.load(mng::PodmiotID(15, 16)).size(), 1u);
}

TEST_F(SwmKsg, SumsOfTheLedger) {
    swm::SumatorKSG s;
    // An identifier with a system but no element is refused before the database is asked, hence
    // the query count of zero and an invalid result.
    const swm::SumyKonta brak = s.sumuj(swm::KontoID(mng::SysID(8)));
    EXPECT_FALSE(brak.isValid());
    EXPECT_EQ(s.queries(), 0);
    EXPECT_EQ(brak.getSaldoK().raw(), 0);

    // 40.25 paid of 100.00 charged: balance -59.75, pending 59.75.
    const swm::SumyKonta z = s.sumuj(swm::KontoID(mng::SysID(8), 5));
    EXPECT_TRUE(z.isValid());
    // raw() counts ten-thousandths: 40.25 - 100.00 = -59.75, which is -597500. The pending amount
    // is the same sum with a positive sign.
    EXPECT_EQ(z.getSaldoK().raw(), -597500);
    EXPECT_EQ(z.getPrzypisyOcz().raw(), 597500);

    // Account 5 of system 33 has no ledger entries. Zero here shows that the entries of account 5
    // in system 8 are not added in.
    const swm::SumyKonta bez = s.sumuj(swm::KontoID(mng::SysID(33), 5));
    EXPECT_EQ(bez.getSaldoK().raw(), 0);
    EXPECT_EQ(bez.getPrzypisyOcz().raw(), 0);
}

TEST_F(SwmKsg, CategoriesOfOneSystemByName) {
    ui::Form f(nullptr);
    // The form is declared before k, so it is destroyed after it, and k never outlives the form
    // its box was created on.
    auto* box = new ui::ComboBox(&f);
    swm::ComboKategorie k(box);
    k.setSysID(mng::SysID(22));
    // Żwir was inserted before Bruk, so this order comes from sorting by name. The blank entry
    // stands first, and "Inna" of system 8 is left out.
    EXPECT_EQ(box->Items(), (std::vector<std::string>{"", "Bruk", "Żwir"}));
    EXPECT_EQ(k.getIdKategorii(), -1);
    box->SetItemIndex(0);
    // The blank entry counts as no category, the same as no selection at all.
    EXPECT_EQ(k.getIdKategorii(), -1);
    box->SetItemIndex(2);
    // The result is the stored ID_KATEG, not the position: index 2 is Żwir, whose id is 4.
    EXPECT_EQ(k.getIdKategorii(), 4);
    // A system without categories empties the box completely, the blank entry included.
    k.setSysID(mng::SysID(33));
    EXPECT_TRUE(box->Items().empty());
    EXPECT_EQ(k.getIdKategorii(), -1);
}

TEST_F(SwmKsg, SavedIdentifierComesBack) {
    const auto dir = std::filesystem::path(db_->folder()) / "xdg";
    std::filesystem::create_directories(dir);
    // This has to come before the first load. The last argument replaces a value already set, so
    // the settings go under the test database's folder.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    // A first run: no key, nothing defined.
    const swm::IdentInputerState first = swm::loadIdentInputerState(mng::SysID(512));
    EXPECT_FALSE(first.getKontoID().isDefined());
    EXPECT_FALSE(first.getFrameSysID().isDefined());
    // No frame system is given, so loading falls back to the system of the saved account, 22.
    swm::saveIdentInputerState(mng::SysID(512), swm::KontoID(mng::SysID(22), 1234), mng::SysID());
    const swm::IdentInputerState s = swm::loadIdentInputerState(mng::SysID(512));
    EXPECT_EQ(s.getKontoID(), swm::KontoID(mng::SysID(22), 1234));
    EXPECT_EQ(s.getFrameSysID().getID(), 22);
    mng::SysRegistry reg(mng::SysID(512), "SWMIdentInputer", false);
    EXPECT_EQ(reg.readString("Ident", ""), "1234");
    // A frame system given explicitly wins over the account's own: 1 comes back, not 8.
    swm::saveIdentInputerState(mng::SysID(512), swm::KontoID(mng::SysID(8), 5), mng::SysID(1));
    EXPECT_EQ(swm::loadIdentInputerState(mng::SysID(512)).getFrameSysID().getID(), 1);
    EXPECT_EQ(swm::currentSystemID().getID(), 512);
}

}  // namespace
