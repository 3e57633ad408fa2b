// The ledger's own accounts' screens and the cross-system view's, over a real database: a
// person's accounts in one ledger system and across systems with their sums, the search by
// special trait (long texts too), the search by id across systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "swm/InterfacesMan.h"
#include "swm/forms/KontaOsbKSG.h"
#include "swm/forms/TSWMFrmIdentInputerADM.h"
#include "swm/forms/TSWMFrmIdentInputerKSG.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "swm/forms/TSWMFrmKontaOsbADM.h"
#include "swm/forms/TSWMFrmKontaOsbKSG.h"
#include "swm/forms/TSWMFrmListaKontADM.h"
#include "swm/forms/TSWMFrmListaKontKSG.h"
#include "swm/forms/TSWMFrmQueryBuilderADM.h"
#include "swm/forms/TSWMFrmQueryBuilderAdrKSG.h"
#include "core/Text.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ModalHook.h"
#include "ui/Edit.h"
#include "ui/Form.h"

namespace {

using swm::KontoID;

// Short form for expected accounts. An id of -1 stands for no account while the system is still
// compared, so K(8, -1) and K(39, -1) differ.
KontoID K(int sys, int id) { return KontoID(mng::SysID(sys), id); }

// Reads a table the test database does not have: the probe of the cross-system pane drops it.
class MissingTablesLoader : public swm::KontaLoaderIntf {
public:
    // The failure comes from open(), since the table does not exist. The return below it is there
    // to satisfy the signature.
    swm::Konta load(const mng::PodmiotID&) override
    {
        mng::QueryDB q;
        q.setSQL("select ID_KONTA_W from LE_UMOWY_BRAK");
        q.open();
        return {};
    }
};

// Registers a system whose accounts cannot be read. The loader is the one part with a body behind
// it; the other creators return null because the cross-system pane is tested here through its
// loaders alone.
class MissingTablesFactory : public swm::InterfaceFactory {
public:
    mng::SysID getSysID() const override { return mng::SysID(78); }
    std::string getSysName() const override { return "BRAKUJĄCA"; }
    std::unique_ptr<swm::WymiarIntf> createWymiarIntf() const override { return nullptr; }
    std::unique_ptr<swm::DocReaderIntf> createDocReaderIntf() const override { return nullptr; }
    std::unique_ptr<swm::WlascReaderIntf> createWlascReaderIntf() const override { return nullptr; }
    std::unique_ptr<swm::KontaLoaderIntf> createKontaLoader() const override
    {
        return std::make_unique<MissingTablesLoader>();
    }
    swm::TSWMFrmIdentInputer* createIdentInputer() const override { return nullptr; }
};

class OwnAccountsScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The rows are shared by the whole suite and built around a few edge cases: id 5 exists in
        // systems 8 and 33, account 8/9 has no description, 39/0 has an id that is not positive,
        // and person 5 owns accounts under two addresses.
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        for (const char* s : {
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP) values (5, 'P', 'N', 'Firma Alfa', "
                 "'1234567890')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (5, 'Firma Alfa', 'FA')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(9, 5, 'Ełk', 'Krótka', '1', '19-300', 'Ełk', 'K')",
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (15, 'P', 'N', 'Firma Beta')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (15, 'Firma Beta', 'FB')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(16, 15, 'Ełk', 'Polna', '2', '19-300', 'Ełk', 'M')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI, ID_OSOBY, ID_ADRESU) values "
                 "(8, 5, 'A', 'Dzialka przy lesie nr 12 obreb Zalesie Gorne', 5, 6)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI, ID_OSOBY, ID_ADRESU) values "
                 "(8, 7, 'A', 'Dom letniskowy', 5, 9)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (8, 9, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (39, 0, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI, ID_OSOBY, ID_ADRESU) values "
                 "(33, 5, 'A', 'dom', 15, 16)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI, ID_OSOBY, ID_ADRESU) values "
                 "(39, 11, 'A', 'Garaz', 5, 6)",
                 // Person 5 at address 6: main owner of 8/5 and 39/11, co-owner of 8/9; at
                 // address 9 main owner of 8/7. Person 15: co-owner of 8/5, main owner of 33/5,
                 // proxy of 8/9.
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 5, 5, 6, 'G')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 5, 15, 16, 'I')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 7, 5, 9, 'G')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 9, 5, 6, 'I')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 9, 15, 16, 'P')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (33, 5, 15, 16, 'G')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (39, 11, 5, 6, 'G')",
                 // 8/5: 100.00 charged, 40.25 paid; 8/9: 10.00 paid.
                 "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
                 "values (1, 1, 5, 17, 2024, 'P', 100.00, 'N', 8)",
                 "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
                 "values (2, 1, 5, 17, 2024, 'W', 40.25, 'N', 8)",
                 "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
                 "values (3, 1, 9, 18, 2024, 'W', 10.00, 'N', 8)",
             })
            db_->exec(s);
    }
    static void TearDownTestSuite() { db_.reset(); }

    void SetUp() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *db_);
        // Starts empty. The tests create the frames they need with this form as owner, after the
        // manager is connected.
        form = std::make_unique<ui::Form>();
    }
    void TearDown() override
    {
        // Frames on the form may hold open datasets, so the form is destroyed before the manager
        // and its database are shut down.
        form.reset();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0)
            mdb.done();
    }

    // "system/id role [opis] saldo przypisy" per row, amounts in grosze, in the dataset's order.
    static std::vector<std::string> rows(data::DataSet& ds, bool withName = false)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
        {
            // Currency keeps four decimal places in its raw integer, so dividing by 100 gives
            // grosze: -59.75 is raw -597500 and prints as -5975. Whole numbers keep the expected
            // texts free of decimal separators.
            std::string r = (withName ? ds.FieldByName("SYS_NAZWA").AsString() + " " : std::string()) +
                            ds.FieldByName("ID_SYSTEMU").AsString() + "/" + ds.FieldByName("ID_KONTA_W").AsString() +
                            " " + ds.FieldByName("STATUS").AsString() + " [" + ds.FieldByName("OPIS").AsString() +
                            "] " + std::to_string(ds.FieldByName("SALDO_K").AsCurrency().raw() / 100) + " " +
                            std::to_string(ds.FieldByName("PRZYPISY").AsCurrency().raw() / 100);
            out.push_back(r);
        }
        // Goes back to the first row, because callers ask the pane for its current account right
        // after listing the rows.
        ds.First();
        return out;
    }

    // Collects the accounts by walking the list's own dataset, so getKontoID is checked on each
    // row. Unlike rows(), it leaves the dataset at the end, and a caller that wants the first row
    // must go back itself.
    static std::vector<KontoID> found(swm::TSWMFrmListaKont& list)
    {
        std::vector<KontoID> out;
        if (list.isEmpty())
            return out;
        data::DataSet& ds = list.dataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(list.getKontoID());
        return out;
    }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ui::Form> form;
};

std::unique_ptr<TestDatabase> OwnAccountsScreensTest::db_;

TEST_F(OwnAccountsScreensTest, ThePersonPaneListsTheOwnedAccountsOfItsSystemWithSums)
{
    // The system is set before the load, since it decides which of the person's accounts are
    // listed. The load takes the person and the address together.
    auto* pane = new swm::TSWMFrmKontaOsbKSG(form.get());
    pane->setSysID(mng::SysID(8));
    pane->load(5, 6);
    // Not 8/7 (owned under another address), not 39/11 (another system).
    EXPECT_EQ(rows(pane->dataSet()),
              (std::vector<std::string>{"8/5 Główny właściciel [Dzialka przy lesie nr 12 obreb Zalesie Gorne] "
                                        "-5975 5975",
                                        "8/9 Współwłaściciel [] 1000 0"}));
    EXPECT_EQ(pane->getKontoID(), K(8, 5));

    // A co-owner of 8/5 and main owner of 33/5 sees only 8/5 in system 8; a proxy never.
    pane->load(15, 16);
    // The co-owner sees the same sums as the main owner above: they belong to the account and are
    // not divided among its owners.
    EXPECT_EQ(rows(pane->dataSet()), (std::vector<std::string>{"8/5 Współwłaściciel [Dzialka przy lesie nr 12 obreb "
                                                               "Zalesie Gorne] -5975 5975"}));

    // The switch off empties the list; on again lists the same person.
    auto* sw = pane->Find<ui::CheckBox>("ckSwitcher");
    sw->SetChecked(false);
    pane->ckSwitcherClick(sw);
    EXPECT_TRUE(pane->dataSet().IsEmpty());
    // With no row the pane still answers with its own system and an undefined id.
    EXPECT_EQ(pane->getKontoID(), K(8, -1));
    sw->SetChecked(true);
    pane->ckSwitcherClick(sw);
    // No load is called after the switch, so the pane must have kept person 15 with address 16
    // while it was off.
    EXPECT_EQ(rows(pane->dataSet()).size(), 1u);

    pane->setSysID(mng::SysID(39));
    pane->load(5, 6);
    // An account without postings is listed with zero sums and not left out.
    EXPECT_EQ(rows(pane->dataSet()), (std::vector<std::string>{"39/11 Główny właściciel [Garaz] 0 0"}));
}

TEST_F(OwnAccountsScreensTest, TheSpecialTraitSearchFindsTheTextAnywhereWhateverItsLength)
{
    // A search text with the system it runs in and the accounts it must find. "dom" finds "Dom
    // letniskowy", so case does not matter, and in system 33 it finds only that system's account.
    // The apostrophe in O'Brien would break a statement built by pasting the text in.
    struct Case {
        int sys;
        std::string text;
        std::vector<KontoID> expected;
    } cases[] = {
        // Empty: every account of the system with a description.
        {8, "", {K(8, 5), K(8, 7)}},
        {8, "dom", {K(8, 7)}},
        {33, "dom", {K(33, 5)}},
        {8, "nr 12", {K(8, 5)}},
        // 28 characters and more: still "contains" (cut to an equality it found nothing).
        {8, "przy lesie nr 12 obreb Zales", {K(8, 5)}},
        {8, "Dzialka przy lesie nr 12 obreb Zalesie Gorne", {K(8, 5)}},
        {8, "O'Brien", {}},
    };
    for (const Case& c : cases)
    {
        // The system is given to the constructor, so each case gets a new search frame, with a new
        // list beside it.
        auto* search = new swm::TSWMFrmQueryBuilderAdrKSG(form.get(), mng::SysID(c.sys));
        auto* list = new swm::TSWMFrmListaKontKSG(form.get());
        search->setSearchText(c.text);
        mng::Query q = search->buildQuery();
        const std::string sql = q.getSQL();
        // An empty string is found at position 0 of any text, so the check below would fail for
        // the empty case.
        if (!c.text.empty())
        {
            EXPECT_EQ(sql.find(c.text), std::string::npos) << "typed value in the text: " << sql;
        }
        // An equality on the description would match whole texts only, and the 28-character
        // fragment above would then find nothing.
        EXPECT_EQ(sql.find("UWAGI) ="), std::string::npos) << sql;
        ASSERT_TRUE(list->load(q)) << c.text;
        EXPECT_EQ(found(*list), c.expected) << c.sys << " '" << c.text << "'";
        // Both frames are owned by the form, which lives until the end of the test. Deleting them
        // here keeps the frames of earlier cases from piling up on it.
        delete search;
        delete list;
    }
}

TEST_F(OwnAccountsScreensTest, TheSpecialTraitListShowsTheOwnerWithTheAddress)
{
    auto* search = new swm::TSWMFrmQueryBuilderAdrKSG(form.get(), mng::SysID(8));
    auto* list = new swm::TSWMFrmListaKontKSG(form.get());
    search->setSearchText("lesie");
    ASSERT_TRUE(list->load(search->buildQuery()));
    // found() leaves the dataset at its end, where the last row stays current. With a single hit
    // that is row 8/5, so the cells below can be read without going back.
    ASSERT_EQ(found(*list), std::vector<KontoID>{K(8, 5)});
    std::string text;
    ASSERT_TRUE(list->getCalcText("NAZWA", text));
    // rfind with position 0 tests for a prefix: the name must come first, followed by the address.
    EXPECT_EQ(text.rfind("Firma Alfa, ", 0), 0u) << text;
    // Person 5 has two addresses. The account is tied to address 6, so its street is expected and
    // not Krótka 1 of address 9.
    EXPECT_NE(text.find("Długa 5"), std::string::npos) << text;
    ASSERT_TRUE(list->getCalcText("SALDO_K", text));
    EXPECT_EQ(text, "-59,75");
}

TEST_F(OwnAccountsScreensTest, TheCrossSystemPaneListsEverySystemAndDropsOneWhoseTablesAreMissing)
{
    // The unreadable system has to be registered while the pane is constructed, because that is
    // when it can be tried and dropped.
    swm::InterfacesMan::instance().replaceFactory(std::make_unique<MissingTablesFactory>());
    auto* pane = new swm::TSWMFrmKontaOsbADM(form.get());
    // The registry is shared by the whole process, so the extra system is taken out at once and
    // later tests do not meet it. The pane's own list of systems is checked after that.
    swm::InterfacesMan::instance().removeFactory(mng::SysID(78));
    const std::vector<mng::SysID> systems = pane->systems();
    EXPECT_EQ(std::count(systems.begin(), systems.end(), mng::SysID(78)), 0);
    EXPECT_EQ(std::count(systems.begin(), systems.end(), mng::SysID(8)), 1);
    EXPECT_EQ(std::count(systems.begin(), systems.end(), mng::SysID(39)), 1);

    pane->load(5, 6);
    // The names come from the same dictionary the application uses, so the expected rows hold for
    // whatever the systems are called.
    const mng::Dictionary<mng::SysID> names = swm::dictionarySysID();
    const std::string n8 = names.textAt(names.indexOf(mng::SysID(8)));
    const std::string n39 = names.textAt(names.indexOf(mng::SysID(39)));
    // This pane words the main owner as "Właściciel główny", while the pane for one ledger system
    // says "Główny właściciel". The two texts are not interchangeable.
    std::vector<std::string> expected = {
        n8 + " 8/5 Właściciel główny [Dzialka przy lesie nr 12 obreb Zalesie Gorne] -5975 5975",
        n8 + " 8/9 Współwłaściciel [] 1000 0", n39 + " 39/11 Właściciel główny [Garaz] 0 0"};
    // The rows are ordered by system name, not number. When 39 sorts first, the rotation by two
    // moves both rows of system 8 behind the one of 39: 39/11, 8/5, 8/9.
    if (n39 < n8)
        std::rotate(expected.begin(), expected.begin() + 2, expected.end());
    EXPECT_EQ(rows(pane->dataSet(), true), expected);
    EXPECT_TRUE(pane->getKontoID().isDefined());

    auto* sw = pane->Find<ui::CheckBox>("ckSwitcher");
    sw->SetChecked(false);
    pane->ckSwitcherClick(sw);
    EXPECT_TRUE(pane->dataSet().IsEmpty());
    // A pane across systems has no system of its own to fall back on, so with no rows it answers
    // with system 0.
    EXPECT_EQ(pane->getKontoID(), K(0, -1));
}

TEST_F(OwnAccountsScreensTest, TheDetailHandlersKeepTheAccountCurrentWhenAPersonIsAccepted)
{
    // These handlers connect the person register to the panes: createDetail makes the pane,
    // onRecordChange moves it to another person, onSelect settles the account and onCancel clears
    // it. getKontoID then gives the outcome.
    swm::KontaOsbKSG ksg(mng::SysID(39));
    swm::KontaOsbADM adm;
    EXPECT_EQ(ksg.getCaption(), "");
    EXPECT_EQ(adm.getCaption(), "");
    // Before the register asks for the panes, a person changes nothing.
    ksg.onRecordChange(::OsobaID(5), ::AdresID(6));
    // The form is passed as the owner, so the panes end with it and not with the handlers.
    ASSERT_NE(ksg.createDetail(form.get(), nullptr), nullptr);
    ASSERT_NE(adm.createDetail(form.get(), nullptr), nullptr);

    ksg.onRecordChange(::OsobaID(5), ::AdresID(6));
    adm.onRecordChange(::OsobaID(5), ::AdresID(6));
    ksg.onSelect(::OsobaID(5), ::AdresID(6));
    adm.onSelect(::OsobaID(5), ::AdresID(6));
    // In system 39 person 5 has 39/11 alone, so the exact account is known. Across systems the
    // first row depends on the system names, so there it is only checked that an account is
    // defined.
    EXPECT_EQ(ksg.getKontoID(), K(39, 11));
    EXPECT_TRUE(adm.getKontoID().isDefined());

    // Moving over persons, then cancelling: nothing chosen.
    ksg.onRecordChange(::OsobaID(15), ::AdresID(16));
    ksg.onCancel();
    adm.onCancel();
    // The cancel must also drop 39/11, which was settled by the earlier onSelect.
    EXPECT_EQ(ksg.getKontoID(), K(39, -1));
    EXPECT_FALSE(adm.getKontoID().isDefined());

    // A person without accounts accepted: nothing chosen.
    ksg.onRecordChange(::OsobaID(15), ::AdresID(16));
    // Person 15 owns nothing in system 39 but has accounts in 8 and 33, so the cross-system
    // handler needs a person who is absent from the data.
    adm.onRecordChange(::OsobaID(25), ::AdresID(26));
    ksg.onSelect(::OsobaID(15), ::AdresID(16));
    adm.onSelect(::OsobaID(25), ::AdresID(26));
    EXPECT_EQ(ksg.getKontoID(), K(39, -1));
    EXPECT_FALSE(adm.getKontoID().isDefined());
}

TEST_F(OwnAccountsScreensTest, TheIdSearchListsTheAccountsOfEverySystemWithThatId)
{
    auto* search = new swm::TSWMFrmQueryBuilderADM(form.get());
    auto* list = new swm::TSWMFrmListaKontADM(form.get());
    search->setSearchText("5");
    ASSERT_TRUE(list->load(search->buildQuery()));
    // The id is matched as a whole and in any system, and the hits come ordered by system.
    EXPECT_EQ(found(*list), (std::vector<KontoID>{K(8, 5), K(33, 5)}));
    const mng::Dictionary<mng::SysID> names = swm::dictionarySysID();
    // found() stopped at the end of the dataset, so the first row has to be made current again
    // before its cell is read.
    list->dataSet().First();
    std::string text;
    ASSERT_TRUE(list->getCalcText("ID_SYSTEMU", text));
    // The column holds the system's number, while the list shows its name from the dictionary.
    EXPECT_EQ(text, names.textAt(names.indexOf(mng::SysID(8))));
    list->dataSet().Next();
    ASSERT_TRUE(list->getCalcText("ID_SYSTEMU", text));
    EXPECT_EQ(text, names.textAt(names.indexOf(mng::SysID(33))));

    // An empty id lists every account, by system and id.
    search->setSearchText("");
    ASSERT_TRUE(list->load(search->buildQuery()));
    // Account 39/0 is listed here although stepping with the input skips it: the limit to positive
    // ids belongs to the stepping, not to this search.
    EXPECT_EQ(found(*list), (std::vector<KontoID>{K(8, 5), K(8, 7), K(8, 9), K(33, 5), K(39, 0), K(39, 11)}));
    search->setSearchText("404");
    ASSERT_TRUE(list->load(search->buildQuery()));
    EXPECT_TRUE(list->isEmpty());
}

TEST_F(OwnAccountsScreensTest, TheLedgerInputStepsAndLooksUpWithinItsSystem)
{
    auto* input = new swm::TSWMFrmIdentInputerKSG(form.get(), mng::SysID(8));
    // Ids of 0 or below are never reached.
    EXPECT_EQ(input->firstKontoID(), K(8, 5));
    EXPECT_EQ(input->lastKontoID(), K(8, 9));
    EXPECT_EQ(input->priorKontoID(K(8, 9)), K(8, 7));
    EXPECT_EQ(input->nextKontoID(K(8, 5)), K(8, 7));
    EXPECT_EQ(input->priorKontoID(K(8, 5)), K(8, -1));
    EXPECT_EQ(input->nextKontoID(K(8, 9)), K(8, -1));
    input->setSysID(mng::SysID(39));
    // Account 39/0 comes first by number but is passed over, so 39/11 is the first account and has
    // nothing before it.
    EXPECT_EQ(input->firstKontoID(), K(39, 11));
    EXPECT_EQ(input->priorKontoID(K(39, 11)), K(39, -1));
    // The person-accounts handler inside the input has to follow the change of system, or a person
    // picked there would bring an account of system 8.
    EXPECT_EQ(input->kontaOsb().getSysID(), mng::SysID(39));

    // A number is looked up in the input's system only.
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    input->setSysID(mng::SysID(33));
    // The blanks around the number are ignored. Id 5 exists in system 8 too, so the result also
    // proves that the input's system decides.
    input->setIdentText(" 5 ", false);
    EXPECT_EQ(input->findKontoID(), K(33, 5));
    hook.AnswerResult(ui::mrOk);
    input->setIdentText("7", false);
    // Id 7 exists in system 8 but not in 33, so it counts as not found and brings up the message
    // box answered in advance above.
    EXPECT_EQ(input->findKontoID(), K(33, -1));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Określanie identyfikatora konta");
    EXPECT_EQ(hook.Shown()[0].text, "Nie zostało znalezione żadne konto o podanym identyfikatorze");
}

TEST_F(OwnAccountsScreensTest, TheSpecialTraitSearchOfTheInputTakesTheTypedText)
{
    auto* input = new swm::TSWMFrmIdentInputerKSG(form.get(), mng::SysID(8));
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    // The edit's text goes into the search; the dialog opens on the search frame and the
    // account searched for is chosen there.
    input->setIdentText("lesie", false);
    // Queued first and run later, when the click on sbAdresNier below opens the dialog. The form
    // it receives is that dialog, which is what makes the cast valid.
    hook.Answer([](ui::Form& f) {
        swm::TSWMFrmQueryBuilder* search = static_cast<swm::TSWMSelectKontoDlg&>(f).queryBuilder();
        ASSERT_NE(search, nullptr);
        auto* edit = search->Find<ui::Edit>("edCechaSpec");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Text(), "lesie");
        // The typed text is only filled in, so the search is started here. "lesie" occurs in the
        // description of 8/5 alone, and that row is then selected.
        search->Find<ui::Button>("bbSeek")->Click();
        f.Find<ui::Button>("bbSelect")->Click();
    });
    input->Find<ui::SpeedButton>("sbAdresNier")->Click();
    EXPECT_EQ(hook.Shown().size(), 1u);
    // The chosen id replaces the search text that was typed into the edit.
    EXPECT_EQ(input->identEdit()->Caption(), "5");
}

TEST_F(OwnAccountsScreensTest, TheCrossSystemInputStepsAcrossSystemsInOrder)
{
    auto* input = new swm::TSWMFrmIdentInputerADM(form.get());
    EXPECT_EQ(input->getSysID(), mng::SysID(1));
    EXPECT_FALSE(input->identEdit()->ShowHint());
    // The starting account matters for "next" and "prior" alone; "first" and "last" leave it
    // empty.
    struct Step {
        const char* action;
        KontoID from;
        KontoID expected;
    } steps[] = {
        {"first", {}, K(8, 5)},
        {"next", K(8, 9), K(33, 5)},
        {"next", K(33, 5), K(39, 11)},
        {"next", K(39, 11), K(39, -1)},
        {"prior", K(33, 5), K(8, 9)},
        {"prior", K(8, 5), K(8, -1)},
        {"last", {}, K(39, 11)},
    };
    for (const Step& s : steps)
    {
        const std::string a = s.action;
        // Picks the call by name, with "prior" as the remaining case. From 8/9 forward the input
        // moves on to 33/5, and from 33/5 to 39/11, passing over 39/0.
        const KontoID got = a == "first"  ? input->firstKontoID()
                            : a == "last" ? input->lastKontoID()
                            : a == "next" ? input->nextKontoID(s.from)
                                          : input->priorKontoID(s.from);
        EXPECT_EQ(got, s.expected) << a << " " << s.from.getSysID().getID() << "/" << s.from.getElementID();
        // The current system follows the result even when the step leads nowhere: after 39/11
        // forward the account is undefined but the system is 39.
        EXPECT_EQ(input->currentSystem(), s.expected.getSysID()) << a;
    }

    // Through the actions: from the last account forward nothing changes and the forward
    // actions are disabled; the hint names the account's system.
    input->aciLastExecute(nullptr);
    EXPECT_EQ(input->identEdit()->Caption(), "11");
    input->aciNextExecute(nullptr);
    EXPECT_EQ(input->identEdit()->Caption(), "11");
    // The failed step is what tells the input that there is nothing further, so the button goes
    // off while 39/11 stays chosen.
    EXPECT_FALSE(input->Find<ui::SpeedButton>("sbNext")->Enabled());
    EXPECT_EQ(input->getKontoID(), K(39, 11));
    const std::string code = core::AnsiLowerCase(mng::SysID(39).getCode());
    // Compared without regard to case, so the hint's capitalisation is left open. It is shown only
    // when the system has a code, which the next check allows for.
    EXPECT_TRUE(core::AnsiSameText(input->identEdit()->Hint(), code));
    EXPECT_EQ(input->identEdit()->ShowHint(), !code.empty());
    input->setCurrentSystem(mng::SysID(0));
    // System 0 stands for no system here, so the hint of the previous account must not stay
    // visible.
    EXPECT_FALSE(input->identEdit()->ShowHint());
}

TEST_F(OwnAccountsScreensTest, TheCrossSystemInputFindsAnIdInEverySystem)
{
    auto* input = new swm::TSWMFrmIdentInputerADM(form.get());
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    // One system holds 11: taken at once.
    input->setIdentText("11", false);
    EXPECT_EQ(input->findKontoID(), K(39, 11));
    EXPECT_TRUE(hook.Shown().empty());
    EXPECT_EQ(input->currentSystem(), mng::SysID(39));

    // Two hold 5: the dialog lists both; the second is chosen.
    hook.Answer([](ui::Form& f) {
        auto& dlg = static_cast<swm::TSWMSelectKontoDlg&>(f);
        // Ids 5 in systems 8 and 33 are the two hits, ordered by system. The single step forward
        // below therefore lands on 33/5.
        EXPECT_EQ(dlg.listaKont()->dataSet().RecordCount(), 2);
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(shots) + "/TSWMSelectKontoDlg_ADM.png");
        dlg.listaKont()->dataSet().Next();
        f.Find<ui::Button>("bbSelect")->Click();
    });
    input->setIdentText("5", false);
    EXPECT_EQ(input->findKontoID(), K(33, 5));
    // The system is taken over from the chosen row, replacing the 39 left by the previous lookup.
    EXPECT_EQ(input->currentSystem(), mng::SysID(33));

    // None: the search's not-found box.
    hook.AnswerResult(ui::mrOk);
    input->setIdentText("404", false);
    EXPECT_FALSE(input->findKontoID().isDefined());
    // Two windows in all: the dialog for id 5 and this box. The lookup of 11 opened none, so the
    // box has index 1.
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].caption, "Wyszukiwanie kont");
    EXPECT_EQ(hook.Shown()[1].text, "Nie zostało znalezione żadne konto o podanym identyfikatorze");
}

}  // namespace
