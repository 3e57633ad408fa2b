// The property-tax units over a real database: systems 4096 and 32 apart, a unit without a
// property, owners with proxies and correspondence addresses, decisions and declarations,
// a person's units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "SwmSysDb.h"
#include "ManagerTestLink.h"
#include "NOMARIS/PlatformNM.h"
#include "TestDatabase.h"
#include "core/DateTimeFormat.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "swm/InterfacesMan.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"
#include "swm/tx/TxIntf.h"

namespace {

// Runs once for the suite, after the schema is built, and its rows are shared by all the tests
// below, so a test that changed them would affect the others. Units 1510, 1511 and 1530 belong to
// system 4096 and 1520 to system 32; 1511 deliberately has no row in TX_JED2NIER.
void txDb(TestDatabase& db) {
    db.runScript(swmfix::fixturePath("tx.sql"));
    // The true adds address 9 for company 5, which the first owner row of unit 1510 uses as its
    // second address. Company 25 is not among these firms and is inserted below.
    swmfix::addFirms(swmfix::execOn(db), true);
    // Many of these inserts name no columns, so their values depend on the column order of the
    // tables; a column added in the middle would shift them.
    for (const char* s : {
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (25, 'P', 'N', 'Kancelaria')",
             "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (25, 'Kancelaria', 'K')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
             "(26, 25, 'Ełk', 'Polna', '4', '19-300', 'Ełk', 'M')",
             "insert into TX_JED_OPOD values (4096, 1510, 'Dom', 'N', 'N', 1)",
             "insert into TX_JED_OPOD values (4096, 1511, 'Bez nieruchomości', 'N', 'N', 1)",
             "insert into TX_JED_OPOD values (32, 1520, 'Hala', 'T', 'N', 2)",
             "insert into TX_JED_OPOD values (4096, 1530, 'Stara', 'N', 'T', 1)",
             "insert into TX_JED2NIER (ID_KONTA_W, TYP_UL, NAZWA_UL, NUMER_TX, LOKAL_TX, KOD, MIASTO, POCZTA) values "
             "(1510, 'ul.', 'Słoneczna', '12', '3', '19-300', 'Ełk', 'Ełk')",
             "insert into TX_JED2NIER (ID_KONTA_W, NAZWA_UL, NUMER_TX, MIASTO) values (1520, 'Fabryczna', '1', 'Ełk')",
             "insert into TX_JED2NIER (ID_KONTA_W, NAZWA_UL, NUMER_TX, MIASTO) values (1530, 'Stara', '1', 'Ełk')",
             // 1510: owner 5 with a correspondence address of its own, co-owner 15 with
             // proxy 25, a former owner 25 ('bw'), a former co-owner 15 ('bs'), an archived row.
             "insert into TX_JED2WL values (1510, 5, 6, 5, 9, 1, 2, '2020-01-01', null, 'T', 'ww', 'N')",
             "insert into TX_JED2WL values (1510, 15, 16, 25, 26, 1, 2, null, null, 'N', 'ws', 'N')",
             "insert into TX_JED2WL values (1510, 25, 26, 0, 0, 1, 1, null, null, 'N', 'bw', 'N')",
             "insert into TX_JED2WL values (1510, 15, 16, null, null, 1, 4, null, null, 'N', 'bs', 'N')",
             "insert into TX_JED2WL values (1510, 25, 26, null, null, 1, 1, null, null, 'T', 'ww', 'T')",
             "insert into TX_JED2WL values (1520, 5, 6, null, null, 1, 1, null, null, 'T', 'WW', 'N')",
             "insert into TX_JED2WL values (1530, 5, 6, null, null, 1, 1, null, null, 'T', 'ww', 'N')",
             "insert into TX_DECYZJE values (1510, 77, 'FN.3120.1.2024', '2024-02-15', 'KOR/1')",
             "insert into TX_WYMIAR_P values (1520, 2009, 3, 88, 'N', 10, 0, 0)",
             "insert into TX_DEKLARACJE values (1520, 3, 2009, '2009-01-31')",
         })
        db.exec(s);
}

// The filling function is a template argument, so this suite gets a static database of its own,
// separate from any suite built on another function.
class SwmTx : public swmfix::SysDb<&txDb> {
protected:
    // Person id * 10 + role, sorted within each main/other group as the database returns them.
    static std::vector<int> osoby(const swm::Wlasciciele& w) { return swmfix::osobyRole(w); }

};

TEST_F(SwmTx, UnitsOpenOnlyWithAPropertyAndInTheirOwnSystem) {
    // Legal persons' factory is the fourth, after leases, vehicle tax and natural persons.
    auto& man = swm::InterfacesMan::instance();
    EXPECT_EQ(man.getFactory(mng::SysID(32)), std::next(man.begin(), 3)->get());
    EXPECT_EQ(man.getFactory(mng::SysID(4096)), std::next(man.begin(), 2)->get());

    // One interface object is used for all the attempts on system 4096, so that the state left by
    // a failed open can be checked afterwards.
    auto w = swm::InterfacesMan::instance().createWymiarIntf(mng::SysID(4096));
    EXPECT_EQ(w->getSysID().getID(), 4096);
    w->open(swm::KontoID(mng::SysID(4096), 1510));
    EXPECT_EQ(w->readAdres().getUlica(), "Słoneczna");
    EXPECT_EQ(w->readAdres().getTypUl(), "ul.");
    EXPECT_EQ(w->readAdres().getLokal(), "3");
    EXPECT_EQ(w->readAdres().getPoczta(), "Ełk");
    // Three different causes: 1511 has no property, 1520 exists but under system 32, and 9999 is
    // not there at all.
    for (int id : {1511, 1520, 9999}) {
        try {
            w->open(swm::KontoID(mng::SysID(4096), id));
            FAIL() << id;
        } catch (const swm::VKEKontoNotExists& e) {
            EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania konta wymiarowego");
            EXPECT_EQ(e.getFunction(), "WymiarIntfTX::open");
            // All three causes have to report the same title, function and line, so a caller
            // cannot tell them apart from the error.
            EXPECT_EQ(e.getLine(), 65);
        }
    }
    // A failed open leaves the account opened before it in place: the id and the address are still
    // those of 1510.
    EXPECT_EQ(w->getKontoID(), swm::KontoID(mng::SysID(4096), 1510));
    EXPECT_EQ(w->readAdres().getUlica(), "Słoneczna");

    auto p = swm::InterfacesMan::instance().createWymiarIntf(mng::SysID(32));
    p->open(swm::KontoID(mng::SysID(32), 1520));
    EXPECT_EQ(p->readAdres().getUlica(), "Fabryczna");
    p->close();
    EXPECT_FALSE(p->isOpen());
    // Closing forgets the account but not the system, so the object can be opened again for
    // another unit of system 32.
    EXPECT_EQ(p->getKontoID().getSysID().getID(), 32);

    // The owners' reader checks the unit only: 1511 has no property and still reads.
    swm::WlascReader r(mng::SysID(4096));
    // A unit without owners gives an empty list, not an exception.
    EXPECT_TRUE(r.read(swm::KontoID(mng::SysID(4096), 1511), 2).empty());
    try {
        // The system is still checked: 1520 exists, but not under 4096, and the reader raises the
        // same exception type with a title and line of its own.
        r.read(swm::KontoID(mng::SysID(4096), 1520), 2);
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania właścicieli");
        EXPECT_EQ(e.getLine(), 38);
    }
}

TEST_F(SwmTx, OwnersProxiesAndCorrespondenceAddresses) {
    swm::WlascReader r(mng::SysID(4096));
    const swm::KontoID k(mng::SysID(4096), 1510);
    const swm::Wlasciciele zero = r.read(k, 0);
    // The codes are person id * 10 + role, so 50 is person 5 in role 0. Selector 0 returns the
    // main owner alone.
    ASSERT_EQ(osoby(zero), (std::vector<int>{50}));
    // The owner's own second address is its correspondence address, never a proxy.
    EXPECT_TRUE(zero[0].hasAdresKor());
    EXPECT_EQ(zero[0].getAdresKorRec().getUlica().text(), "Krótka");
    EXPECT_FALSE(zero[0].hasPelnomocnik());
    // The share comes from the two numbers in the owner row, here 1 and 2.
    EXPECT_EQ(zero[0].getUdzialText(), swm::Udzial(1, 2).toString());
    EXPECT_EQ(core::FormatDateTime("yyyy-mm-dd", zero[0].getDataOd()), "2020-01-01");

    // 'bw' is never read, 'bs' is; the archived row neither.
    const swm::Wlasciciele jeden = r.read(k, 1);
    std::vector<int> v = osoby(jeden);
    // Five rows were inserted for 1510. Without the 'bw' row and the archived one, three remain:
    // 5, and 15 twice, once as 'ws' and once as 'bs'. ASSERT is needed because the lines below
    // index into the vector.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], 50);
    // Only the part after the main owner is sorted: the main owner must come first, while the
    // order of the others is left open.
    std::sort(v.begin() + 1, v.end());
    EXPECT_EQ(v, (std::vector<int>{50, 151, 151}));
    int zPelnomocnikiem = 0;
    for (const auto& o : jeden)
        if (o.hasPelnomocnik()) {
            ++zPelnomocnikiem;
            EXPECT_EQ(o.getPelnomocnik().getNazwa(), "Kancelaria");
        }
    // Company 15 is listed twice, but only its 'ws' row names 25 as the second person; the 'bs'
    // row has nulls there. A proxy therefore belongs to one owner row and not to the person.
    EXPECT_EQ(zPelnomocnikiem, 1);

    // Selector 2 lists the proxy (role 2) right before its owner.
    const std::vector<int> dwa = osoby(r.read(k, 2));
    // The three owners of selector 1 plus one proxy entry. The code 252 is person 25 in role 2.
    ASSERT_EQ(dwa.size(), 4u);
    const auto proxy = std::find(dwa.begin(), dwa.end(), 252);
    // Stops the test before the next line would dereference the end iterator.
    ASSERT_NE(proxy, dwa.end());
    EXPECT_EQ(*(proxy + 1), 151);
}

TEST_F(SwmTx, DecisionsDeclarationsAndAPersonsUnits) {
    swm::DocReader fiz(mng::SysID(4096));
    const swm::DocDescp d = fiz.read(swm::KontoID(mng::SysID(4096), 1510), swm::DocId(77));
    EXPECT_EQ(d.getNumer(), "FN.3120.1.2024");
    EXPECT_EQ(d.getNumerSprawy(), "KOR/1");
    EXPECT_EQ(d.getRodzaj(), "Decyzja");
    // Unit 1510 exists and only the document is missing, so the error is about the document and
    // not the account.
    EXPECT_THROW(fiz.read(swm::KontoID(mng::SysID(4096), 1510), swm::DocId(78)), swm::VKEDocNotExists);

    swm::DocReader prw(mng::SysID(32));
    const swm::DocDescp k = prw.read(swm::KontoID(mng::SysID(32), 1520), swm::DocId(88));
    // The number is put together from unit, year and declaration number: 1520, 2009 and 3 give
    // "1520/2009/3". Id 88 finds the row in TX_WYMIAR_P, and the date comes from the TX_DEKLARACJE
    // row with the same unit, number and year.
    EXPECT_EQ(k.getNumer(), "1520/2009/3");
    EXPECT_EQ(k.getRodzaj(), "Deklaracja");
    EXPECT_EQ(core::FormatDateTime("yyyy-mm-dd", k.getData()), "2009-01-31");
    // 77 is a decision of unit 1510 in the other system, so it must not be found here.
    EXPECT_THROW(prw.read(swm::KontoID(mng::SysID(32), 1520), swm::DocId(77)), swm::VKEDocNotExists);

    // Natural persons' loader: current units only, never a legal persons' one.
    swm::KontaLoaderTX lf(false);
    const swm::Konta f = lf.load(mng::PodmiotID(5, 6));
    // Company 5 owns 1510, 1520 and 1530. Unit 1520 belongs to system 32, and 1530 differs from
    // 1510 in the 'T' flag of its TX_JED_OPOD row, which keeps it out.
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].getKontoID(), swm::KontoID(mng::SysID(4096), 1510));
    EXPECT_EQ(f[0].getRola(), "Właściciel");
    EXPECT_NE(f[0].getOpis().find("Słoneczna 12"), std::string::npos) << f[0].getOpis();
    // Company 15 has two rows for the same unit and gets one entry for each, with the role worded
    // by its form; they are not merged.
    const swm::Konta b = lf.load(mng::PodmiotID(15, 16));
    std::vector<std::string> role;
    for (const auto& x : b) role.push_back(x.getRola());
    // Sorted because the order of the entries is not part of what is tested.
    std::sort(role.begin(), role.end());
    EXPECT_EQ(role, (std::vector<std::string>{"Były współwłaściciel", "Współwłaściciel"}));
    // Legal persons': 'WW' in upper case is no known form.
    swm::KontaLoaderTX lp(true);
    const swm::Konta p = lp.load(mng::PodmiotID(5, 6));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].getKontoID(), swm::KontoID(mng::SysID(32), 1520));
    // The unknown form does not drop the unit from the list; only the role text stays empty.
    EXPECT_EQ(p[0].getRola(), "");
}

}  // namespace
