// The persons of an account as one table, from a scripted owner reader: role order and
// filter, the composed texts, proxies and representatives, a second open, a missing reader.
#include <gtest/gtest.h>

#include <map>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/OSOBY/OsobyDS.h"
#include "konta/TIdK.h"
#include "manager/config/VKException.h"
#include "swm/WlascReader.h"

namespace {

// The post town is set to the same value as the town. An empty street, house number or NIP is not
// set at all, so the party keeps whatever a new object holds there.
nms::Podmiot podmiot(int idOsoby, const std::string& nazwa, int idAdresu, const std::string& miasto,
                     const std::string& ulica, const std::string& dom, const std::string& kod,
                     const std::string& nip = {}) {
    nms::OsobaPrw o;
    o.setId(OsobaID(idOsoby));
    o.setNazwaPln(nazwa);
    if (!nip.empty()) o.setNip(nip);
    nms::Adres a;
    a.setId(AdresID(idAdresu));
    a.setMiasto(miasto);
    a.setPoczta(miasto);
    if (!ulica.empty()) a.setUlica(ulica);
    if (!dom.empty()) a.setDom(dom);
    a.setKod(kod);
    return nms::Podmiot(o, a);
}

swm::Wlasciciel wl(int rola, const nms::Podmiot& p, int l, int m) {
    swm::Wlasciciel w(p, rola);
    w.setUdzial(l, m);
    return w;
}

// Accounts by number, each with the persons its system's reader gives, in that order.
std::map<int, swm::Wlasciciele>& konta() {
    // The map is a function-local static shared by the fixture, which fills it, and the reader,
    // which looks accounts up in it. It outlives a single test, so the fixture has to clear it
    // before scripting its own accounts.
    static std::map<int, swm::Wlasciciele> k;
    return k;
}

struct CzytnikSkryptowy : swm::CzytnikWlascicieli {
    swm::Wlasciciele read(const mng::EntityID& konto, int selektor) override {
        EXPECT_EQ(selektor, 2);
        // An account number that was not scripted gets an empty list through `operator[]` instead
        // of an error; the test with account 3 relies on this.
        return konta()[konto.getElementID()];
    }
};

class OsobyDSTest : public ::testing::Test {
protected:
    OsobyDSTest() {
        // What is registered is a factory, keyed by the system number. Accounts opened as
        // `TIdKW(4096, n)` reach the scripted reader through it.
        swm::rejestrujCzytnikWlascicieli(4096, [] { return std::make_unique<CzytnikSkryptowy>(); });
        konta().clear();
        // Read co-owner first, then proxy, then the main owner.
        swm::Wlasciciel wsp = wl(1, podmiot(11, " Nowak Anna ", 21, "Gniezno", "Polna", "3", "62-200"), 1, 4);
        // The NIP ends in a blank on purpose. The owner's NIP below has blanks too, and the two
        // are expected to come out differently.
        wsp.setPelnomocnik(podmiot(12, "Kowal Jan", 22, "Poznań", "Długa", "7", "60-100", "777-000-11-22 "));
        // The share of -1/1 must not show up in the proxy's row, and the empty street makes the
        // address fall back on the town.
        swm::Wlasciciel prx = wl(2, podmiot(13, "Zięba Ewa", 23, "Gniezno", "", "5", "62-200"), -1, 1);
        swm::Wlasciciel gl = wl(0, podmiot(10, "Nowak Adam", 20, "Gniezno", "Polna", "3", "62-200", " 123 "), 3, 4);
        nms::Adres kor;
        kor.setId(AdresID(30));
        kor.setMiasto("Kłecko");
        kor.setPoczta("Kłecko");
        kor.setUlica("Rynek");
        kor.setDom("1");
        kor.setKod("62-270");
        gl.setAdresKor(kor);
        // The main owner is put last so that the expected order G, I, P cannot come simply from
        // the order of reading.
        konta()[1] = {wsp, prx, gl};
        // An undefined share and a correspondence address of blanks only.
        swm::Wlasciciel b = wl(0, podmiot(40, "Bez Udziału", 41, "Gniezno", "Krótka", "2", "62-200"), 5, 2);
        // This address has an id (42) but only blanks for a town, so a check of the id alone would
        // wrongly take it for a usable one.
        nms::Adres pusty;
        pusty.setId(AdresID(42));
        pusty.setMiasto("   ");
        b.setAdresKor(pusty);
        konta()[2] = {b};
    }
    // The registration is not tied to the fixture's lifetime, so an empty factory replaces the
    // scripted one when the test ends.
    ~OsobyDSTest() override { swm::rejestrujCzytnikWlascicieli(4096, {}); }

    // The walk leaves the cursor behind the last row, so a caller that wants a row afterwards has
    // to position the dataset again. Numbers are compared as text, for example "40" for an id.
    std::vector<std::string> kolumna(const char* pole) {
        std::vector<std::string> v;
        data::ClientDataSet& ds = *os.getDataSet();
        for (ds.First(); !ds.Eof(); ds.Next()) v.push_back(ds.FieldByName(pole).AsString());
        return v;
    }

    konta::OsobyDS os;
};

TEST_F(OsobyDSTest, RolesComeGThenIThenPAndTheLettersChooseThem) {
    struct Przypadek {
        std::string role;
        std::vector<std::string> statusy;
    };
    // Letters are matched exactly: a lower-case g chooses nobody, just like an unknown letter or
    // an empty string. In these cases the dataset is still open, only without rows.
    const Przypadek przypadki[] = {
        {"GIP", {"G", "I", "P"}}, {"GI", {"G", "I"}}, {"P", {"P"}}, {"", {}}, {"X", {}}, {"g", {}},
    };
    for (const Przypadek& p : przypadki) {
        os.open(konta::TIdKW(4096, 1), p.role);
        EXPECT_TRUE(os.getDataSet()->Active());
        EXPECT_EQ(kolumna("STATUS"), p.statusy) << p.role;
    }
    os.open(konta::TIdKW(4096, 1), "GIP");
    EXPECT_EQ(kolumna("NAZ_STATUS"),
              (std::vector<std::string>{"właściciel główny", "współwłaściciel", "pełnomocnik"}));
    // Needed because `kolumna` has just run the cursor to the end.
    os.getDataSet()->First();
    EXPECT_EQ(os.fieldByName("ID_OSOBY").AsInteger(), 10) << "the cursor stands on the main owner";
}

TEST_F(OsobyDSTest, RowsCarryTheComposedTexts) {
    os.open(konta::TIdKW(4096, 1), "GIP");
    data::ClientDataSet& ds = *os.getDataSet();
    // Reads whatever row the cursor stands on, so the same lambda serves all three rows as
    // `ds.Next()` moves on.
    auto s = [&](const char* f) { return ds.FieldByName(f).AsString(); };

    ds.First();  // main owner with a correspondence address, no representative
    EXPECT_EQ(s("NAZWA"), "Nowak Adam");
    EXPECT_EQ(s("ADRES"), "Polna 3, 62-200 Gniezno");
    EXPECT_EQ(s("ADRES_KOR"), "Rynek 1, 62-270 Kłecko");
    EXPECT_EQ(ds.FieldByName("ID_ADRESU_KOR").AsInteger(), 30);
    EXPECT_EQ(s("UDZIAL"), "3/4");
    EXPECT_EQ(ds.FieldByName("UDZIAL_L").AsInteger(), 3);
    EXPECT_EQ(ds.FieldByName("UDZIAL_M").AsInteger(), 4);
    EXPECT_EQ(s("NIP"), "123");
    // Name, address and share joined together; OSOBA_KOR differs only in taking the correspondence
    // address.
    EXPECT_EQ(s("OSOBA"), "Nowak Adam, Polna 3, 62-200 Gniezno 3/4");
    EXPECT_EQ(s("OSOBA_KOR"), "Nowak Adam, Rynek 1, 62-270 Kłecko 3/4");
    EXPECT_EQ(s("IS_PEL"), "N");
    // Without a representative, the OSOBA_P text falls back to the owner's own correspondence
    // text, while the other representative columns stay null or empty.
    EXPECT_EQ(s("OSOBA_P"), s("OSOBA_KOR"));
    EXPECT_TRUE(ds.FieldByName("ID_OSOBY_P").IsNull());
    EXPECT_EQ(s("NAZWA_P"), "");
    EXPECT_EQ(s("WYBOR"), "T");
    EXPECT_EQ(s("ULICA"), "Polna");
    EXPECT_EQ(s("KOD"), "62-200");

    ds.Next();  // co-owner with a representative
    EXPECT_EQ(s("NAZWA"), "Nowak Anna");
    // -1 stands for no separate correspondence address, and the text column then repeats the main
    // address.
    EXPECT_EQ(ds.FieldByName("ID_ADRESU_KOR").AsInteger(), -1);
    EXPECT_EQ(s("ADRES_KOR"), s("ADRES"));
    EXPECT_EQ(s("IS_PEL"), "T");
    EXPECT_EQ(s("NAZWA_P"), "Kowal Jan");
    EXPECT_EQ(s("ADRES_P"), "Długa 7, 60-100 Poznań");
    EXPECT_EQ(s("ADRES_KOR_P"), s("ADRES_P"));
    // The representative's NIP keeps its trailing blank, whereas the owner's " 123 " was expected
    // as "123".
    EXPECT_EQ(s("NIP_P"), "777-000-11-22 ");
    EXPECT_EQ(ds.FieldByName("ID_OSOBY_P").AsInteger(), 12);
    EXPECT_EQ(ds.FieldByName("ID_ADRESU_P").AsInteger(), 22);
    EXPECT_EQ(ds.FieldByName("ID_ADRESU_KOR_P").AsInteger(), -1);
    EXPECT_EQ(s("ULICA_P"), "Długa");
    // The blanks around the owner's name match those it was scripted with, although NAZWA shows
    // the name without them.
    EXPECT_EQ(s("OSOBA_P"), "Kowal Jan, Długa 7, 60-100 Poznań reprezentujący:  Nowak Anna  1/4");

    ds.Next();  // proxy: no street, so the town stands in the street part
    EXPECT_EQ(s("UDZIAL"), "Pełnomocnik");
    EXPECT_TRUE(ds.FieldByName("UDZIAL_L").IsNull());
    EXPECT_TRUE(ds.FieldByName("UDZIAL_M").IsNull());
    EXPECT_EQ(s("ADRES"), "Gniezno 5, 62-200 Gniezno");
    // The text ends in a blank because nothing follows it for a proxy; the word shown in UDZIAL is
    // not repeated here.
    EXPECT_EQ(s("OSOBA"), "Zięba Ewa, Gniezno 5, 62-200 Gniezno ");
}

TEST_F(OsobyDSTest, AnUndefinedShareAndABlankCorrespondenceAddress) {
    os.open(konta::TIdKW(4096, 2), "GIP");
    data::ClientDataSet& ds = *os.getDataSet();
    EXPECT_EQ(ds.FieldByName("UDZIAL").AsString(), "");
    // The scripted 5/2 is not a valid share, so the row carries 0/1 and an empty text instead of
    // the raw numbers.
    EXPECT_EQ(ds.FieldByName("UDZIAL_L").AsInteger(), 0);
    EXPECT_EQ(ds.FieldByName("UDZIAL_M").AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName("OSOBA").AsString(), "Bez Udziału, Krótka 2, 62-200 Gniezno ");
    EXPECT_EQ(ds.FieldByName("ADRES_KOR").AsString(), "Krótka 2, 62-200 Gniezno");
    EXPECT_EQ(ds.FieldByName("ID_ADRESU_KOR").AsInteger(), -1);
}

TEST_F(OsobyDSTest, ASecondOpenKeepsNothingOfTheFirstAndCloseLeavesTheFieldsDefined) {
    os.open(konta::TIdKW(4096, 1), "GIP");
    os.open(konta::TIdKW(4096, 2), "GIP");
    // One row proves that the three persons of account 1 are gone, not merely followed by the new
    // one.
    EXPECT_EQ(kolumna("ID_OSOBY"), (std::vector<std::string>{"40"}));
    os.open(konta::TIdKW(4096, 3), "GIP");  // an account without persons
    EXPECT_TRUE(os.getDataSet()->Active());
    EXPECT_TRUE(os.getDataSet()->IsEmpty());
    os.close();
    EXPECT_FALSE(os.getDataSet()->Active());
    // The column definitions survive closing, and their number is fixed here: adding or removing a
    // column means changing this figure too.
    EXPECT_EQ(os.getDataSet()->FieldDefs().size(), 36u);
    os.open(konta::TIdKW(4096, 2), "G");
    EXPECT_EQ(os.fieldByName("NAZ_STATUS").AsString(), "właściciel główny");
    EXPECT_THROW(os.fieldByName("NIEMA"), core::Exception);
}

TEST_F(OsobyDSTest, ASystemWithoutAReaderRaisesTheWrappedError) {
    try {
        // No factory is registered for 77 here, so the call must throw; otherwise the next
        // statement fails the test. An exception of another type would not be caught below.
        os.open(konta::TIdKW(77, 1), "GIP");
        FAIL() << "no reader for system 77";
    } catch (const mng::VKEDefault& e) {
        EXPECT_EQ(e.getTitle(), "Niezdefiniowany interfejs systemu wymiarowego\rvoid OsobyDS::open(const TIdKW& _IdK)");
        EXPECT_EQ(e.getDetails(), e.getTitle());
        EXPECT_EQ(e.getSourceFile(), "konta\\OSOBY\\OsobyDS");
        EXPECT_EQ(e.getFunction(), "OsobyDS::open");
        EXPECT_EQ(e.getLine(), 105);
    }
}

}  // namespace
