// The budget-ledger manager over two embedded databases at once: the program's own and the
// budget ledger's (system 128, its B_ tables from budget_fixture.sql).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BudgetDatabases.h"
#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "core/Exception.h"
#include "core/StringList.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "tlfin/DBCounter.h"
#include "tlfin/DicsVisual.h"
#include "tlfin/TLData.h"
#include "tlfin/TLDekret.h"
#include "tlfin/TLMng.h"
#include "ui/ModalHook.h"

namespace {

// Takes tlfin::TLMng through the possible configurations of application 128 and checks which
// connection it ends up on, whether it owns it and when a login dialog appears. The manager opens
// its connection at first use, so the tests set the links beforehand and look at isInitialised()
// afterwards. The two databases are built once for the suite, while the program's manager is
// started and KSIEGOWA logged in for each TlDb test. DBCounter and TLData then work through a
// TLMng, and the closing tests of DicsVisual and TLDekret need no database.
int g_dialogs = 0;
std::string g_proposed;

// A free function has no access to the fixture, so it leaves what it saw in the two globals.
// Returning false makes the login end without an operator.
bool fakeLoginDialog(mng::ConnectionMan&, const std::string&, const std::string&, const std::string&,
                     const std::string& proposedUser, mng::User&) {
    ++g_dialogs;
    g_proposed = proposedUser;
    return false;  // cancelled
}

}  // namespace

class TlDb : public ::testing::Test {
protected:
    // The databases are shared by the suite's tests, so a test that adds an operator or sets a
    // generator has to put it back.
    static void SetUpTestSuite() {
        makeBudgetDatabases(main_, budget_);
    }
    static void TearDownTestSuite() {
        main_.reset();
        budget_.reset();
    }
    void SetUp() override {
        startManager(*main_);
        mng::User u;
        u.setName("KSIEGOWA");
        u.setPassword("haslo");
        // The real login comes before the fake dialog is installed; if it fails, the test body
        // does not run.
        ASSERT_TRUE(mng::ManagerDB::instance().login(u));
        mng::ConnectionMan::UserServices services;
        services.loginDialog = &fakeLoginDialog;
        mng::ConnectionMan::setUserServices(services);
        g_dialogs = 0;
        // A dash, not an empty string, tells "no dialog came" from "a dialog came with no user
        // proposed".
        g_proposed = "-";
    }
    void TearDown() override {
        // Removes the fake dialog, which would otherwise stay registered for tests outside this
        // fixture.
        mng::ConnectionMan::setUserServices({});
        releaseManager();
    }

    static void dropBudgetApplication() { dropApplication(128); }
    // Application 128 with one link per database path given (none: an empty list).
    static void budgetLinks(std::initializer_list<std::string> paths) { applicationLinks(128, "B", "Budżet", paths); }
    static mng::ConnectionMan* mainMan() { return mng::ManagerDB::instance().getConnectionMan(); }

    static std::unique_ptr<TestDatabase> main_;
    static std::unique_ptr<TestDatabase> budget_;
    // Any modal window (link choice, message box) fails the test.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << "modal: " << m; }};
};

std::unique_ptr<TestDatabase> TlDb::main_;
std::unique_ptr<TestDatabase> TlDb::budget_;

TEST_F(TlDb, TitleTestWithoutLookUpOpensNothingWhateverTheConfiguration) {
    // No such file is created, so opening this link would fail.
    const std::string missing = main_->folder() + "/brak.fdb";
    struct Config {
        const char* name;
        std::initializer_list<std::string> links;
    };
    const std::string b = budget_->path();
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0) budgetLinks({});
        if (variant == 1) budgetLinks({b, main_->path()});  // would ask which one
        if (variant == 2) budgetLinks({missing});
        tlfin::TLMng m;
        EXPECT_TRUE(m.checkTitle("przelew ==2010_3_1457== czynsz", false));
        // A marker needs exactly three numbers above zero between its double equals signs. A stray
        // == earlier in the title spoils a correct marker after it.
        for (const char* t : {"==2010_3==", "==2010_3_14_57==", "==2010_x_1457==", "==0_3_1457==", "==2010_3_-5==",
                              "a==b ==2010_3_1457==", "=="})
            EXPECT_FALSE(m.checkTitle(t, false)) << t;
        // With false as the second argument only the form of the marker is checked, so even a
        // broken configuration goes unnoticed.
        EXPECT_FALSE(m.isInitialised());
    }
    EXPECT_EQ(g_dialogs, 0);
}

TEST_F(TlDb, LinkErrorsReachTheFirstUseAndTheNextUseRetries) {
    budgetLinks({});
    tlfin::TLMng m;
    // Two rounds show that a failed opening is not remembered: the second call tries again and
    // reports the same error.
    for (int i = 0; i < 2; ++i) {
        try {
            m.checkTitle("==2010_3_1457==", true);
            ADD_FAILURE() << "no error";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.message(), "Lista łącz do bazy danych jest pusta (id systemu: 128)");
        }
        EXPECT_FALSE(m.isInitialised());
    }
    budgetLinks({main_->folder() + "/brak.fdb"});
    EXPECT_THROW(m.getConnection(), core::Exception);
    EXPECT_FALSE(m.isInitialised());

    // The same manager recovers once the link is right, because the links are read again at each
    // attempt.
    budgetLinks({budget_->path()});
    EXPECT_TRUE(m.checkTitle("przelew ==2010_3_1457== czynsz", true));
    EXPECT_TRUE(m.ownsConnection());
}

TEST_F(TlDb, MainConnectionWithoutApplicationOrWithTheMainLink) {
    // Variant 0 has no application 128, variant 1 has one whose only link is the main database.
    // Both must give the program's own connection object, not a second one to the same file.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0) dropBudgetApplication();
        else budgetLinks({main_->path()});
        tlfin::TLMng m;
        EXPECT_EQ(m.getConnection(), mainMan());
        EXPECT_FALSE(m.ownsConnection());
        // The operator is already logged in on the main connection, so no dialog is needed.
        EXPECT_TRUE(m.connect());
    }
    EXPECT_EQ(g_dialogs, 0);
}

TEST_F(TlDb, OwnConnectionLogsTheOperatorInSilentlyElseShowsTheDialog) {
    budgetLinks({budget_->path()});
    {
        // No KSIEGOWA in the budget ledger yet: the dialog, with the operator proposed.
        tlfin::TLMng m;
        EXPECT_FALSE(m.connect());
        EXPECT_TRUE(m.ownsConnection());
        EXPECT_NE(m.getConnection(), mainMan());
        EXPECT_EQ(g_dialogs, 2);  // at the first use and at the explicit try
        EXPECT_EQ(g_proposed, "KSIEGOWA");
        // The title look-up needs no operator.
        EXPECT_TRUE(m.checkTitle("przelew ==2010_3_1457== czynsz", true));
        // With the look-up a well-formed marker is not enough: 1457 exists for 2010, but 1458 does
        // not, and neither does 1457 for 2011.
        EXPECT_FALSE(m.checkTitle("przelew ==2010_3_1458== czynsz", true));
        EXPECT_FALSE(m.checkTitle("==2011_3_1457==", true));
    }
    // The same operator with the same stored digest (the main database keeps it since the login).
    const std::string digest = main_->scalar("select HASLO from OP_OPER where KOD_OPER = 41").toString();
    budget_->exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'KSIEGOWA', '" + digest + "', 'A')");
    // The two dialogs counted above would hide whether this login was silent.
    g_dialogs = 0;
    {
        tlfin::TLMng m;
        EXPECT_TRUE(m.connect());
        // The operator is 41 in the main database and 7 here, so 7 proves that the user was read
        // from the budget ledger.
        EXPECT_EQ(m.getConnection()->getUser().getID(), 7);
        EXPECT_EQ(g_dialogs, 0);
    }
    budget_->exec("delete from OP_OPER where KOD_OPER = 7");
}

TEST_F(TlDb, CounterReservesOnTheBudgetConnectionAndRetriesTenTimes) {
    budgetLinks({budget_->path()});
    tlfin::TLMng m;
    DBCounter c(m);
    EXPECT_FALSE(m.isInitialised());  // the counter opens nothing until used
    // True only when the code exists and differs from the current one: the repeated KNTRAH and the
    // unknown NIEMA both give false and leave KNTRAH in place.
    EXPECT_TRUE(c.setCode("KNTRAH"));
    EXPECT_FALSE(c.setCode("KNTRAH"));
    EXPECT_FALSE(c.setCode("NIEMA"));
    EXPECT_EQ(c.getCode(), "KNTRAH");

    const int first = c.getValue();
    // getValue() reserves a number, which then has to be settled by either apply() or cancel().
    c.apply(first);
    // The values 10 and 11 lie on either side of the retry limit: with 10 getValue() still
    // succeeds, with 11 it gives up.
    budget_->exec("set generator B_LK_AWARIE to 10");
    const int second = c.getValue();
    // The failed attempts use up no numbers.
    EXPECT_EQ(second, first + 1);
    c.cancel(second);
    // Each row gives its number and state: if first were 5, the text would be "5A,6C".
    EXPECT_EQ(budget_->scalar("select list(WARTOSC || STAN) from B_LK_REZ").toString(),
              std::to_string(first) + "A," + std::to_string(second) + "C");
    EXPECT_THROW(c.apply(second), core::Exception);  // no longer reserved

    budget_->exec("set generator B_LK_AWARIE to 11");
    try {
        c.getValue();
        ADD_FAILURE() << "no error";
    } catch (const core::EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Wartość nie została pobrana!");
    }
    EXPECT_EQ(budget_->scalar("select count(*) from B_LK_REZ").toInt(), 2);  // nothing left reserved
    // The generator belongs to the shared database and would make later reservations fail.
    budget_->exec("set generator B_LK_AWARIE to 0");
}

TEST_F(TlDb, DictionariesReadTheBudgetTables) {
    budgetLinks({budget_->path()});
    tlfin::TLMng m;
    tlfin::TLData d(m);
    EXPECT_EQ(d.connection(), m.getConnection());
    EXPECT_NE(d.connection(), mainMan());

    core::StringList items;
    d.slDokZrodlo().setOrderBy("DW,KOD");
    d.slDokZrodlo().load(items);
    // Each display field is followed by a blank, which explains the blank at the end of every
    // item.
    EXPECT_EQ(items.lines(), (std::vector<std::string>{"FV Faktura ", "WB Wyciąg bankowy "}));
    EXPECT_EQ(tlfin::lookupText(d.slDokZrodlo(), 1), "WB");
    // With two items loaded, the valid indexes are 0 and 1; -1 (nothing chosen) and 2 give an
    // empty text instead of an error.
    EXPECT_EQ(tlfin::lookupText(d.slDokZrodlo(), -1), "");
    EXPECT_EQ(tlfin::lookupText(d.slDokZrodlo(), 2), "");
    d.slDokZrodloDw().setOrderBy("DW,KOD");
    d.slDokZrodloDw().load(items);
    // Keys are compared with regard to case.
    EXPECT_EQ(d.slDokZrodloDw().indexOfKey("W"), 1);
    EXPECT_EQ(d.slDokZrodloDw().indexOfKey("w"), -1);

    d.slJednostki().setWhere(" KOD_JEDN > 0 AND ROK = 2010");
    d.slJednostki().setOrderBy("KOD_JEDN");
    d.slJednostki().load(items);
    EXPECT_EQ(items.lines(), (std::vector<std::string>{"Urząd ", "Szkoła "}));
    d.slJednostki().setWhere(" KOD_JEDN > 0 AND ROK = 2011");
    // A new condition takes effect only with the next load, which replaces items and keys alike:
    // unit 2 of 2010 is gone afterwards.
    d.slJednostki().load(items);
    EXPECT_EQ(items.lines(), (std::vector<std::string>{"Urząd Gminy "}));
    EXPECT_EQ(d.slJednostki().keys().lines(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(d.slJednostki().indexOfKey("2"), -1);

    core::StringList wzp;
    d.slDokWzp().load(wzp);
    EXPECT_EQ(wzp.lines(), (std::vector<std::string>{"Zlecenie "}));
    // Constructing with an unknown column raises nothing; the error comes with load().
    DicsVisual bad("KOD", "NIEMA", "B_DOKWZP", m.getConnection());
    EXPECT_THROW(bad.load(wzp), core::Exception);
}

TEST(DicsVisual, StatementAndDisplayFields) {
    DicsVisual d("KOD", "A;;B;", "T");
    // An empty name in the middle is kept, so the later fields hold their positions, while the
    // last semicolon adds none.
    EXPECT_EQ(d.displayFieldList(), (std::vector<std::string>{"A", "", "B"}));
    d.setWhere("   ");
    d.setOrderBy(" ");
    EXPECT_EQ(d.statement(), "SELECT * FROM T");
    d.setWhere(" ROK = 2010");
    d.setOrderBy("DW,KOD");
    // The condition is taken as given, with its leading blank, hence the two blanks after WHERE.
    // Conditions of blanks alone, as above, add no clause.
    EXPECT_EQ(d.statement(), "SELECT * FROM T WHERE  ROK = 2010 ORDER BY DW,KOD");
}

TEST(TLDekret, NewEntriesAndDocuments) {
    tlfin::TLDekret d;
    // A new entry starts with today's date and a zero amount.
    EXPECT_EQ(d.dataOper, core::Date());
    EXPECT_EQ(d.kwota, core::Currency());
    EXPECT_TRUE(d.kontoWn.empty());
    d.wydatki.push_back({"płace", core::Currency::fromInt(5)});
    tlfin::TLDokument doc;
    EXPECT_EQ(doc.dataDok, core::Date());
    doc.addDekret(d);
    d.wydatki.clear();
    ASSERT_EQ(doc.dekrety.size(), 1u);
    EXPECT_EQ(doc.dekrety[0].wydatki.size(), 1u);  // a copy
}
