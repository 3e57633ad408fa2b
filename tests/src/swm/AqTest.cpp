// The water-billing system's cards over a real database; and every source system's loader
// on a database without that system's tables.
#include "SwmSysDb.h"

#include "core/DateTime.h"
#include "swm/InterfacesMan.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"
#include "swm/aq/AqIntf.h"
#include "swm/le/LeIntf.h"
#include "swm/pu/PuIntf.h"

namespace {

using swm::KontoID;

// Checks the readers of system 20 on a small seeded database: the card's address, its payers, the
// cards of a person and its invoices. The fixture runs aqDb to create the tables and rows, and the
// tests then go through the general classes such as Wymiar and DocReader or directly through the
// AQ ones. Cards 42 and 43 exist and 44 does not, which separates an empty answer from a raised
// error. The last test stands apart with a database of its own.
KontoID aq(int id) { return KontoID(mng::SysID(20), id); }

// The rows are chosen for contrast. Card 42 has payers with LP 1, 2 and 3, card 43 a single one
// with LP 2 and so no main payer, and the invoices 501 and 502 belong to different cards.
void aqDb(TestDatabase& db) {
    const auto exec = swmfix::execOn(db);
    swmfix::addPersons(exec);
    swmfix::createAq(exec);
    for (const char* s : {
             "insert into AQ_KARTOTEKA (ID_SYSTEMU, ID_KARTY, ADRES) values (20, 42, 'ul. Polna 3/12')",
             "insert into AQ_KARTOTEKA (ID_SYSTEMU, ID_KARTY, ADRES) values (20, 43, 'Wąska 7')",
             "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 42, 5, 6, 1)",
             "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 42, 15, 16, 2)",
             "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 42, 25, 26, 3)",
             "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 43, 35, 36, 2)",
             "insert into AQ_FAKTURY (ID_SYSTEMU, ID_KONTA_W, DOK_IDENT, NUMER_DOK, DATA_KS, BRUTTO) values "
             "(20, 42, 501, 'FV/12/2024', '2024-02-03 10:20:00', 123.45)",
             "insert into AQ_FAKTURY (ID_SYSTEMU, ID_KONTA_W, DOK_IDENT, NUMER_DOK, DATA_KS, BRUTTO) values "
             "(20, 43, 502, 'FV/13/2024', '2024-02-04', 10)",
         })
        exec(s);
}
using SwmAq = swmfix::SysDb<&aqDb>;

TEST_F(SwmAq, CardAddressIsTheSpecialTrait) {
    swm::Wymiar w(mng::SysID(20));
    w.open(aq(42));
    try {
        // This open goes past Wymiar straight to the interface, and its failure must leave card 42
        // open, as the check after the catch shows.
        w.intf()->open(aq(44));
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(swmfix::where(e), "Błąd podczas próby wczytania konta wymiarowego | source\\_sys\\aq\\swm_aq_wymiar_intf "
                                    "| WymiarIntfAQ::open | 59");
    }
    EXPECT_EQ(w.intf()->getKontoID(), aq(42));
    const swm::Adres a = w.readAdres();
    // The address is one text in the table and is not split: all of it lands in the street, while
    // number, town and postal code stay empty.
    EXPECT_EQ(a.getUlica() + "|" + a.getNumer() + "|" + a.getMiasto() + "|" + a.getKod(), "ul. Polna 3/12|||");
    EXPECT_EQ(w.intf()->readSpecialTrait(), "ul. Polna 3/12");
    w.open(aq(43));
    EXPECT_EQ(w.intf()->readSpecialTrait(), "Wąska 7");
}

TEST_F(SwmAq, PayersBySelectorAndAPersonsCards) {
    swm::WymiarIntfAQ w;
    w.open(aq(42));
    // The numbers join a person's id and a role digit: 50 is person 5 in role 0, 151 is person 15
    // in role 1.
    EXPECT_EQ(swmfix::osobyRole(w.readWlasc(0)), (std::vector<int>{50}));
    for (int sel : {1, 2}) {
        auto v = swmfix::osobyRole(w.readWlasc(sel));
        // Sorted because the order of the payers is not part of what is checked.
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v, (std::vector<int>{50, 151, 251})) << sel;
    }
    swm::WlascReader r(mng::SysID(20));
    // Card 43 exists without an LP 1 payer, so selector 0 gives an empty list. The card 44 read
    // below does not exist, and that raises.
    EXPECT_TRUE(r.read(aq(43), 0).empty());
    EXPECT_EQ(swmfix::osobyRole(r.read(aq(43), 1)), (std::vector<int>{351}));
    try {
        r.read(aq(44), 1);
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(swmfix::where(e), "Błąd podczas próby wczytania właścicieli | source\\_sys\\aq\\swm_aq_wlasc_reader_intf "
                                    "| WlascReaderIntfAQ::read | 37");
    }
    swm::KontaLoaderAQ l;
    // Person and address must both match: 15 with address 16 finds card 42, while 15 with address
    // 6 finds nothing.
    const swm::Konta k = l.load(mng::PodmiotID(15, 16));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].getKontoID(), aq(42));
    EXPECT_EQ(k[0].getOpis(), "ul. Polna 3/12");
    EXPECT_EQ(k[0].getRola(), "właściciel");
    EXPECT_TRUE(l.load(mng::PodmiotID(15, 6)).empty());
}

TEST_F(SwmAq, InvoicesOfACard) {
    swm::DocReader r(mng::SysID(20));
    const swm::DocDescp d = r.read(aq(42), swm::DocId(501));
    EXPECT_EQ(d.getDocId().value(), 501);
    EXPECT_EQ(d.getNumer(), "FV/12/2024");
    EXPECT_EQ(d.getRodzaj(), "Faktura VAT");
    EXPECT_EQ(d.getData(), core::EncodeDateTime(2024, 2, 3, 10, 20, 0, 0));
    // Another card's invoice is not this card's.
    try {
        r.read(aq(42), swm::DocId(502));
        FAIL();
    } catch (const swm::VKEDocNotExists& e) {
        EXPECT_EQ(e.getFunction() + " " + std::to_string(e.getLine()), "DocReaderIntfAQ::read 48");
    }
    // An undefined document id is not an error; it gives a description whose id is undefined too.
    EXPECT_FALSE(r.read(aq(42), swm::DocId()).getDocId().isDefined());
}

// A database without any of the three systems' tables: each loader is still made, and its
// load raises, so the cross-system view leaves that system out.
TEST(SwmNoTables, LoadersAreMadeAndLoadRaises) {
    TestDatabase db;
    buildSchema(db);
    // Declared after the database, so it is destroyed before it and the manager never outlives the
    // database it was set up on.
    swmfix::ManagerOn on(db);
    for (int id : {18, 19, 20}) {
        // Starts empty on each pass, so an id without a registered factory is caught by the
        // assertion below and not hidden by the previous loader.
        std::unique_ptr<swm::KontaLoaderIntf> l;
        for (const auto& f : swm::InterfacesMan::instance())
            if (f->getSysID().getID() == id) l = f->createKontaLoader();
        ASSERT_NE(l, nullptr) << id;
        EXPECT_ANY_THROW(l->load(mng::PodmiotID(5, 6))) << id;
    }
}

}  // namespace
