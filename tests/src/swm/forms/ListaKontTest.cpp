// The account list over a real database: the ledger's sums of each row read once per load,
// the system from the row or from the list, the chosen account, the opt-in search trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "swm/forms/TSWMFrmListaKont.h"
#include "swm/forms/TSWMFrmQueryBuilder.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"
#include "ui/DBGrid.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Form.h"

namespace {

// Fixes the list's own system at 8. Queries that do not select ID_SYSTEMU leave the row without a
// system, and the list then falls back on this value, so a row with id 7 is account 8/7.
class ListaKont8 : public swm::TSWMFrmListaKont {
public:
    using TSWMFrmListaKont::TSWMFrmListaKont;
    mng::SysID getSysID() const override { return mng::SysID(8); }
};

// Collects the accounts reported by the list, in order of arrival. The vector belongs to the test
// and is held by plain pointer, so it must outlive the last event the list can raise.
struct Chosen : swm::FrameListaKontEvent {
    std::vector<swm::KontoID>* out;
    explicit Chosen(std::vector<swm::KontoID>* o) : out(o) {}
    void kontoChosen(const swm::KontoID& k) override { out->push_back(k); }
};

class ListaKontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built once per test suite, because the tests only read these rows. A suite derived from
        // this fixture inherits both static functions, so googletest builds a new database for it
        // after the previous one was dropped.
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        for (const char* s : {
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (8, 5, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (8, 7, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (8, 9, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (33, 5, 'A')",
                 // 8/5: 100.00 charged, 40.25 paid; 8/9: 10.00 paid; 8/7 and 33/5 nothing.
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
        // The manager is a process-wide singleton, so it is initialised and connected here for
        // each test, before the form and the list that read through it exist.
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *db_);
        form = std::make_unique<ui::Form>();
        list = new ListaKont8(form.get());
        list->PlaceInto(form.get(), ui::Align::Client);
        form->SetClientSize(420, 200);
    }
    void TearDown() override
    {
        // The form goes first, while the manager still has its connection. The steps below then
        // take down what the form's frames could still be using.
        form.reset();
        mng::Manager& m = mng::Manager::getInstance();
        // Repeats until the manager reports itself uninitialised, so the next test starts from the
        // same state even when init was called more than once.
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        // Drains the use count in the same way. A count left above zero would carry this test's
        // connection over into the next one.
        while (mdb.useCount() > 0)
            mdb.done();
    }

    // The caller picks the columns, and so decides whether a row carries its own system. The fixed
    // order by system and then id is what lets the tests expect rows by position: 8/5 before 8/7,
    // 8/5 before 33/5.
    static mng::Query konta(const std::string& columns, const std::string& where)
    {
        mng::Query q("VK_KONTA_W k", columns);
        q.setWhere(new mng::ExplicitPredicate(where));
        q.setOrderBy("k.ID_SYSTEMU, k.ID_KONTA_W");
        return q;
    }
    // Reads a computed cell of the current row. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value; on failure the text is returned as it stands.
    std::string calc(const char* column)
    {
        std::string text;
        EXPECT_TRUE(list->getCalcText(column, text));
        return text;
    }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ui::Form> form;
    ListaKont8* list = nullptr;
};

std::unique_ptr<TestDatabase> ListaKontTest::db_;

TEST_F(ListaKontTest, RowsShowTheLedgerSumsReadOncePerAccount)
{
    // ID_SYSTEMU is left out of the columns on purpose, so the 8 in the expected accounts has to
    // come from the list.
    ASSERT_TRUE(list->load(konta("k.ID_KONTA_W, cast('' as varchar(13)) as NIP", "k.ID_SYSTEMU = 8")));
    EXPECT_FALSE(list->isEmpty());
    EXPECT_FALSE(list->hasSingleRow());

    // The computed cells, row by row: balance and pending charges.
    struct Row {
        int id;
        const char* saldo;
        const char* przypisy;
    };
    // The balance is payments minus charges: for 8/5 that is 40.25 - 100.00 = -59.75, with 59.75
    // still pending. For 8/9 it is 10.00 - 0 = 10.00, with nothing pending. Account 8/7 has no
    // postings and must show zeros, not blanks.
    for (const Row& r : {Row{5, "-59,75", "59,75"}, Row{7, "0,00", "0,00"}, Row{9, "10,00", "0,00"}})
    {
        EXPECT_EQ(list->getKontoID(), swm::KontoID(mng::SysID(8), r.id));
        EXPECT_EQ(calc("SALDO_K"), r.saldo);
        EXPECT_EQ(calc("przypisy_ocz"), r.przypisy);
        list->dataSet().Next();
    }
    std::string text;
    // NIP is a plain column of the query, so the list declines to compute it and returns false.
    EXPECT_FALSE(list->getCalcText("NIP", text));
    const long afterRows = list->sumsQueries();
    // Two computed columns over three rows are six cell reads but three queries: one query brings
    // both sums of an account.
    EXPECT_EQ(afterRows, 3);

    // Painting the grid again and again reads nothing more.
    const std::string png = (std::filesystem::path(db_->folder()) / "lista.png").string();
    // Drawing asks for the computed cells again, so sums that were not kept would raise the
    // counter checked below.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(form->RenderToPng(png));
    if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
        form->RenderToPng(std::string(shots) + "/TSWMFrmListaKont.png");
    EXPECT_EQ(list->sumsQueries(), afterRows);

    // A new load reads again.
    ASSERT_TRUE(list->load(konta("k.ID_KONTA_W, cast('' as varchar(13)) as NIP", "k.ID_KONTA_W = 5 and k.ID_SYSTEMU = 8")));
    EXPECT_TRUE(list->hasSingleRow());
    EXPECT_EQ(calc("SALDO_K"), "-59,75");
    // One row is one more query, 3 + 1 = 4. Account 8/5 was already read in the first load, so a
    // count still at 3 would mean that old sums survived the reload.
    EXPECT_EQ(list->sumsQueries(), afterRows + 1);
}

TEST_F(ListaKontTest, TheSystemComesFromTheRowWhenTheQueryHasIt)
{
    std::vector<swm::KontoID> chosen;
    list->setEventHandler(new Chosen(&chosen), true);
    // Id 5 exists in systems 8 and 33, and the condition names no system, so both rows come back.
    // With ID_SYSTEMU selected, the second must be reported as 33/5 although the list's own system
    // is 8.
    ASSERT_TRUE(list->load(konta("k.ID_SYSTEMU, k.ID_KONTA_W, cast('' as varchar(13)) as NIP", "k.ID_KONTA_W = 5")));
    list->dbgKontaDblClick(nullptr);
    list->dataSet().Next();
    // The key is passed by reference. The handler sets it to 0 to mark Enter as used, so it is not
    // processed further.
    char32_t enter = 13;
    list->dbgKontaKeyPress(nullptr, enter);
    EXPECT_EQ(enter, 0u);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], swm::KontoID(mng::SysID(8), 5));
    EXPECT_EQ(chosen[1], swm::KontoID(mng::SysID(33), 5));

    // No rows: the account is undefined, of the list's system.
    ASSERT_TRUE(list->load(konta("k.ID_KONTA_W, cast('' as varchar(13)) as NIP", "k.ID_KONTA_W = 1000")));
    EXPECT_TRUE(list->isEmpty());
    EXPECT_FALSE(list->getKontoID().isDefined());
    // Even without a row the result keeps a system, so a caller can tell where nothing was found.
    EXPECT_EQ(list->getKontoID().getSysID(), mng::SysID(8));
}

TEST_F(ListaKontTest, TheSearchTraceIsOptInAndHoldsNoValues)
{
    // Lies inside the test database's folder and does not exist yet, so its mere presence after a
    // load shows that something was written.
    const std::filesystem::path state = std::filesystem::path(db_->folder()) / "state";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::unsetenv("VELMORA_SWM_QUERY_TRACE");
    // The literals in this query avoid the digit 5, which is only the value bound to :ID. A 5
    // found in the trace would therefore be the value itself.
    mng::Query q = konta("k.ID_KONTA_W, cast('' as varchar(13)) as NIP", "k.ID_SYSTEMU = 8 and k.ID_KONTA_W = :ID");
    q.paramByName("ID").SetAsInteger(5);
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end. Moving it lets the test see a trace dropped into the current folder.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(db_->folder());
    EXPECT_TRUE(list->load(q));
    EXPECT_EQ(swm::TSWMFrmListaKont::queryTracePath(), "");
    EXPECT_FALSE(std::filesystem::exists("swm_query_lista_kont.sql"));
    EXPECT_FALSE(std::filesystem::exists(state));

    EXPECT_TRUE(list->hasSingleRow());
    ::setenv("VELMORA_SWM_QUERY_TRACE", "1", 1);
    // The switch was set after the first load and already counts here, so it is read at load time.
    // The same query object is loaded again, which shows that a load leaves its parameters usable.
    EXPECT_TRUE(list->load(q));
    EXPECT_TRUE(list->hasSingleRow());
    const std::filesystem::path trace = state / "velmora" / "swm_query_lista_kont.sql";
    ASSERT_TRUE(std::filesystem::exists(trace));
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(":ID"), std::string::npos);
    // The parameter's name has to stand on a line of its own, apart from the :ID inside the
    // statement.
    EXPECT_NE(text.find("\nID\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("5"), std::string::npos) << text;

    // An unwritable trace folder never stops a search.
    ::setenv("XDG_STATE_HOME", "/proc/velmora-none", 1);
    // No folder can be created under /proc, so writing the trace fails while the load still has to
    // return its row.
    EXPECT_TRUE(list->load(q));
    EXPECT_TRUE(list->hasSingleRow());
    ::unsetenv("VELMORA_SWM_QUERY_TRACE");
    ::unsetenv("XDG_STATE_HOME");
    std::filesystem::current_path(cwd);
}

// A search by account id over the accounts of system 8.
class IdSearch : public swm::TSWMFrmQueryBuilder {
public:
    using TSWMFrmQueryBuilder::TSWMFrmQueryBuilder;
    std::string text;
    int notFound = 0;
    void focusFirst() override {}
    void setSearchText(const std::string& t) override { text = t; }
    void showNotFound() override
    {
        ++notFound;
        mng::showInfo("Nie zostało znalezione żadne konto o podanych kryteriach", "Wyszukiwanie kont");
    }
    // Matches ids by prefix, which needs the cast to text. "9" becomes "9%" and hits 9 alone, "4"
    // hits nothing, and both an empty text and "%" hit 5, 7 and 9. The typed text travels as a
    // parameter, not in the statement.
    mng::Query buildQuery() override
    {
        mng::Query q("VK_KONTA_W k", "k.ID_KONTA_W, cast('' as varchar(13)) as NIP");
        q.setWhere(new mng::ExplicitPredicate("k.ID_SYSTEMU = 8 and cast(k.ID_KONTA_W as varchar(10)) like :ID"));
        q.paramByName("ID").SetAsString(text + "%");
        q.setOrderBy("k.ID_KONTA_W");
        return q;
    }
};

// Adds the selection dialog on top of the inherited database and manager. The dialog is created
// after the base set-up and destroyed before the base tear-down, so it lives within the manager's
// lifetime.
class SelectKontoTest : public ListaKontTest {
protected:
    void SetUp() override
    {
        ListaKontTest::SetUp();
        dlg = std::make_unique<swm::TSWMSelectKontoDlg>();
        search = new IdSearch(dlg.get());
        dlg->setQueryBuilder(search);
        dlg->setListaKont(new ListaKont8(dlg.get()), true);
    }
    void TearDown() override
    {
        dlg.reset();
        ListaKontTest::TearDown();
    }
    std::unique_ptr<swm::TSWMSelectKontoDlg> dlg;
    IdSearch* search = nullptr;
};

TEST_F(SelectKontoTest, ExecuteWithATextShowsTheDialogOnlyForSeveralHits)
{
    // Whatever the hook reports through this callback becomes a test failure. Answers have to be
    // queued before the call that opens a window, since that call does not return until the window
    // is closed.
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    // One hit: returned at once, no window.
    EXPECT_EQ(dlg->execute("9"), swm::KontoID(mng::SysID(8), 9));
    EXPECT_TRUE(hook.Shown().empty());
    EXPECT_FALSE(dlg->listaKont()->isActive());

    // None: only the not-found box.
    hook.AnswerResult(ui::mrOk);
    const swm::KontoID none = dlg->execute("4");
    EXPECT_FALSE(none.isDefined());
    EXPECT_EQ(none.getSysID(), mng::SysID(8));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Nie zostało znalezione żadne konto o podanych kryteriach");

    // Empty text: the dialog, "Wybierz" off until a search gives rows; Cancel chooses nothing.
    hook.Answer([this](ui::Form& f) {
        auto* select = f.Find<ui::Button>("bbSelect");
        EXPECT_FALSE(select->Enabled());
        search->text = "";
        search->bbSeekClick(nullptr);
        EXPECT_TRUE(select->Enabled());
        f.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_FALSE(dlg->execute("").isDefined());

    // Several hits: the dialog with the rows; the second row chosen with "Wybierz".
    hook.Answer([](ui::Form& f) {
        auto* select = f.Find<ui::Button>("bbSelect");
        EXPECT_TRUE(select->Enabled());
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(shots) + "/TSWMSelectKontoDlg.png");
        // The navigator follows the list: on the first row only the forward steps.
        auto* next = f.Find<ui::SpeedButton>("sbNext");
        EXPECT_FALSE(f.Find<ui::SpeedButton>("sbPrior")->Enabled());
        ASSERT_TRUE(next->Enabled());
        next->Click();
        EXPECT_TRUE(f.Find<ui::SpeedButton>("sbPrior")->Enabled());
        select->Click();
    });
    // "%" becomes "%%" and hits three accounts. The dialog opens on 5, one forward step leads to
    // 7, and that row is returned.
    EXPECT_EQ(dlg->execute("%"), swm::KontoID(mng::SysID(8), 7));
    // The list is closed again once execute returns, on this path as on the single-hit one.
    EXPECT_FALSE(dlg->listaKont()->isActive());

    // A search without rows switches "Wybierz" off again.
    hook.AnswerResult(ui::mrOk);
    hook.Answer([this](ui::Form& f) {
        search->text = "";
        search->bbSeekClick(nullptr);
        search->text = "4";
        search->bbSeekClick(nullptr);
        EXPECT_FALSE(f.Find<ui::Button>("bbSelect")->Enabled());
        f.Find<ui::Button>("bbCancel")->Click();
    });
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(dlg->execute("").isDefined());
    EXPECT_FALSE(dlg->FindComponentDeep("frmNavigator")->Find<ui::SpeedButton>("sbNext")->Enabled());
}

}  // namespace
