// The perpetual-usufruct system's accounts over a real database, with the optional owner
// columns and DOS link tables and without them.
#include "SwmSysDb.h"

#include "core/DateTime.h"
#include "swm/InterfacesMan.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"
#include "swm/pu/PuIntf.h"

namespace {

using swm::KontoID;

KontoID pu(int id) { return KontoID(mng::SysID(19), id); }

// The rows differ on purpose in what the readers must clean up: a number padded with spaces, a
// date with a time, document kind 'a' beside 'A', an empty street, and a flat already written as
// 'M.12'.
void puRows(const swmfix::Exec& exec, bool full) {
    const char* rows[] = {
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, DATA_PODP, RODZAJ_DOK, NIER_ULICA, NIER_DOM, "
        "NIER_LOKAL, NIER_LOK_PREF, ARCHIWUM, UDZ_ZWYKLY) values (19, 17, ' AN 12/2001 ', '2001-04-05 12:00:00', 'A', "
        "'Polna', '3', '12', 'bud. B', 'N', 'T')",
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, RODZAJ_DOK, NIER_ULICA, NIER_DOM, NIER_LOKAL, "
        "ARCHIWUM) values (19, 18, 'U/18', 'a', '', '3', '5', 'N')",
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, RODZAJ_DOK, NIER_ULICA, NIER_DOM, NIER_LOKAL, "
        "ARCHIWUM) values (19, 19, 'U/19', 'D', 'Polna', '3', 'M.12', 'T')",
    };
    for (const char* r : rows) exec(r);
    // extra holds five SQL values in the order of the optional columns: correspondence address,
    // proxy person, proxy address, and the two parts of the share. It must always list all five,
    // with "null" for gaps, and is dropped when those columns do not exist.
    auto pdm = [&](int konto, int osoba, int adres, const char* glowny, const char* arch, const char* extra) {
        exec(std::string("insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM") +
             (full ? ", ID_ADRESU_K, ID_OSOBY_PLN, ID_ADRESU_PLN, UDZIAL_L, UDZIAL_M" : "") + ") values (19, " +
             std::to_string(konto) + ", " + std::to_string(osoba) + ", " + std::to_string(adres) + ", '" + glowny +
             "', '" + arch + "'" + (full ? std::string(", ") + extra : "") + ")");
    };
    // Contract 17: main 5 (correspondence 9, proxy 25, share 1/3), 15 (share 3/2), a row
    // without a person whose proxy is 35, an archived main 25.
    pdm(17, 5, 6, "T", "N", "9, 25, 26, 1, 3");
    pdm(17, 15, 16, "N", "N", "null, null, null, 3, 2");
    pdm(17, 0, 0, "N", "N", "null, 35, 36, null, null");
    // Main but archived, so person 25 may appear in contract 17 as the proxy of person 5 and not
    // as an owner.
    pdm(17, 25, 26, "T", "T", "null, null, null, null, null");
    // Contract 18: no main usufructuary; 35 with a proxy pair of person 0.
    pdm(18, 35, 36, "N", "N", "null, 0, 0, -1, 2");
    // The contract itself is archived while this row is current, which lets the loader test tell
    // the two flags apart.
    pdm(19, 15, 16, "N", "N", "null, null, null, 1, 0");
    // The link rows are inserted just for the full layout; the bare fixture expects the seeker to
    // report no links.
    if (full) {
        exec("insert into PU_DOS_UMO_LINK (ID_SYSTEMU, ID_KONTA_W, ID_UMOWY) values (19, 17, 11200345)");
        exec("insert into PU_LOKALE_KNT (ID_SYSTEMU, ID_KONTA_W, LOK_IDENT) values (19, 18, 10012005)");
    }
}

// The flag given to createPu has to be the one given to puRows, or the inserts would not fit the
// columns.
template <bool Full>
void puDb(TestDatabase& db) {
    const auto exec = swmfix::execOn(db);
    swmfix::addPersons(exec);
    swmfix::createRegisters(exec);
    swmfix::createPu(exec, Full);
    puRows(exec, Full);
}
template <bool Full>
class SwmPuDb : public swmfix::SysDb<&puDb<Full>> {
protected:
    void TearDown() override {
        // puSeekerDosId() hands out a reference, and the two fixtures expect opposite link flags
        // from it, so the seeker is dealt with after every test and before on_ is reset.
        swm::SeekerDosId::zwolnij();
        // The base class depends on the template parameter, so the member is found only through
        // this->.
        this->on_.reset();
    }
};

using SwmPu = SwmPuDb<true>;
using SwmPuBare = SwmPuDb<false>;

TEST_F(SwmPu, OpenAddressAndAMissingContract) {
    swm::Wymiar w(mng::SysID(19));
    w.open(pu(17));
    try {
        // The call goes to the inner interface, and its failure must leave contract 17 open with
        // its data readable.
        w.intf()->open(pu(99));
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(swmfix::where(e), "Błąd podczas próby wczytania konta wymiarowego | source\\_sys\\pu\\swm_pu_wymiar_intf "
                                    "| WymiarIntfPU::open | 66");
    }
    EXPECT_EQ(w.intf()->getKontoID(), pu(17));
    const swm::Adres a = w.readAdres();
    // The premises prefix 'bud. B' is in none of the parts, and the town and postcode are empty,
    // which leaves the two closing bars.
    EXPECT_EQ(a.getUlica() + "|" + a.getNumer() + "|" + a.getLokal() + "|" + a.getMiasto() + "|" + a.getKod(),
              "Polna|3|12||");
    // The text comes back with its stored spaces; the document reader gives the same number
    // trimmed.
    EXPECT_EQ(w.intf()->readSpecialTrait(), " AN 12/2001 ");
    w.intf()->close();
    EXPECT_EQ(w.intf()->readSpecialTrait(), "");
    EXPECT_EQ(w.intf()->readAdres().getLokal(), "");
}

TEST_F(SwmPu, OwnersWithSharesCorrespondenceAndProxies) {
    swm::WymiarIntfPU w;
    w.open(pu(17));
    EXPECT_EQ(swmfix::osobyRole(w.readWlasc(0)), (std::vector<int>{50}));
    // The lists are compared unsorted, so the order counts: the main usufructuary comes first. The
    // row with person 0 yields no owner here.
    EXPECT_EQ(swmfix::osobyRole(w.readWlasc(1)), (std::vector<int>{50, 151}));
    // Each row's proxy after it, also after a row whose own person is missing.
    EXPECT_EQ(swmfix::osobyRole(w.readWlasc(2)), (std::vector<int>{50, 252, 151, 352}));
    const swm::Wlasciciele o = w.readWlasc(1);
    EXPECT_EQ(o[0].getUdzialText(), swm::Udzial(1, 3).toString());
    EXPECT_TRUE(o[0].czyUdzialOkreslony());
    // A share of 3/2 is more than the whole and counts as undefined, while 1/3 is accepted.
    EXPECT_FALSE(o[1].czyUdzialOkreslony());
    EXPECT_TRUE(o[0].hasAdresKor());
    EXPECT_EQ(o[0].getAdresKorRec().getUlica().text(), "Krótka");
    EXPECT_FALSE(o[1].hasAdresKor());
    // Guards the next line, which reads the proxy's id.
    ASSERT_TRUE(o[0].hasPelnomocnik());
    EXPECT_EQ(o[0].getPelnomocnik().getOsobaId().getValue(), 25);
    EXPECT_FALSE(o[1].hasPelnomocnik());

    // Contract 18: a proxy pair of person 0 is no proxy; shares -1/2 and 1/0 stay undefined.
    swm::WlascReader r(mng::SysID(19));
    // Person 35 is not flagged as main, so the role digit is 1 and the number 351.
    const swm::Wlasciciele o18 = r.read(pu(18), 2);
    EXPECT_EQ(swmfix::osobyRole(o18), (std::vector<int>{351}));
    EXPECT_FALSE(o18[0].hasPelnomocnik());
    EXPECT_FALSE(o18[0].czyUdzialOkreslony());
    EXPECT_FALSE(r.read(pu(19), 1)[0].czyUdzialOkreslony());
    // An existing contract without a main usufructuary gives an empty list; the exception below is
    // kept for a contract that does not exist.
    EXPECT_TRUE(r.read(pu(18), 0).empty());
    try {
        r.read(pu(99), 0);
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(swmfix::where(e), "Błąd podczas próby wczytania użytkowników wieczystych | "
                                    "source\\_sys\\pu\\swm_pu_wlasc_reader_intf | WlascReaderIntfPU::read | 37");
    }
}

TEST_F(SwmPu, LoaderDescriptionsAndRoles) {
    swm::KontaLoaderPU l;
    // Returns sorted strings of number, description and role, so the expectations do not depend on
    // row order.
    auto one = [&](int osoba, int adres) {
        std::vector<std::string> v;
        for (const auto& k : l.load(mng::PodmiotID(osoba, adres)))
            v.push_back(std::to_string(k.getKontoID().getElementID()) + ":" + k.getOpis() + ":" + k.getRola());
        std::sort(v.begin(), v.end());
        return v;
    };
    // "m." is put before a bare flat number, but 'M.12' in contract 19 already has it and stays as
    // it is.
    EXPECT_EQ(one(5, 6), (std::vector<std::string>{"17:Polna 3 m.12:Główny użytkownik"}));
    // Person 35 is also a proxy in contract 17 under the same address 36, and that contract must
    // not be listed.
    EXPECT_EQ(one(35, 36), (std::vector<std::string>{"18:3 m.5:Użytkownik wieczysty"}));
    // The archived contract 19 too: only the usufructuary row must be current.
    EXPECT_EQ(one(15, 16), (std::vector<std::string>{"17:Polna 3 m.12:Użytkownik wieczysty",
                                                     "19:Polna 3 M.12:Użytkownik wieczysty"}));
    // In contract 17 this pair is an archived owner and a proxy, and neither makes it a holder.
    EXPECT_TRUE(one(25, 26).empty());
    EXPECT_EQ(swm::puOpisKonta("", "", ""), "");
    // This form differs from the account description: the prefix is placed before the flat, no
    // "m." is added, and ' 3 ' is trimmed.
    EXPECT_EQ(swm::puAdresText("Polna", " 3 ", "12", "bud. B"), "Polna 3 bud. B 12");
    EXPECT_EQ(swm::puAdresText("", "", "5", ""), "5");
}

TEST_F(SwmPu, TheContractIsTheDocument) {
    struct Case {
        int konto;
        const char* numer;
        const char* rodzaj;
    };
    // The kind is matched by exact letter: 'A' and 'D' have names, the lower-case 'a' of contract
    // 18 gives an empty text.
    const Case cases[] = {{17, "AN 12/2001", "Akt notarialny"}, {18, "U/18", ""}, {19, "U/19", "Decyzja administracyjna"}};
    swm::DocReader r(mng::SysID(19));
    for (const Case& c : cases) {
        const swm::DocDescp d = r.read(pu(c.konto), swm::DocId());
        EXPECT_EQ(d.getDocId().value(), c.konto);
        EXPECT_EQ(d.getNumer(), c.numer);
        EXPECT_EQ(d.getRodzaj(), c.rodzaj);
    }
    // Stored with the time 12:00, returned as the bare date.
    EXPECT_EQ(r.read(pu(17), swm::DocId()).getData(), core::EncodeDate(2001, 4, 5));
    EXPECT_FALSE(r.read(pu(99), swm::DocId(5)).getDocId().isDefined());
}

TEST_F(SwmPu, DosIdentifiers) {
    struct Case {
        int value;
        const char* umowa;
        const char* lokal;
    };
    // A contract id is 10000000 + 12 * 100000 + 345 = 11200345, and a premises id 10000000 + 12 *
    // 1000 + 5 = 10012005. A zero first part is left out of contract texts but kept for premises,
    // as in "0/5". With the last five digits zero, 10100000 reads as "100000" and not as "1/0". A
    // nullptr skips that reading.
    const Case cases[] = {{11200345, "12/345", nullptr}, {10000345, "345", nullptr}, {10100000, "100000", nullptr},
                          {10012005, nullptr, "12/5"},   {10000005, nullptr, "0/5"}};
    for (const Case& c : cases) {
        if (c.umowa) {
            EXPECT_EQ(swm::SeekerDosId::umowaText(c.value), c.umowa);
        }
        if (c.lokal) {
            EXPECT_EQ(swm::SeekerDosId::lokalText(c.value), c.lokal);
        }
    }
    EXPECT_EQ(swm::SeekerDosId::encodeUmowa("12/345"), 11200345);
    EXPECT_EQ(swm::SeekerDosId::encodeUmowa("345"), 10000345);
    EXPECT_EQ(swm::SeekerDosId::encodeLokal("12/5"), 10012005);

    const swm::SeekerDosId& s = swm::puSeekerDosId();
    EXPECT_TRUE(s.hasUmowaLink);
    EXPECT_TRUE(s.hasLokalLink);
    // The letter after the number is ignored in the search: "12/345d" is looked up as 11200345.
    EXPECT_EQ(s.findKontoByUmowa("12/345d"), pu(17));
    EXPECT_EQ(s.findKontoByLokal("12/5U"), pu(18));
    // A well-formed number without a link gives an undefined account, while one that cannot be
    // read as digits throws.
    EXPECT_FALSE(s.findKontoByUmowa("12/346d").isDefined());
    EXPECT_ANY_THROW(s.findKontoByUmowa("1x/2d"));
    // Contract 17 gets its text from the contract link, 18 from the premises link, and 19 has
    // neither.
    EXPECT_EQ(s.dosText(pu(17)), "12/345");
    EXPECT_EQ(s.dosText(pu(18)), "12/5");
    EXPECT_EQ(s.dosText(pu(19)), "");
}

TEST_F(SwmPuBare, WithoutTheOptionalColumnsAndLinks) {
    swm::WymiarIntfPU w;
    w.open(pu(17));
    // Selector 2 gives four entries for this contract in the full layout. Without the proxy
    // columns two remain, and the row without a person adds nothing.
    const swm::Wlasciciele o = w.readWlasc(2);
    EXPECT_EQ(swmfix::osobyRole(o), (std::vector<int>{50, 151}));
    for (const auto& x : o) {
        EXPECT_FALSE(x.czyUdzialOkreslony());
        EXPECT_FALSE(x.hasAdresKor());
        EXPECT_FALSE(x.hasPelnomocnik());
    }
    const swm::SeekerDosId& s = swm::puSeekerDosId();
    EXPECT_FALSE(s.hasUmowaLink);
    EXPECT_FALSE(s.hasLokalLink);
    // The same kind of search that succeeds with the link tables must end here with an undefined
    // account, not with a database error.
    EXPECT_FALSE(s.findKontoByUmowa("12/345d").isDefined());
    EXPECT_FALSE(s.findKontoByLokal("12/5u").isDefined());
    EXPECT_EQ(s.dosText(pu(17)), "");
}

}  // namespace
