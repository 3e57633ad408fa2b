// The lease system's accounts over a real database, with and without the lessees'
// correspondence-address column.
#include "SwmSysDb.h"

#include "core/DateTime.h"
#include "swm/InterfacesMan.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"
#include "swm/le/LeIntf.h"

namespace {

using swm::KontoID;

KontoID le(int id) { return KontoID(mng::SysID(18), id); }

// The flag must match the one given to createLe: with full set, the inserts name ID_ADRESU_K, a
// column that the bare table does not have.
void leRows(const swmfix::Exec& exec, bool full) {
    const std::string k = full ? ", ID_ADRESU_K" : "";
    // adresK is pasted in as SQL text, not as a quoted value, so "null" becomes a real NULL and
    // "9" a number. Without the column it is ignored.
    auto pdm = [&](int konto, int osoba, int adres, const char* glowny, const char* arch, const char* adresK) {
        exec("insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM" + k +
             ") values (18, " + std::to_string(konto) + ", " + std::to_string(osoba) + ", " + std::to_string(adres) +
             ", '" + glowny + "', '" + arch + "'" + (full ? std::string(", ") + adresK : "") + ")");
    };
    // Obligations use "update or insert", so a row already present under the same key does not
    // stop the setup. Contract 1 has different ids in ID_ANK_ZERO and ID_ANK_BZ, 100 and 101,
    // which lets the tests tell the two apart. Contract 2 refers to 200, for which no annex row
    // exists.
    const char* rows[] = {
        "update or insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (21, 'DZ', 'Dzierżawa gruntu')",
        "update or insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (22, 'NA', 'Najem lokalu')",
        "update or insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (61, 'BK', 'Bezumowne korzystanie')",
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, DATA_UM, NIER_ULICA, NIER_DOM, ARCHIWUM, ID_ZOBOW, "
        "ID_ANK_ZERO, ID_ANK_BZ) values (18, 1, 'U/1/2020', '2020-03-01', 'Polna', '3', 'N', 21, 100, 101)",
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, DATA_UM, NIER_ULICA, NIER_DOM, ARCHIWUM, ID_ZOBOW, "
        "ID_ANK_ZERO, ID_ANK_BZ) values (18, 2, 'U/2', '2021-01-15', '', ' 3 ', 'T', 22, 200, 200)",
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, DATA_UM, ARCHIWUM, ID_ZOBOW, ID_ANK_ZERO, ID_ANK_BZ) "
        "values (18, 3, 'U/3', '2022-06-30', 'N', 61, 300, 300)",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU, DATA_PODP) values "
        "(18, 1, 100, 'Z', 'U/1/2020', '2020-03-01')",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU, DATA_PODP) values "
        "(18, 1, 101, 'A', 'A/1', '2021-05-02 10:30:00')",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU, DATA_PODP) values "
        "(18, 2, 201, 'A', 'A/2', '2021-02-01')",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU, DATA_PODP) values "
        "(18, 3, 301, 'A', 'A/3', '2022-07-01')",
    };
    for (const char* r : rows) exec(r);
    // Contract 1: main lessee 5 (correspondence under address 9), lessee 15, archived 25.
    pdm(1, 5, 6, "T", "N", "9");
    pdm(1, 15, 16, "N", "N", "null");
    // Flagged as main but archived: a query that checks GLOWNY and forgets ARCHIWUM would return
    // two main lessees for contract 1.
    pdm(1, 25, 26, "T", "T", "null");
    // Contract 2 has no current main lessee; contract 3 has the main lessee 5.
    pdm(2, 15, 16, "N", "N", "null");
    pdm(2, 35, 36, "T", "T", "null");
    // The same person and address as in contract 1, but without a correspondence address, so a
    // load by this pair must find two contracts.
    pdm(3, 5, 6, "T", "N", "null");
}

// Tables come before the rows that fill them, and one flag goes to both createLe and leRows. Being
// a template, the function gives two distinct addresses, and so two fixture types, one per table
// layout.
template <bool Full>
void leDb(TestDatabase& db) {
    const auto exec = swmfix::execOn(db);
    swmfix::addPersons(exec);
    swmfix::createRegisters(exec);
    swmfix::createLe(exec, Full);
    leRows(exec, Full);
}
template <bool Full>
using SwmLeDb = swmfix::SysDb<&leDb<Full>>;

using SwmLe = SwmLeDb<true>;
using SwmLeBare = SwmLeDb<false>;

TEST_F(SwmLe, OpenKeepsTheContractTextsAndAMissingOneKeepsTheOpenAccount) {
    auto w = swm::InterfacesMan::instance().createWymiarIntf(mng::SysID(18));
    // Proves that the factory picks the lease implementation for system 18; the later tests build
    // that class directly.
    ASSERT_TRUE(dynamic_cast<swm::WymiarIntfLE*>(w.get()));
    w->open(le(1));
    try {
        // The failed open comes while contract 1 is open. It must throw before touching the
        // current state, since the account, texts and address are all checked afterwards.
        w->open(le(7));
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(swmfix::where(e), "Błąd podczas próby wczytania konta wymiarowego | source\\_sys\\le\\swm_le_wymiar_intf "
                                    "| WymiarIntfLE::open | 66");
        EXPECT_EQ(e.getKontoID(), le(7));
    }
    EXPECT_EQ(w->getKontoID(), le(1));
    EXPECT_EQ(w->readSpecialTrait(), "U/1/2020");
    EXPECT_EQ(w->readAdres().getUlica(), "Polna");
    EXPECT_EQ(w->readAdres().getNumer(), "3");
    EXPECT_TRUE(w->readAdres().getMiasto().empty());
    w->close();
    EXPECT_FALSE(w->isOpen());
    // After close() the readers return empty values and do not throw.
    EXPECT_EQ(w->readSpecialTrait(), "");
    EXPECT_EQ(w->readAdres().getUlica(), "");
    EXPECT_TRUE(w->readWlasc(2).empty());
}

TEST_F(SwmLe, LesseesBySelectorWithTheCorrespondenceAddress) {
    swm::WymiarIntfLE w;
    w.open(le(1));
    // Person 25 is flagged as main too, but archived, so 250 must not appear beside 50.
    EXPECT_EQ(swmfix::osobyRole(w.readWlasc(0)), (std::vector<int>{50}));
    for (int sel : {1, 2}) {
        auto v = swmfix::osobyRole(w.readWlasc(sel));
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v, (std::vector<int>{50, 151})) << sel;
    }
    const swm::Wlasciciele g = w.readWlasc(0);
    // The assertion stops the test before g[0] is used for an address it may not have. Address 9
    // comes from ID_ADRESU_K, while the lessee's own address is 6.
    ASSERT_TRUE(g[0].hasAdresKor());
    EXPECT_EQ(g[0].getAdresKorRec().getUlica().text(), "Krótka");
    // Role 1 is person 15 here, whose correspondence column is NULL; that has to read as no
    // address at all, not as an empty one.
    for (const auto& o : w.readWlasc(1))
        if (o.getRodzaj() == 1) {
            EXPECT_FALSE(o.hasAdresKor());
        }
    // No current main lessee: selector 0 gives nobody.
    w.open(le(2));
    EXPECT_TRUE(w.readWlasc(0).empty());

    swm::WlascReader r(mng::SysID(18));
    // The reader takes the contract with the call, so nothing has to be opened first.
    EXPECT_EQ(swmfix::osobyRole(r.read(le(3), 2)), (std::vector<int>{50}));
    try {
        r.read(le(7), 2);
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(swmfix::where(e), "Błąd podczas próby wczytania dzierżawców | source\\_sys\\le\\swm_le_wlasc_reader_intf "
                                    "| WlascReaderIntfLE::read | 37");
    }
}

TEST_F(SwmLe, LoaderFindsCurrentLeasesOfThePersonUnderThatAddress) {
    swm::KontaLoaderLE l;
    swm::Konta k = l.load(mng::PodmiotID(15, 16));
    ASSERT_EQ(k.size(), 2u);
    std::vector<std::string> opisy;
    // Number, description and role are joined into one string, so sorting keeps them together and
    // a single comparison covers all three.
    for (const auto& x : k) opisy.push_back(std::to_string(x.getKontoID().getElementID()) + ":" + x.getOpis() + ":" + x.getRola());
    std::sort(opisy.begin(), opisy.end());
    // Contract 2 has an empty street and the house number ' 3 ', which gives "3" with no stray
    // spaces. It is archived itself and still listed, because what has to be current is the
    // lessee's row.
    EXPECT_EQ(opisy, (std::vector<std::string>{"1:Polna 3:Dzierżawca", "2:3:Dzierżawca"}));
    k = l.load(mng::PodmiotID(5, 6));
    ASSERT_EQ(k.size(), 2u);
    for (const auto& x : k) {
        EXPECT_EQ(x.getRola(), "Główny dzierżawca");
        // Contract 3 was inserted without street and house, so its description is empty.
        if (x.getKontoID().getElementID() == 3) {
            EXPECT_EQ(x.getOpis(), "");
        }
    }
    // Address 9 is person 5's correspondence address in contract 1; the search goes by the
    // lessee's own address and ignores it.
    EXPECT_TRUE(l.load(mng::PodmiotID(5, 9)).empty());
    EXPECT_TRUE(l.load(mng::PodmiotID(25, 26)).empty());
}

TEST_F(SwmLe, DocumentsAreTheContractOrItsAnnex) {
    // konto and doc are the request, the remaining fields the expected answer.
    struct Case {
        int konto, doc;
        int id;
        const char* numer;
        const char* rodzaj;
        int rok, miesiac, dzien;
    };
    // A document id that is not an annex of this contract falls back to the contract itself,
    // identified by ID_ANK_ZERO: request 1/-1 gives 100, not 101. Contract 2 gives 200 with number
    // and date from its own row. The wording follows ID_ZOBOW: 21 and 22 have separate texts for
    // contract and annex, 61 has one for both.
    const Case cases[] = {
        {1, 101, 101, "A/1", "Aneks do umowy dzierżawy", 2021, 5, 2},
        {1, 100, 100, "U/1/2020", "Umowa dzierżawy", 2020, 3, 1},
        {1, -1, 100, "U/1/2020", "Umowa dzierżawy", 2020, 3, 1},
        {1, 201, 100, "U/1/2020", "Umowa dzierżawy", 2020, 3, 1},  // another contract's annex
        {2, 201, 201, "A/2", "Aneks do umowy najmu", 2021, 2, 1},
        {2, -1, 200, "U/2", "Umowa najmu", 2021, 1, 15},
        {3, 301, 301, "A/3", "Bezumowne korzystanie", 2022, 7, 1},
        {3, -1, 300, "U/3", "Bezumowne korzystanie", 2022, 6, 30},
    };
    swm::DocReaderIntfLE r;
    for (const Case& c : cases) {
        const swm::DocDescp d = r.read(le(c.konto), swm::DocId(c.doc));
        EXPECT_EQ(d.getDocId().value(), c.id) << c.konto << "/" << c.doc;
        EXPECT_EQ(d.getNumer(), c.numer) << c.konto << "/" << c.doc;
        EXPECT_EQ(d.getRodzaj(), c.rodzaj) << c.konto << "/" << c.doc;
        // Annex 101 is stored with the time 10:30, and the expected value is the bare date, so the
        // time part must be dropped.
        EXPECT_EQ(d.getData(), core::EncodeDate(c.rok, c.miesiac, c.dzien)) << c.konto << "/" << c.doc;
        EXPECT_EQ(d.getNumerSprawy(), "");
    }
    // Unlike open(), a missing contract gives an undefined document here and no exception.
    EXPECT_FALSE(r.read(le(9), swm::DocId()).getDocId().isDefined());
    // The table covers obligations 21, 22 and 61; these two calls fix the outcome for codes
    // outside it.
    EXPECT_EQ(swm::leRodzajDok(23, "Inna", true), "Inna");
    EXPECT_EQ(swm::leRodzajDok(40, "Inna", false), "");
}

// The same contract 1 has a correspondence address in the full layout. Here opening it and reading
// owners must still work, so the query may not name the absent column.
TEST_F(SwmLeBare, WithoutTheCorrespondenceColumnOwnersHaveNone) {
    swm::WymiarIntfLE w;
    w.open(le(1));
    const swm::Wlasciciele g = w.readWlasc(0);
    ASSERT_EQ(swmfix::osobyRole(g), (std::vector<int>{50}));
    EXPECT_FALSE(g[0].hasAdresKor());
}

}  // namespace
