#include "DBFILTER/DBEqualFilter.h"
#include "DBFILTER/DBLookupFilter.h"

#include "TestDatabase.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "sql/Transaction.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/MaskEdit.h"
#include "ui/UserInput.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void settle() { QApplication::processEvents(); }

// Fee rows with a name holding an apostrophe and one without a name.
class Filters : public ::testing::Test {
protected:
    Filters()
    {
        db.runSql("CREATE TABLE OPLATY (ID_OPLATY INTEGER NOT NULL, NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), STATUS CHAR(1));\n"
                  "INSERT INTO OPLATY VALUES (1, 'Kowalski', 10.50, 'N');\n"
                  "INSERT INTO OPLATY VALUES (2, 'Kowalczyk', 200, 'R');\n"
                  "INSERT INTO OPLATY VALUES (3, 'O''Brien', 35, 'N');\n"
                  "INSERT INTO OPLATY VALUES (4, NULL, 1200, 'Z');\n");
        tx.start();
        rodzaje.SetSQL("SELECT ID_OPLATY, NAZWA FROM OPLATY ORDER BY ID_OPLATY");
    }

    // The ids the filter's condition selects, its parameters bound.
    std::vector<int> ids(TDBFilter& f)
    {
        data::Query q(db.db(), tx);
        q.SetSQL("SELECT ID_OPLATY FROM OPLATY" + f.AsCondition() + " ORDER BY ID_OPLATY");
        f.BindParams(q);
        q.Open();
        std::vector<int> out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(q.FieldByName("ID_OPLATY").AsInteger());
        return out;
    }

    TestDatabase db;
    sql::Transaction tx{db.db()};
    data::Query rodzaje{db.db(), tx};
    data::DataSource dsRodzaje{"dsRodzaje", &rodzaje};
};

// Collects what the application's exception handler would show.
struct Errors {
    std::vector<std::string> shown;
    Errors()
    {
        ui::Application::instance().OnException = [this](ui::Component*, std::exception_ptr e) {
            try
            {
                std::rethrow_exception(e);
            }
            catch (const std::exception& x)
            {
                shown.push_back(x.what());
            }
        };
    }
    ~Errors() { ui::Application::instance().OnException = nullptr; }
};

// One filter of each kind, as a selection dialog places them.
const ui::FormSource kProbe{"TfmFiltryProbe", "FiltersTest.cpp", R"(
form fmFiltryProbe
  Caption = "Filtry"
  ClientWidth = 520
  ClientHeight = 240
  object flRodzaje: TDBListFilter
    Left = 4
    Top = 4
    Width = 250
    Height = 160
    Caption = "Rodzaje opłat"
    KeyField = "ID_OPLATY"
    ListSource = dsRodzaje
    ListField = "NAZWA"
  end
  object flStatus: TDBItemFilter
    Left = 262
    Top = 4
    Width = 250
    Height = 160
    Caption = "Status"
    KeyField = "STATUS"
    Items = ["Nowa", "Rozliczona", "Zwrócona"]
    Values = ["N", "R", "Z"]
  end
  object flNazwa: TDBEditFilter
    Left = 4
    Top = 170
    Caption = "Nazwa"
    KeyField = "NAZWA"
    EqualKind = ekLike
    OnChange = FiltrChange
  end
  object flKwota: TDBEditsFilter
    Left = 140
    Top = 170
    Caption = "Kwota"
    KeyField = "KWOTA"
  end
end
)"};

class Probe : public ui::Form {
public:
    TDBListFilter* flRodzaje = nullptr;
    TDBItemFilter* flStatus = nullptr;
    TDBEditFilter* flNazwa = nullptr;
    TDBEditsFilter* flKwota = nullptr;
    int changes = 0;

    explicit Probe(data::DataSource& ds)
    {
        ui::FormBinder b;
        b.member(flRodzaje, "flRodzaje")
            .member(flStatus, "flStatus")
            .member(flNazwa, "flNazwa")
            .member(flKwota, "flKwota")
            .source("dsRodzaje", &ds)
            .handler("FiltrChange", this, &Probe::FiltrChange);
        ui::LoadForm(*this, kProbe, b);
    }
    void FiltrChange(ui::Component*) { ++changes; }
};

}  // namespace

TEST_F(Filters, ListFilterFollowsTheDataSetAndBuildsItsInList)
{
    ui::Form form;
    auto* f = new TDBListFilter(&form, &form);
    f->SetListSource(&dsRodzaje);
    f->SetKeyField("ID_OPLATY");
    f->SetListField("NAZWA ; ID_OPLATY");
    EXPECT_EQ(f->ItemsCount(), 0);  // closed dataset: no items
    rodzaje.Open();
    ASSERT_EQ(f->ItemsCount(), 4);
    EXPECT_EQ(f->Items()[0], "Kowalski 1 ");
    EXPECT_EQ(f->Items()[3], " 4 ");

    EXPECT_EQ(f->AsStringList(), "");
    EXPECT_EQ(f->AsCondition(), "");
    f->SetCheckedItem(0, true);
    f->SetCheckedItem(2, true);
    EXPECT_EQ(f->AsStringList(), "ID_OPLATY IN ('1','3')");
    EXPECT_EQ(f->AsCondition(), " WHERE ID_OPLATY IN ('1','3')");
    EXPECT_EQ(f->AsSelectedKeys(), "1, 3");
    EXPECT_EQ(f->SelectedValues(), "Kowalski 1, O'Brien 3");
    EXPECT_EQ(f->CheckedValue(2), "3");
    EXPECT_EQ(f->CheckedValue(9), "4");  // stops at the last row
    EXPECT_EQ(ids(*f), (std::vector<int>{1, 3}));
    EXPECT_EQ(f->ItemsSelected(), 2);
    EXPECT_TRUE(f->IsChecked());
    EXPECT_FALSE(f->IsAllChecked());

    // A closed list dataset is opened for the walk and closed again.
    rodzaje.Close();
    EXPECT_EQ(f->ItemsCount(), 0);
    rodzaje.Open();
    f->CheckAll(true);
    rodzaje.Close();
    f->Refresh();
    EXPECT_EQ(f->AsSelectedKeys(), "");
    EXPECT_FALSE(rodzaje.Active());
}

TEST_F(Filters, ListFilterErrors)
{
    ui::Form form;
    Errors errors;
    auto* f = new TDBListFilter(&form, &form);
    f->SetKeyField("ID_OPLATY");
    try
    {
        (void)f->AsStringList();
        FAIL();
    }
    catch (const EFilterExc& e)
    {
        EXPECT_STREQ(e.what(), "Właściwość ListSource nie ma wartości");
    }
    data::DataSource empty;
    f->SetListSource(&empty);
    EXPECT_THROW(
        {
            try
            {
                (void)f->AsCondition();
            }
            catch (const EFilterExc& e)
            {
                EXPECT_STREQ(e.what(), "Właściwość DataSet z ListSource nie ma wartości");
                throw;
            }
        },
        EFilterExc);

    f->SetListSource(&dsRodzaje);
    f->SetKeyField("");
    rodzaje.Open();
    EXPECT_THROW((void)f->AsStringList(), EFilterExc);  // nothing ticked, still the KeyField message

    f->SetListField("NAZWA");
    f->SetListField("");  // ignored
    EXPECT_EQ(f->ListField(), "NAZWA");
    f->SetListField("BRAK");  // a column the dataset lacks: shown, the name emptied
    EXPECT_EQ(f->ListField(), "");
    EXPECT_EQ(errors.shown.size(), 1u);
}

TEST_F(Filters, ButtonsTickAllNoneAndTheRestOnceEach)
{
    ui::Form form;
    auto* f = new TDBItemFilter(&form, &form);
    f->SetKeyField("STATUS");
    f->SetItems({"Nowa", "Rozliczona", "Zwrócona"});
    f->SetValues({"N", "R", "Z"});
    int clicks = 0;
    f->OnClick = [&](ui::Component*) { ++clicks; };
    form.Show();
    settle();

    auto* all = form.Find<ui::Button>("btAll");
    auto* none = form.Find<ui::Button>("btNone");
    auto* rev = form.Find<ui::Button>("btReverse");
    ASSERT_TRUE(all && none && rev);
    EXPECT_EQ(all->Caption(), "Wszystkie");
    EXPECT_EQ(none->Caption(), "Żadne");
    EXPECT_EQ(rev->Caption(), "Zamień");

    ui::ClickMouse(*all);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f->IsAllChecked());
    EXPECT_EQ(f->AsStringList(), "STATUS IN ('N','R','Z')");
    ui::ClickMouse(*none);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(f->IsChecked());
    f->SetCheckedItem(1, true);
    ui::ClickMouse(*rev);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(f->AsSelectedKeys(), "N, Z");
    EXPECT_EQ(ids(*f), (std::vector<int>{1, 3, 4}));
}

TEST_F(Filters, ItemFilterKeysAndSingleChoice)
{
    ui::Form form;
    auto* f = new TDBItemFilter(&form, &form);
    f->SetKeyField("NAZWA");
    f->SetItems({"O'Brien", "Kowalski", "Nikt"});  // no Values: the texts are the keys
    f->CheckAll(true);
    EXPECT_EQ(f->AsStringList(), "NAZWA IN ('O''Brien','Kowalski','Nikt')");
    EXPECT_EQ(ids(*f), (std::vector<int>{1, 3}));
    try
    {
        f->SetValues({"A", "B"});
        FAIL();
    }
    catch (const EFilterExc& e)
    {
        EXPECT_STREQ(e.what(), "Items i Values nie mają tej samej ilości linii");
    }
    EXPECT_THROW((void)f->AsStringList(), EFilterExc);
    f->SetValues({"X", "Y", "Z"});

    EXPECT_EQ(f->SelectedKey(), "");  // outside single-choice mode
    f->SetSingle(true);
    EXPECT_FALSE(f->IsChecked());
    EXPECT_EQ(f->SelectedKey(), "X");  // none ticked: item 0
    f->CheckListBox()->SetItemIndex(2);
    f->SetCheckedItem(0, true);
    f->SetCheckedItem(2, true);
    f->DBFilterClick(f->CheckListBox());  // a click on the list: only the current row stays
    EXPECT_EQ(f->ItemsSelected(), 1);
    EXPECT_EQ(f->SelectedKey(), "Z");
}

TEST_F(Filters, EqualityFilterBindsWhatIsTyped)
{
    ui::Form form;
    auto* f = new TDBEditFilter(&form, &form);
    f->SetName("flNazwa");
    f->SetKeyField("NAZWA");
    EXPECT_EQ(f->Width(), 130);
    EXPECT_EQ(f->Height(), 65);

    const struct {
        TEqualKind kind;
        const char* typed;
        const char* fragment;
        std::vector<int> ids;
    } cases[] = {
        {ekEqual, "Kowalski", "NAZWA = :flNazwa", {1}},
        {ekLike, "'Kowal%'", "NAZWA LIKE :flNazwa", {1, 2}},  // typed as a literal: its content
        {ekLike, "Kowal%", "NAZWA LIKE :flNazwa", {1, 2}},
        {ekGreater, "Kowalski", "NAZWA > :flNazwa", {3}},
        {ekLess, "Kowalski", "NAZWA < :flNazwa", {2}},
        {ekEqual, "O'Brien", "NAZWA = :flNazwa", {3}},
        {ekEqual, "x' OR '1'='1", "NAZWA = :flNazwa", {}},
        {ekIs, "null", "NAZWA IS NULL", {4}},
        {ekIs, " NOT NULL", "NAZWA IS NOT NULL", {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        f->SetEqualKind(c.kind);
        f->SetText(c.typed);
        EXPECT_EQ(f->AsStringList(), c.fragment) << c.typed;
        EXPECT_EQ(f->AsCondition(), std::string(" WHERE ") + c.fragment) << c.typed;
        EXPECT_EQ(ids(*f), c.ids) << c.typed;
    }
    f->SetEqualKind(ekIs);
    f->SetText("1 OR 1=1");
    EXPECT_THROW((void)f->AsStringList(), EFilterExc);

    f->SetText("");
    for (TEqualKind k : {ekEqual, ekLike, ekIs, ekGreater, ekLess})
    {
        f->SetEqualKind(k);
        EXPECT_EQ(f->AsCondition(), "");
        EXPECT_TRUE(f->GetParams().empty());
    }
    f->SetEqualKind(ekGreater);
    f->SetKeyField("KWOTA");
    f->SetText("100");
    EXPECT_EQ(ids(*f), (std::vector<int>{2, 4}));  // the parameter takes the column's type
}

TEST_F(Filters, RangeFilterOneOrBothSides)
{
    ui::Form form;
    auto* f = new TDBEditsFilter(&form, &form);
    f->SetName("flKwota");
    f->SetKeyField("KWOTA");
    EXPECT_EQ(f->Width(), 250);
    EXPECT_EQ(f->Height(), 65);
    const struct {
        const char* od;
        const char* to;
        const char* fragment;
        std::vector<int> ids;
    } cases[] = {
        {"", "", "", {1, 2, 3, 4}},
        {"30", "300", "KWOTA BETWEEN :flKwota_OD AND :flKwota_DO", {2, 3}},
        {"30", "", "KWOTA >= :flKwota_OD", {2, 3, 4}},
        {"", "30", "KWOTA <= :flKwota_DO", {1}},
        {"10,50", "10,50", "KWOTA BETWEEN :flKwota_OD AND :flKwota_DO", {1}},
    };
    for (const auto& c : cases)
    {
        f->SetTextOd(c.od);
        f->SetTextDo(c.to);
        EXPECT_EQ(f->AsStringList(), c.fragment) << c.od << "|" << c.to;
        EXPECT_EQ(ids(*f), c.ids) << c.od << "|" << c.to;
    }

    // A mask keeping its literals: an untouched side is empty.
    f->SetEditMask("!99-99;1;_");
    EXPECT_EQ(f->GetEditMask(), "!99-99;1;_");
    EXPECT_EQ(static_cast<ui::MaskEdit*>(f->EditDo())->EditMask(), "!99-99;1;_");
    f->SetTextOd("");
    f->SetTextDo("");
    EXPECT_EQ(f->AsStringList(), "");
}

TEST_F(Filters, RangeFilterKeysAndLayout)
{
    ui::Form form;
    auto* f = new TDBEditsFilter(&form, &form);
    auto* other = new ui::Edit(&form, &form);
    other->SetTop(80);
    int presses = 0;
    f->OnKeyPress = [&](ui::Component* s, char32_t&) {
        ++presses;
        EXPECT_EQ(s, f->EditDo());
    };
    form.Show();
    f->EditOd()->SetFocus();
    settle();
    ui::SendKey(*f->EditOd(), ui::VK_RETURN);
    settle();
    EXPECT_EQ(form.ActiveControl(), f->EditDo());
    f->EditOd()->SetFocus();
    ui::SendKey(*f->EditOd(), ui::VK_TAB);
    settle();
    EXPECT_EQ(form.ActiveControl(), f->EditDo());
    EXPECT_EQ(presses, 0);
    ui::TypeText(*f->EditDo(), "5");
    settle();
    EXPECT_EQ(presses, 1);

    f->SetWidth(400);
    settle();
    EXPECT_EQ(f->EditOd()->Width(), f->EditDo()->Width());
    EXPECT_GE(f->EditOd()->Width(), 150);
}

TEST_F(Filters, DescriptionPlacesEveryKind)
{
    rodzaje.Open();
    Probe p(dsRodzaje);
    EXPECT_EQ(p.flRodzaje->Caption(), "Rodzaje opłat");
    EXPECT_EQ(p.flRodzaje->ItemsCount(), 4);
    EXPECT_EQ(p.flStatus->CheckedValue(2), "Z");
    EXPECT_EQ(p.flNazwa->EqualKind(), ekLike);
    p.flNazwa->SetText("Kow%");
    EXPECT_EQ(p.changes, 1);
    EXPECT_EQ(ids(*p.flNazwa), (std::vector<int>{1, 2}));
    p.flKwota->SetTextOd("1000");
    EXPECT_EQ(ids(*p.flKwota), (std::vector<int>{4}));

    p.flStatus->SetBorderStyle(TDBFilter::bsNone);
    EXPECT_EQ(p.flStatus->GetBorderStyle(), TDBFilter::bsNone);
    p.flStatus->SetEnabled(false);
    EXPECT_EQ(p.flStatus->GetColor(), ui::clInactiveCaptionText);
    EXPECT_FALSE(p.Find<ui::Button>("btAll") == nullptr);
    p.flStatus->SetEnabled(true);
    EXPECT_EQ(p.flStatus->GetColor(), ui::clBtnFace);

    if (const char* dir = std::getenv("VELMORA_SHOTS"))
    {
        p.flRodzaje->SetCheckedItem(0, true);
        p.flRodzaje->SetCheckedItem(2, true);
        p.flStatus->SetCheckedItem(1, true);
        p.flKwota->SetTextDo("500");
        p.Show();
        settle();
        p.RenderToPng(std::string(dir) + "/filters.png");
    }
}
