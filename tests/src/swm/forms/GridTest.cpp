// The navigator over in-memory datasets (buttons by position and state, the followed
// source's own handlers kept and given back) and the detail grids over a real database
// (the instalments' net amount computed from gross and tax, the money formats).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "swm/forms/TSWMFrmGrid.h"
#include "swm/forms/TSWMFrmNavigator.h"
#include "ui/Button.h"
#include "ui/Form.h"

namespace {

// A dataset of n integer rows.
std::unique_ptr<data::ClientDataSet> rows(int n)
{
    auto ds = std::make_unique<data::ClientDataSet>();
    ds->FieldDefs().emplace_back("ID", data::FieldType::ftInteger);
    ds->CreateDataSet();
    for (int i = 1; i <= n; ++i) {
        ds->Append();
        ds->FieldByName("ID").SetAsInteger(i);
        ds->Post();
    }
    ds->First();
    return ds;
}

struct Buttons {
    bool first, prior, next, last;
    bool operator==(const Buttons&) const = default;
};

Buttons buttons(swm::TSWMFrmNavigator& nav)
{
    auto on = [&](const char* name) { return nav.Find<ui::SpeedButton>(name)->Enabled(); };
    return {on("sbFirst"), on("sbPrior"), on("sbNext"), on("sbLast")};
}

}  // namespace

TEST(Navigator, ButtonsFollowThePositionAndTheStateAndClicksMove)
{
    ui::Form form;
    auto* nav = new swm::TSWMFrmNavigator(&form);
    nav->PlaceInto(&form, ui::Align::Top);
    EXPECT_EQ(buttons(*nav), (Buttons{false, false, false, false}));  // following nothing

    auto ds = rows(3);
    data::DataSource src("src", ds.get());
    nav->setDataSource(&src);
    EXPECT_EQ(buttons(*nav), (Buttons{false, false, true, true}));  // on the first row

    nav->Find<ui::SpeedButton>("sbNext")->Click();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(buttons(*nav), (Buttons{true, true, true, true}));
    nav->Find<ui::SpeedButton>("sbLast")->Click();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(buttons(*nav), (Buttons{true, true, false, false}));

    ds->Edit();  // a row being edited: no moving
    EXPECT_EQ(buttons(*nav), (Buttons{false, false, false, false}));
    ds->Cancel();
    EXPECT_EQ(buttons(*nav), (Buttons{true, true, false, false}));

    auto empty = rows(0);
    data::DataSource none("none", empty.get());
    nav->setDataSource(&none);
    EXPECT_EQ(buttons(*nav), (Buttons{false, false, false, false}));
    nav->setDataSource(nullptr);
}

TEST(Navigator, AnotherSourceGetsTheFirstSourcesHandlersBack)
{
    ui::Form form;
    auto* nav = new swm::TSWMFrmNavigator(&form);
    auto a = rows(3);
    auto b = rows(2);
    data::DataSource srcA("a", a.get());
    data::DataSource srcB("b", b.get());
    int moves = 0;
    int states = 0;
    srcA.OnDataChange = [&](data::DataSource&, data::Field* f) { moves += f ? 0 : 1; };
    srcA.OnStateChange = [&](data::DataSource&) { ++states; };

    nav->setDataSource(&srcA);
    a->Next();  // the navigator passes the notice on
    EXPECT_EQ(moves, 1);
    a->Edit();
    a->Cancel();
    const int statesFollowed = states;
    EXPECT_GT(statesFollowed, 0);

    nav->setDataSource(&srcB);
    const int movesFollowed = moves;
    a->Next();  // A's own handler again, the navigator no more
    EXPECT_EQ(moves, movesFollowed + 1);
    a->Edit();
    a->Cancel();
    EXPECT_EQ(states, 2 * statesFollowed);
    EXPECT_EQ(buttons(*nav), (Buttons{false, false, true, true}));  // B's first row
    ASSERT_TRUE(srcA.OnDataChange);
    ASSERT_TRUE(srcA.OnStateChange);
    nav->setDataSource(nullptr);
    EXPECT_FALSE(srcB.OnDataChange);
}

namespace {

class DetailGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *db_);
    }
    void TearDown() override
    {
        form.reset();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0)
            mdb.done();
    }
    template <class G> G& make()
    {
        form = std::make_unique<ui::Form>();
        auto* g = new G(form.get());
        g->PlaceInto(form.get(), ui::Align::Client);
        form->SetClientSize(760, 200);
        return *g;
    }
    static std::string calc(swm::TSWMFrmGrid& g, const char* column)
    {
        std::string text;
        EXPECT_TRUE(g.getCalcText(column, text)) << column;
        return text;
    }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ui::Form> form;
};

std::unique_ptr<TestDatabase> DetailGridTest::db_;

// Instalment rows: a stored net that disagrees with gross less tax, and a VAT code.
const char* const kRaty =
    "select 2024 as ROK, 1 as NR_RATY, cast('2024-03-15' as date) as TERMIN_PL, "
    "cast(999.99 as numeric(18,2)) as NETTO, 'A' as KOD_VAT, cast(22.00 as numeric(18,2)) as PODATEK, "
    "cast(123.45 as numeric(18,2)) as BRUTTO, 'pierwsza' as UWAGI from RDB$DATABASE "
    "union all select 2024, 2, cast('2024-09-15' as date), cast(0 as numeric(18,2)), '', "
    "cast(0.01 as numeric(18,2)), cast(0 as numeric(18,2)), 'druga' from RDB$DATABASE";

}  // namespace

TEST_F(DetailGridTest, InstalmentsShowGrossLessTaxAndTheVatRateWithTheNavigatorOnTheRows)
{
    auto& g = make<swm::TSWMFrmListaRat>();
    g.open(kRaty);
    struct Row {
        const char* netto;
        const char* vat;
        const char* podatek;
    };
    // 123.45 - 22.00 and 0.00 - 0.01, whatever the stored net says.
    for (const Row& r : {Row{"101,45", "22%", "22,00"}, Row{"-0,01", "np", "0,01"}}) {
        EXPECT_EQ(calc(g, "NETTO"), r.netto);
        EXPECT_EQ(calc(g, "kod_vat"), r.vat);
        EXPECT_EQ(g.dataSet().FieldByName("PODATEK").DisplayText(), r.podatek);
        g.dataSet().Next();
    }
    std::string text;
    EXPECT_FALSE(g.getCalcText("UWAGI", text));
    g.dataSet().First();
    EXPECT_EQ(buttons(*g.navigator()), (Buttons{false, false, true, true}));
    g.dataSet().Last();
    EXPECT_EQ(buttons(*g.navigator()), (Buttons{true, true, false, false}));
    if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
        form->RenderToPng(std::string(shots) + "/TSWMFrmListaRat.png");

    g.close();
    EXPECT_EQ(buttons(*g.navigator()), (Buttons{false, false, false, false}));
    EXPECT_THROW(g.open("select * from NO_SUCH_TABLE"), std::exception);
}

TEST_F(DetailGridTest, InvoicesFormatTheirAmountsAndPayersNothing)
{
    auto& f = make<swm::TSWMFrmListaFaktur>();
    f.open("select 'FV/1/2024' as NUMER_DOK, cast(1000.5 as numeric(18,2)) as NETTO, "
           "cast(230.12 as numeric(18,2)) as PODATEK, cast(1230.62 as numeric(18,2)) as BRUTTO from RDB$DATABASE");
    EXPECT_EQ(f.dataSet().FieldByName("NETTO").DisplayText(), "1 000,50");
    EXPECT_EQ(f.dataSet().FieldByName("BRUTTO").DisplayText(), "1 230,62");
    std::string text;
    EXPECT_FALSE(f.getCalcText("NETTO", text));

    auto& p = make<swm::TSWMFrmListaPlat>();
    p.open("select cast(1234.5 as numeric(18,2)) as KWOTA, 'Żak' as NAZWA from RDB$DATABASE");
    EXPECT_EQ(p.dataSet().FieldByName("NAZWA").AsString(), "Żak");
    EXPECT_FALSE(p.getCalcText("NAZWA", text));
}
