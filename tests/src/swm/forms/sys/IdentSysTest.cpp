// The identifier inputs of the local fees, property tax and vehicle tax over a real
// database: steps, ranges, the Alt step through one taxpayer's units, resolving a typed
// text, the search by a component's description, and the searches' buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "swm/forms/cf/TSWMFrmIdentInputerCF.h"
#include "swm/forms/tx/TSWMFrmIdentInputerTX.h"
#include "swm/forms/vh/TSWMFrmIdentInputerVH.h"
#include "ui/Action.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace {

// Shares one database across the suite but starts and ends the manager by hand around each test.
// The form holds the inputs under test and is rebuilt each time.
class IdentSys : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        // The fixture scripts are found under VELMORA_SOURCE_DIR, or under the current directory
        // if it is not set, so such a run has to start in the source root.
        const char* src = std::getenv("VELMORA_SOURCE_DIR");
        for (const char* f : {"cf.sql", "tx.sql", "vh.sql"})
            db_->runScript(std::string(src ? src : ".") + "/tests/src/swm/fixtures/" + f);
        // Account 3005 is inserted before 3001 so that a first or next step cannot succeed by
        // insertion order alone. The TX_JED_OPOD rows name no columns and therefore depend on the
        // column order in tx.sql.
        for (const char* s : {
                 // Local fees: ranges 3 (accounts 3001, 3005) and 5 (5001); 7 without range.
                 "insert into CF_KONTA (ID_KONTA, ID_ZAKR) values (3005, 3)",
                 "insert into CF_KONTA (ID_KONTA, ID_ZAKR) values (3001, 3)",
                 "insert into CF_KONTA (ID_KONTA, ID_ZAKR) values (5001, 5)",
                 "insert into CF_KONTA (ID_KONTA) values (7)",
                 "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS) values (3005, 1, 'Pies O''Brien')",
                 // Property tax: 4096 units 10, 20 (archived), 30, 40 (taxpayer 1: 10, 40;
                 // taxpayer 2: 30), 32 unit 25 (kind 'T').
                 "insert into TX_JED_OPOD values (4096, 10, 'a', 'N', 'N', 1)",
                 "insert into TX_JED_OPOD values (4096, 20, 'b', 'N', 'T', 1)",
                 "insert into TX_JED_OPOD values (4096, 30, 'c', 'N', 'N', 2)",
                 "insert into TX_JED_OPOD values (4096, 40, 'd', 'N', 'N', 1)",
                 "insert into TX_JED_OPOD values (32, 25, 'e', 'T', 'N', 1)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, ID_PODMIOTU) values (4096, 10, 'A', 1)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, ID_PODMIOTU) values (4096, 40, 'A', 1)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, ID_PODMIOTU) values (4096, 30, 'A', 2)",
                 // Vehicle tax: cards 123 and 124 in the ledger.
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (24, 123, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (24, 124, 'A')",
             })
            db_->exec(s);
    }
    static void TearDownTestSuite() { db_.reset(); }

    void SetUp() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        // The link is made after init and before the form, because inputs created on the form
        // query the database.
        connectManagerToTestLink(m, *db_);
        form = std::make_unique<ui::Form>();
        // The local fees test turns ranges on in this table; clearing it keeps the tests
        // independent of their order.
        db_->exec("delete from CF_KONFIG");
    }
    void TearDown() override
    {
        // The form goes first, so its inputs are destroyed while the manager is still connected.
        form.reset();
        mng::Manager& m = mng::Manager::getInstance();
        // done() is repeated until the manager reports that it is no longer initialised, because a
        // single call may leave earlier init() calls open. The database manager below is released
        // by its use count in the same way.
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0)
            mdb.done();
    }
    static std::string ident(swm::TSWMFrmIdentInputer& in) { return in.identEdit()->Caption(); }
    // Executes the action by its name, as a button or shortcut would, without needing the control
    // itself.
    static void run(swm::TSWMFrmIdentInputer& in, const char* action) { in.Find<ui::Action>(action)->Execute(); }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ui::Form> form;
};

std::unique_ptr<TestDatabase> IdentSys::db_;

// Runs the same input with ranges switched off and on, then searches by component description and
// by typed id.
TEST_F(IdentSys, LocalFeesRangesAndComponentDescription)
{
    // Without ranges the first and last cover every account.
    {
        auto* in = new swm::TSWMFrmIdentInputerCF(form.get());
        EXPECT_FALSE(in->zakresyWlaczone());
        // With ranges off, the typed 3 does not narrow the steps: first gives 7, the lowest id,
        // and last gives 5001.
        in->setIdentText("3", false);
        run(*in, "aciFirst");
        EXPECT_EQ(ident(*in), "7");
        run(*in, "aciLast");
        EXPECT_EQ(ident(*in), "5001");
        EXPECT_FALSE(in->priorKontoID(swm::KontoID(mng::SysID(22), 7)).isDefined());
        // From 7 the next id is 3001, although 3005 was inserted earlier.
        EXPECT_EQ(in->nextKontoID(swm::KontoID(mng::SysID(22), 7)).getElementID(), 3001);
        // Removed before the settings change; a new input is built afterwards so that it works
        // with the ranges.
        delete in;
    }
    // Zakr set to 1 turns the ranges on, and ZakrKnt 5 gives a limit of 5000, as the check after
    // the new input shows.
    db_->exec("insert into CF_KONFIG values ('Zakr', '1')");
    db_->exec("insert into CF_KONFIG values ('ZakrKnt', '5')");
    auto* in = new swm::TSWMFrmIdentInputerCF(form.get());
    EXPECT_EQ(in->limitZakresu(), 5000);
    struct Krok {
        const char* wpis;
        const char* akcja;
        const char* wynik;
    };
    // Below the limit a number means a range: 3 steps between 3001 and 3005, and 4 has no accounts
    // and gives an empty text. 5000 is no longer below it, so the steps cover the whole register
    // from 7 to 5001.
    for (const Krok& k : {Krok{"3", "aciFirst", "3001"}, Krok{"3", "aciLast", "3005"}, Krok{"5000", "aciFirst", "7"},
                          Krok{"5000", "aciLast", "5001"}, Krok{"4", "aciFirst", ""}})
    {
        // Typed again for each step, because the action before it has replaced the text with its
        // result.
        in->setIdentText(k.wpis, false);
        run(*in, k.akcja);
        EXPECT_EQ(ident(*in), k.wynik) << k.wpis << " " << k.akcja;
    }

    ui::ModalHook hook;
    // An answer is prepared before the action, as the message box would otherwise wait for one.
    hook.AnswerResult(1);
    in->setIdentText("Kot", false);
    run(*in, "aciOpisSkl");
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Nie znaleziono konta spełniającego podane kryteria");
    EXPECT_EQ(hook.Shown()[0].caption, "Określanie identyfikatora konta");
    // The blanks around the text are dropped and the apostrophe does no harm: the description of
    // component 1 leads to account 3005.
    in->setIdentText(" Pies O'Brien ", false);
    run(*in, "aciOpisSkl");
    EXPECT_EQ(ident(*in), "3005");

    // A typed id that is not there: the not-found box and nothing chosen.
    hook.AnswerResult(1);
    in->setIdentText("3002", false);
    EXPECT_FALSE(in->findKontoID().isDefined());
    EXPECT_EQ(hook.Shown().back().text, "Nie zostało znalezione żadne konto o podanym identyfikatorze");
    in->setIdentText("3001", false);
    EXPECT_EQ(in->findKontoID(), swm::KontoID(mng::SysID(22), 3001));
}

// Units of both taxpayer kinds share one table, so the steps must keep to the kind, skip archived
// units and, with Alt, stay with one taxpayer.
TEST_F(IdentSys, PropertyTaxStepsStayInTheirKindAndWithTheTaxpayer)
{
    // The second argument picks the kind: false gives system 4096, true gives system 32.
    auto* in = new swm::TSWMFrmIdentInputerTX(form.get(), false);
    EXPECT_EQ(in->getSysID().getID(), 4096);
    const auto k = [](int id) { return swm::KontoID(mng::SysID(4096), id); };
    EXPECT_EQ(in->firstKontoID(), k(10));
    EXPECT_EQ(in->lastKontoID(), k(40));
    EXPECT_EQ(in->nextKontoID(k(10)), k(30));  // 20 archived, 25 of the other kind
    EXPECT_EQ(in->priorKontoID(k(30)), k(10));
    EXPECT_FALSE(in->nextKontoID(k(40)).isDefined());

    ui::Form prawne;
    auto* p = new swm::TSWMFrmIdentInputerTX(&prawne, true);
    EXPECT_EQ(p->getSysID().getID(), 32);
    EXPECT_EQ(p->firstKontoID(), swm::KontoID(mng::SysID(32), 25));
    // Units 30 and 40 have higher ids but belong to system 4096, so 25 has no successor.
    EXPECT_FALSE(p->nextKontoID(swm::KontoID(mng::SysID(32), 25)).isDefined());

    // Alt + keypad plus: from 10 to the taxpayer's next unit 40, past 30.
    in->setIdentText("10", false);
    in->identEdit()->SetFocus();
    int key = ui::VK_ADD;
    // Units 10 and 40 belong to taxpayer 1 in VK_KONTA_W and 30 to taxpayer 2, which is why the
    // Alt step passes over 30.
    in->edIdentKeyDown(in->identEdit(), key, ui::ssAlt);
    EXPECT_EQ(ident(*in), "40");
    // The variable is set again before each call, since the handler receives it as a variable and
    // may change it.
    key = ui::VK_ADD;
    in->edIdentKeyDown(in->identEdit(), key, 0);
    EXPECT_EQ(ident(*in), "40");  // the last one
    in->setIdentText("30", false);
    key = ui::VK_SUBTRACT;
    in->edIdentKeyDown(in->identEdit(), key, ui::ssAlt);
    // Without the taxpayer condition the step back would have reached unit 10; with nothing to go
    // to, the text stays.
    EXPECT_EQ(ident(*in), "30");  // taxpayer 2 has nothing before

    ui::ModalHook hook;
    hook.AnswerResult(1);
    // Unit 20 exists but is archived, so typing its id gives the same message as an id that does
    // not exist.
    in->setIdentText("20", false);
    EXPECT_FALSE(in->findKontoID().isDefined());
    EXPECT_EQ(hook.Shown().back().text, "Nie zostało znalezione żadne konto o podanym identyfikatorze");
    in->setIdentText("30", false);
    EXPECT_EQ(in->findKontoID(), k(30));
}

// The cards come from VK_KONTA_W, which also holds units of system 4096; first and last must see
// system 24 alone.
TEST_F(IdentSys, VehicleTaxCardsOfTheLedger)
{
    auto* in = new swm::TSWMFrmIdentInputerVH(form.get());
    const auto k = [](int id) { return swm::KontoID(mng::SysID(24), id); };
    EXPECT_EQ(in->firstKontoID(), k(123));
    EXPECT_EQ(in->lastKontoID(), k(124));
    EXPECT_FALSE(in->nextKontoID(k(124)).isDefined());
    EXPECT_FALSE(in->priorKontoID(k(123)).isDefined());
    in->setIdentText(" 123 ", false);
    EXPECT_EQ(in->findKontoID(), k(123));
    ui::ModalHook hook;
    hook.AnswerResult(1);
    in->setIdentText("999", false);
    EXPECT_FALSE(in->findKontoID().isDefined());
    EXPECT_EQ(hook.Shown().back().text, "Nie zostało znalezione żadne konto o podanym identyfikatorze");
    // Not a whole number, -1000 included: the person search with that text.
    for (const char* tekst : {"-1000", "O'Brien"})
    {
        // One answer per pass, because each text opens the search window once. Closing it without
        // a person leaves the id undefined.
        hook.AnswerResult(1);
        in->setIdentText(tekst, false);
        EXPECT_FALSE(in->findKontoID().isDefined()) << tekst;
        EXPECT_EQ(hook.Shown().back().caption, "Wyszukiwanie po danych osobowych") << tekst;
    }
}

// The pane with each of the three systems chosen: the system's own input comes up in it.
TEST_F(IdentSys, ThePaneShowsEachSystemsInput)
{
    auto* pane = new swm::TSWMFrmIdentInputerFull(form.get());
    pane->PlaceInto(form.get(), ui::Align::Client);
    form->SetClientSize(460, 200);
    struct Pane {
        int system;
        const char* shot;
    };
    // Systems 4096 and 32 both use the property tax input, so the system id is what tells the two
    // apart.
    for (const Pane& p : {Pane{22, "pane_22_lokalne"}, Pane{4096, "pane_4096_nieruchomosci"},
                          Pane{32, "pane_32_nieruchomosci_prawne"}, Pane{24, "pane_24_pojazdy"}})
    {
        pane->setSystem(mng::SysID(p.system), false);
        // Stops the test if no input came up, since the next line uses the pointer.
        ASSERT_NE(pane->input(), nullptr) << p.system;
        EXPECT_EQ(pane->input()->getSysID().getID(), p.system);
        if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"))
            form->RenderToPng(std::string(dir) + "/" + p.shot + ".png");
    }
    // The comma makes setSystem run before input() is read. The loop ended on system 24, so the
    // pane must replace that input with the local fees one.
    EXPECT_NE(dynamic_cast<swm::TSWMFrmIdentInputerCF*>((pane->setSystem(mng::SysID(22), false), pane->input())),
              nullptr);
}

}  // namespace
