// A grid whose handlers rebuild its columns and reopen its dataset in the middle of a
// click, a key or a paint: the grid goes on with what it has now, never with what was freed.
#include "RealInput.h"
#include "TestHook.h"

#include "ui/DBGrid.h"
#include "ui/Form.h"

#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<data::ClientDataSet> dues()
{
    auto ds = std::make_unique<data::ClientDataSet>("cdsRaty");
    ds->FieldDefs() = {{"WYBOR", data::FieldType::ftString, 1},
                       {"RATA", data::FieldType::ftInteger},
                       {"KWOTA", data::FieldType::ftCurrency}};
    ds->CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        ds->AppendRecord({core::Variant(std::string("N")), core::Variant(i),
                          core::Variant(core::Currency::fromRaw(i * 100000))});
    ds->First();
    return ds;
}

// The distribution window's way: a tick rebuilds the columns and reads the rows again.
void rebuild(ui::DBGrid& g, data::ClientDataSet& ds)
{
    g.ClearColumns();
    auto& tick = g.AddColumn("WYBOR", "Wybór", 40);
    tick.CheckBox = true;
    g.AddColumn("RATA", "Rata", 40);
    g.AddColumn("KWOTA", "Kwota", 80);
    if (!ds.Active())
        return;
    // Read again: closed, made anew from what it held, and back on the same row.
    const int rec = ds.RecNo();
    std::vector<std::vector<core::Variant>> rows;
    for (ds.First(); !ds.Eof(); ds.Next())
        rows.push_back({ds.FieldByName("WYBOR").Value(), ds.FieldByName("RATA").Value(), ds.FieldByName("KWOTA").Value()});
    ds.Close();
    ds.CreateDataSet();
    auto after = ds.AfterPost;
    ds.AfterPost = nullptr;
    for (auto& r : rows)
        ds.AppendRecord(r);
    ds.AfterPost = after;
    ds.SetRecNo(rec);
}

QRect cellRect(ui::DBGrid& g, int row, int col)
{
    auto* v = static_cast<QTableView*>(ui::detail::widgetOf(&g));
    return v->visualRect(v->model()->index(row, col));
}

QWidget* viewport(ui::DBGrid& g) { return static_cast<QTableView*>(ui::detail::widgetOf(&g))->viewport(); }

}  // namespace

TEST(GridByHand, ATickWhoseHandlerRebuildsTheGridIsTurnedAndNothingFreedIsTouched)
{
    enum class How { Click, Space };
    const std::pair<const char*, How> hows[] = {{"click", How::Click}, {"Space", How::Space}};
    for (const auto& [name, how] : hows)
    {
        SCOPED_TRACE(name);
        TestHook hook;
        auto ds = dues();
        ds->SetLogChanges(false);
        data::DataSource src("dsRaty", ds.get());
        ui::Form f;
        f.SetBounds(0, 0, 400, 300);
        auto* g = new ui::DBGrid(&f, &f);
        g->SetBounds(0, 0, 380, 200);
        g->SetDataSource(&src);
        rebuild(*g, *ds);
        std::vector<std::string> clicked;
        ds->AfterPost = [&](data::DataSet&) { rebuild(*g, *ds); };
        g->OnCellClick = [&](ui::Component*, ui::Column& c) { clicked.push_back(c.FieldName); };
        // Cells drawn after a rebuild come from the new columns.
        g->OnGetCellText = [&](ui::Component*, ui::Column& c, std::string&) { (void)c.FieldName.size(); };
        real::show(f);
        const QPoint at = cellRect(*g, 1, 0).center();
        switch (how)
        {
        case How::Click:
            QTest::mouseClick(viewport(*g), Qt::LeftButton, {}, at);
            break;
        case How::Space:
            QTest::mouseClick(viewport(*g), Qt::LeftButton, {}, cellRect(*g, 1, 1).center());
            g->SetSelectedIndex(0);
            QTest::keyClick(ui::detail::widgetOf(g), Qt::Key_Space);
            break;
        }
        real::settle();
        viewport(*g)->repaint();
        ds->SetRecNo(2);
        EXPECT_EQ(ds->FieldByName("WYBOR").AsString(), "T");
        EXPECT_EQ(g->ColumnCount(), 3);
        if (how == How::Click)
        {
            EXPECT_EQ(clicked, std::vector<std::string>{"WYBOR"});
        }
    }
}
