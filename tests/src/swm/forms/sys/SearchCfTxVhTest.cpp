// The searches and lists of the local fees, property tax and vehicle tax over a real
// database: what each finds (every typed value bound, "O'Brien" included), the lists'
// computed columns and filters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Query.h"
#include "swm/forms/cf/TSWMFrmListaKontCF.h"
#include "swm/forms/cf/TSWMFrmQueryBuilderPdmCF.h"
#include "swm/forms/tx/TxSearch.h"
#include "swm/forms/vh/VhSearch.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace {

// Gives the path of a fixture script, relative to the current directory when VELMORA_SOURCE_DIR is
// not set.
std::string sysFixture(const char* name)
{
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/src/swm/fixtures/" + name;
}

// Fixture for the searches. The tests only read the suite's database, so they need no clean-up of
// rows and no fixed order. In each, a query builder frame turns typed text into a query, a list
// frame loads it, and rows() reduces the result to comparable strings.
class SysSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        for (const char* f : {"cf.sql", "tx.sql", "vh.sql"})
            db_->runScript(sysFixture(f));
        // A doubled apostrophe is SQL's way to store a single one, so 'O''Brien' is kept as
        // O'Brien. Person 5 and company 15 recur in all three systems, and several rows exist only
        // to be filtered out, such as archived unit 1530 or category 4 of system 8.
        for (const char* s : {
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'F', 'T', 'O''Brien Seán')",
                 "insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (5, 'O''Brien', 'Seán', 'M')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, LOKAL, KOD, POCZTA, TYP_ADRESU) values "
                 "(6, 5, 'Ełk', 'Długa', '5', '2', '19-300', 'Ełk', 'M')",
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (15, 'P', 'N', 'Żabka sp. z o.o.')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (15, 'Żabka sp. z o.o.', 'Żabka')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(16, 15, 'Gołdap', 'Polna', '2', '19-500', 'Gołdap', 'M')",
                 // Local fees: accounts 1 and 2 of O'Brien, 3 of Żabka.
                 "insert into CF_PRZEDMIOTY values (17, 'Opłata za psa')",
                 "insert into CF_ZAKRESY values (1, 'Miasto')",
                 "insert into VK_KATEGORIE (ID_SYSTEMU, ID_KATEG, NAZWA_KTG) values (22, 4, 'Żwir')",
                 "insert into VK_KATEGORIE (ID_SYSTEMU, ID_KATEG, NAZWA_KTG) values (8, 4, 'Inna')",
                 "insert into CF_KONTA (ID_KONTA, ID_ZOBOW, ID_ZAKR, ID_KATEG) values (1, 17, 1, 4)",
                 "insert into CF_KONTA (ID_KONTA, ID_ZOBOW) values (2, 17)",
                 "insert into CF_KONTA (ID_KONTA) values (3)",
                 "insert into CF_PLATNICY values (1, 5, 6, 'G')",
                 "insert into CF_PLATNICY values (2, 5, 6, 'I')",
                 "insert into CF_PLATNICY values (3, 15, 16, 'G')",
                 // Property tax: 1510 (4096) owned by O'Brien with proxy Żabka; 1520 (32) and
                 // 1530 (4096, archived) owned by O'Brien too; 1540 has no ledger account.
                 "insert into TX_JED_OPOD values (4096, 1510, 'Dom', 'N', 'N', 1)",
                 "insert into TX_JED_OPOD values (32, 1520, 'Hala', 'T', 'N', 2)",
                 "insert into TX_JED_OPOD values (4096, 1530, 'Stara', 'N', 'T', 1)",
                 "insert into TX_JED_OPOD values (4096, 1540, 'Bez konta', 'N', 'N', 1)",
                 "insert into TX_JED2NIER (ID_KONTA_W, TYP_UL, NAZWA_UL, NUMER_TX, LOKAL_TX, KOD, MIASTO, POCZTA) values "
                 "(1510, 'ul.', 'O''Connella', '1''A', '2''B', '19''300', 'D''Ełk', 'P''Ełk')",
                 "insert into TX_JED2NIER (ID_KONTA_W, NAZWA_UL, NUMER_TX, MIASTO) values (1520, 'Fabryczna', '1', 'Ełk')",
                 "insert into TX_JED2NIER (ID_KONTA_W, NAZWA_UL, NUMER_TX, MIASTO) values (1530, 'Fabryczna', '3', 'Ełk')",
                 "insert into TX_JED2NIER (ID_KONTA_W, NAZWA_UL, NUMER_TX, MIASTO) values (1540, 'Fabryczna', '5', 'Ełk')",
                 "insert into TX_JED2WL values (1510, 5, 6, 15, 16, 1, 1, null, null, 'T', 'ww', 'N')",
                 "insert into TX_JED2WL values (1520, 5, 6, 15, 16, 1, 1, null, null, 'T', 'uw', 'N')",
                 "insert into TX_JED2WL values (1530, 5, 6, null, null, 1, 1, null, null, 'T', 'ww', 'N')",
                 "insert into TX_JED2WL values (1540, 5, 6, null, null, 1, 1, null, null, 'T', 'ww', 'N')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (4096, 1510, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (32, 1520, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (4096, 1530, 'A')",
                 // Vehicle tax: card 7 of O'Brien with two vehicles, card 8 of Żabka.
                 "insert into VH_KARTOTEKA values (24, 7)",
                 "insert into VH_KARTOTEKA values (24, 8)",
                 "insert into VH_PLATNIK values (24, 7, 5, 6, 1)",
                 "insert into VH_PLATNIK values (24, 8, 15, 16, 1)",
                 "insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK) values (7, 'WA12345', 'Fiat 126p', 2024)",
                 "insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK) values (7, 'O''BRIEN1', 'Jelcz', 2024)",
                 "insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK) values (8, 'WA1299', 'Star 200', 2024)",
                 "insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK) values (8, 'NGO1', 'Żuk', 2024)",
             })
            db_->exec(s);
    }
    static void TearDownTestSuite() { db_.reset(); }

    void SetUp() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        // The lists load over this connection, so it is made before a test creates its frames.
        connectManagerToTestLink(m, *db_);
        form = std::make_unique<ui::Form>();
        form->SetClientSize(700, 500);
    }
    void TearDown() override
    {
        // The forms go first, taking their frames and data sets with them while the manager is
        // still connected.
        forms.clear();
        form.reset();
        mng::Manager& m = mng::Manager::getInstance();
        // Manager and ManagerDB are shared instances with use counts; both are brought down to
        // zero so that the next SetUp starts afresh.
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0)
            mdb.done();
    }

    // A frame on a form of its own (frames of one description share a name).
    template <class F, class... A> F* frame(A... a)
    {
        forms.push_back(std::make_unique<ui::Form>());
        forms.back()->SetClientSize(900, 300);
        // The form is passed as owner and nothing here deletes the frame. The returned pointer is
        // good until TearDown clears the forms; growth of the vector moves only the smart
        // pointers, not the forms.
        F* f = new F(forms.back().get(), a...);
        f->PlaceInto(forms.back().get(), ui::Align::Client);
        return f;
    }
    // Types into an edit found by name. The fatal check leaves only this helper, not the calling
    // test, and needs the function to return void.
    static void type(ui::Component& owner, const char* edit, const std::string& text)
    {
        auto* e = owner.Find<ui::Edit>(edit);
        ASSERT_NE(e, nullptr) << edit;
        e->SetText(text);
    }
    // The ids of the rows the list shows, and a computed column of each.
    static std::vector<std::string> rows(swm::TSWMFrmListaKont& list, const char* calc = nullptr)
    {
        std::vector<std::string> out;
        data::DataSet& ds = list.dataSet();
        // The walk leaves the data set past its last row, which is why tests call First() before
        // they read single fields afterwards.
        for (ds.First(); !ds.Eof(); ds.Next())
        {
            // Declared inside the loop so that a row without a computed text cannot inherit the
            // one before it.
            std::string text;
            if (calc)
                list.getCalcText(calc, text);
            // Gives "1|O'Brien Seán, ..." with a computed column and just "1" without one.
            out.push_back(ds.FieldByName("ID_KONTA_W").AsString() + (calc ? "|" + text : ""));
        }
        return out;
    }
    // Writes a picture only if VELMORA_FORM_SHOTS names a folder.
    static void shot(ui::Form& f, const char* name)
    {
        if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(dir) + "/" + name + ".png");
    }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ui::Form> form;
    // Filled in the order of the frame() calls, so forms[1] is the form of the second frame a test
    // makes.
    std::vector<std::unique_ptr<ui::Form>> forms;
};

std::unique_ptr<TestDatabase> SysSearch::db_;

TEST_F(SysSearch, LocalFeesByPayer)
{
    auto* q = frame<swm::TSWMFrmQueryBuilderPdmCF>();
    auto* list = frame<swm::TSWMFrmListaKontCF>();
    // Typed in lower case and with an apostrophe: the search must ignore case and must not let the
    // quote break the statement.
    q->setSearchText("o'brien");
    ASSERT_TRUE(list->load(q->buildQuery()));
    // Account 2 is found as well, though O'Brien is its payer with code 'I' and not 'G'. House 5
    // and premises 2 are put together as "5 m.2".
    EXPECT_EQ(rows(*list, "NAZWA"), (std::vector<std::string>{"1|O'Brien Seán, Ełk, Długa 5 m.2", "2|O'Brien Seán, Ełk, Długa 5 m.2"}));
    list->dataSet().First();
    EXPECT_EQ(list->dataSet().FieldByName("OPIS").AsString(), "Opłata za psa");
    EXPECT_EQ(list->dataSet().FieldByName("NZW_ZAKR").AsString(), "Miasto");
    // The category of the local fees, never another system's of the same number.
    EXPECT_EQ(list->dataSet().FieldByName("NAZWA_KTG").AsString(), "Żwir");
    // The id pairs system 22 with the account of the current row, which is the first after the
    // First() above.
    EXPECT_EQ(list->getKontoID(), swm::KontoID(mng::SysID(22), 1));
    shot(*forms[1], "TSWMFrmListaKontCF");
    q->setSearchText("Żabka");
    ASSERT_TRUE(list->load(q->buildQuery()));
    // Loading again replaces the earlier rows, so only the company's account 3 is left.
    EXPECT_EQ(rows(*list), (std::vector<std::string>{"3"}));
}

// Runs the three ways to a tax unit: by taxpayer, by the unit's address and by proxy. The lists
// differ in what they filter and in how they write a person's address.
TEST_F(SysSearch, PropertyTaxByTaxpayerAddressAndProxy)
{
    // By taxpayer: the 4096 list shows only its current units with a ledger account.
    auto* pdm = frame<swm::TSWMFrmQueryBuilderPdmTX>(mng::SysID(4096));
    auto* list = frame<swm::TSWMFrmListaKontTX>(mng::SysID(4096));
    pdm->setSearchText("O'BRIEN");
    ASSERT_TRUE(list->load(pdm->buildQuery()));
    // O'Brien owns four units: 1520 belongs to system 32, 1530 is archived and 1540 has no row in
    // VK_KONTA_W, which leaves 1510. Its ownership code 'ww' is shown as "Właściciel".
    EXPECT_EQ(rows(*list, "FORMA_WLADANIA"), (std::vector<std::string>{"1510|Właściciel"}));
    std::string text;
    list->getCalcText("ADRES_NIER", text);
    EXPECT_NE(text.find("ul. O'Connella 1'A"), std::string::npos) << text;
    list->getCalcText("PODATNIK", text);
    EXPECT_EQ(text, "O'Brien Seán, Ełk, Długa 5 m.2");
    EXPECT_FALSE(list->Find<ui::DBGrid>("dbgKonta")->FindColumn("NIP")->Visible);
    shot(*forms[1], "TSWMFrmListaKontTX");
    auto* list32 = frame<swm::TSWMFrmListaKontTX>(mng::SysID(32));
    // The query comes from the builder made for 4096 and still yields 1520 here, so it is the list
    // that narrows the result to its own system.
    ASSERT_TRUE(list32->load(pdm->buildQuery()));
    EXPECT_EQ(rows(*list32), (std::vector<std::string>{"1520"}));

    // By address: every field alone finds the unit whose value holds an apostrophe.
    auto* adrList = frame<swm::TSWMFrmListaKontAdrTX>(mng::SysID(4096));
    struct Pole {
        const char* edit;
        const char* value;
    };
    for (const Pole& p : {Pole{"edUlica", "o'conn"}, Pole{"edDom", "1'a"}, Pole{"edLokal", "2'b"},
                          Pole{"edMiasto", "d'ełk"}, Pole{"edKod", "19'300"}, Pole{"edPoczta", "p'ełk"}})
    {
        // A new builder for each case keeps the other fields empty, so the one typed value has to
        // find the unit by itself. The list is reused.
        auto* adr = frame<swm::TSWMFrmQueryBuilderAdrTX>(mng::SysID(4096));
        type(*adr, p.edit, p.value);
        ASSERT_TRUE(adrList->load(adr->buildQuery())) << p.edit;
        // This list puts the postal code and town before the street, where the list by taxpayer
        // gives the town without a code.
        EXPECT_EQ(rows(*adrList, "PODATNIK"), (std::vector<std::string>{"1510|O'Brien Seán, 19-300 Ełk, Długa 5 m.2"}))
            << p.edit;
    }
    // The postal code is compared as typed; the street in any case.
    auto* adr = frame<swm::TSWMFrmQueryBuilderAdrTX>(mng::SysID(4096));
    type(*adr, "edUlica", "fabryczna");
    // An empty result is no failure: load() still returns true, and only isEmpty() tells that
    // nothing matched.
    ASSERT_TRUE(adrList->load(adr->buildQuery()));
    EXPECT_TRUE(adrList->isEmpty());  // 1530 archived, 1540 without an account, 1520 of 32

    // By proxy: the addressee list filters nothing.
    auto* pnm = frame<swm::TSWMFrmQueryBuilderPnmTX>(mng::SysID(4096));
    auto* pnmList = frame<swm::TSWMFrmListaKontPnmTX>(mng::SysID(4096));
    type(*pnm, "edNazwa", "żabka");
    ASSERT_TRUE(pnmList->load(pnm->buildQuery()));
    // Both units name company 15 as proxy, and 1520 appears although the list was made for 4096.
    EXPECT_EQ(rows(*pnmList, "PELNOMOCNIK"),
              (std::vector<std::string>{"1510|Żabka sp. z o.o., 19-500 Gołdap, Polna 2", "1520|Żabka sp. z o.o., 19-500 Gołdap, Polna 2"}));
    pnmList->dataSet().First();
    pnmList->getCalcText("PODATNIK", text);
    // The taxpayer appears here by name only; the full address goes to the proxy column.
    EXPECT_EQ(text, "O'Brien Seán");
    // The name is cleared so that the town has to find the units alone. Both share the proxy's
    // address in Gołdap, hence two rows again.
    type(*pnm, "edNazwa", "");
    type(*pnm, "edMiasto", "gołdap");
    ASSERT_TRUE(pnmList->load(pnm->buildQuery()));
    EXPECT_EQ(rows(*pnmList).size(), 2u);
}

// A search by registration lists vehicles, so a card can repeat; a search by person lists cards.
TEST_F(SysSearch, VehicleTaxByRegistrationAndPerson)
{
    auto* rej = frame<swm::TSWMFrmQueryBuilderRejVH>();
    auto* list = frame<swm::TSWMFrmListaKontRejVH>();
    struct Przypadek {
        const char* wpis;
        std::vector<std::string> karty;
    };
    // "wa12" fits WA12345 and WA1299, thus cards 7 and 8, while "WA1234" fits only the first.
    // "o'brien1x" still finds O'BRIEN1, though it is one character longer. Empty text returns all
    // four vehicles in registration order: NGO1, O'BRIEN1, WA12345, WA1299, which gives cards 8,
    // 7, 7, 8.
    for (const Przypadek& p : {Przypadek{"wa12", {"7", "8"}}, Przypadek{"WA1234", {"7"}},
                               Przypadek{"o'brien1x", {"7"}}, Przypadek{"o'brien", {"7"}}, Przypadek{"", {"8", "7", "7", "8"}},
                               Przypadek{"x", {}}})
    {
        rej->setSearchText(p.wpis);
        // Holds for "x" too, where the load succeeds with no rows.
        ASSERT_TRUE(list->load(rej->buildQuery())) << p.wpis;
        EXPECT_EQ(rows(*list), p.karty) << p.wpis;
    }
    rej->setSearchText("wa12");
    // Loaded again because the last case of the loop left the list empty.
    ASSERT_TRUE(list->load(rej->buildQuery()));
    std::string text;
    list->dataSet().First();
    list->getCalcText("NAZWA", text);
    EXPECT_EQ(text, "O'Brien Seán, Ełk, Długa 5 m.2");
    EXPECT_EQ(list->getKontoID(), swm::KontoID(mng::SysID(24), 7));
    shot(*forms[1], "TSWMFrmListaKontRejVH");

    auto* pdm = frame<swm::TSWMFrmQueryBuilderPdmVH>();
    auto* osoby = frame<swm::TSWMFrmListaKontVH>();
    pdm->setSearchText("O'Brien");
    ASSERT_TRUE(osoby->load(pdm->buildQuery()));
    // Card 7 appears once despite its two vehicles, unlike in the list by registration.
    EXPECT_EQ(rows(*osoby, "NAZWA"), (std::vector<std::string>{"7|O'Brien Seán, Ełk, Długa 5 m.2"}));
    // The company is stored with kind 'P', so the kind is switched before its name is searched;
    // O'Brien, of kind 'F', was found with the builder's initial setting.
    pdm->setRodzajOsoby('P');
    pdm->setSearchText("żabka");
    ASSERT_TRUE(osoby->load(pdm->buildQuery()));
    EXPECT_EQ(rows(*osoby), (std::vector<std::string>{"8"}));
}

}  // namespace
