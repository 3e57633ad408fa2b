// What a clerk types into an edit bound to a field: only the keys the field's kind takes
// (refused with the beep), no third decimal in an amount, and a text that still does not
// convert (pasted, or a date that does not exist) said plainly, naming the field; never the
// program-error box. In a data-aware edit, in a grid's cell and on a real database's
// dialect-1 NUMERIC(15,2) column.
#include "RealInput.h"
#include "TestDatabase.h"
#include "TestHook.h"

#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "sql/Transaction.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using data::FieldType;

// The field's value as text the test compares: whole numbers, amounts in ten-thousandths
// (exact), dates as y-m-d, floats in thousandths.
std::string held(const data::Field& f)
{
    if (f.IsNull())
        return "null";
    switch (f.DataType())
    {
    case FieldType::ftCurrency:
    case FieldType::ftBCD: return "raw " + std::to_string(f.AsCurrency().raw());
    case FieldType::ftFloat: return "milli " + std::to_string(static_cast<long long>(f.AsFloat() * 1000 + 0.5));
    case FieldType::ftDate: {
        int y = 0, m = 0, d = 0;
        core::DecodeDate(f.AsDateTime(), y, m, d);
        return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
    }
    default: return f.AsString();
    }
}

// One labelled field on a form, as the windows lay it out, with a field after it to Tab to.
struct OneField {
    TestHook hook;
    data::ClientDataSet ds{"cdsPole"};
    data::DataSource src{"dsPole", &ds};
    ui::Form f;
    ui::DBEdit* ed = nullptr;

    OneField(FieldType type, int size, const core::Variant& start)
    {
        ds.FieldDefs() = {{"POLE", type, size}};
        ds.CreateDataSet();
        ds.AppendRecord({start});
        auto* row = new ui::Panel(&f, &f);
        row->SetBounds(0, 0, 300, 30);
        auto* l = new ui::Label(&f, row);
        l->SetCaption("Wartość:");
        l->SetBounds(4, 6, 90, 16);
        ed = new ui::DBEdit(&f, row);
        ed->SetBounds(100, 4, 120, 21);
        ed->SetDataSource(&src);
        ed->SetDataField("POLE");
        auto* next = new ui::Edit(&f, &f);
        next->SetBounds(0, 40, 100, 21);
        real::show(f);
        ed->SetFocus();
    }
    const data::Field& field() const { return ds.FieldByName("POLE"); }
};

void paste(ui::Control& c, const char* text)
{
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    auto* line = qobject_cast<QLineEdit*>(real::widget(c));
    line->selectAll();
    line->paste();
    real::settle();
}

const core::Variant kNone;

}  // namespace

TEST(FieldKeysByHand, EachKindOfFieldTakesOnlyItsOwnKeysAndHoldsWhatWasTyped)
{
    struct Case {
        const char* kind;
        FieldType type;
        int size;
        const char* typed;
        const char* holds;
        int beeps;
    };
    const Case cases[] = {
        {"whole number", FieldType::ftInteger, 0, "14,50", "1450", 1},
        {"whole number", FieldType::ftInteger, 0, "-12", "-12", 0},
        {"whole number", FieldType::ftSmallint, 0, "1a2 ", "12", 2},
        {"amount of scale 2", FieldType::ftBCD, 2, "14,50", "raw 145000", 0},
        {"amount of scale 2", FieldType::ftBCD, 2, "12,345", "raw 123400", 1},
        {"amount of scale 2", FieldType::ftBCD, 2, "0,001", "raw 0", 1},
        {"amount of scale 2", FieldType::ftBCD, 2, "12.5", "raw 125000", 0},
        {"amount of scale 2", FieldType::ftBCD, 2, "1x4", "raw 140000", 1},
        {"amount of scale 4", FieldType::ftBCD, 4, "0,1234", "raw 1234", 0},
        {"currency", FieldType::ftCurrency, 0, "-7,999", "raw -79900", 1},
        {"float", FieldType::ftFloat, 0, "1,5E3", "milli 1500000", 0},
        {"date", FieldType::ftDate, 0, "01.0x1.2020", "2020-1-1", 1},
        {"date", FieldType::ftDate, 0, "2020-01-02", "2020-1-2", 0},
        {"text", FieldType::ftString, 20, "14,50 zl", "14,50 zl", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.typed);
        OneField one(c.type, c.size, kNone);
        const int beeps = ui::BeepCount();
        real::type(*one.ed, c.typed);
        EXPECT_EQ(ui::BeepCount() - beeps, c.beeps);
        real::tab(*one.ed);
        EXPECT_EQ(held(one.field()), c.holds);
        EXPECT_TRUE(one.hook.Shown().empty());
        EXPECT_NE(one.f.ActiveControl(), one.ed);
    }
}

TEST(FieldKeysByHand, ATextThatDoesNotConvertIsSaidPlainlyNamingTheFieldAndNothingIsWritten)
{
    struct Case {
        FieldType type;
        int size;
        bool pasted;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {FieldType::ftInteger, 0, true, "14,50", "„14,50” nie jest liczbą całkowitą."},
        {FieldType::ftSmallint, 0, false, "99999", "„99999” wykracza poza zakres"},
        {FieldType::ftBCD, 2, true, "12,345", "„12,345” nie jest poprawną kwotą: kwota ma najwyżej 2 miejsca po przecinku."},
        {FieldType::ftCurrency, 0, true, "0,001", "najwyżej 2 miejsca po przecinku"},
        {FieldType::ftBCD, 2, true, "dwanaście", "„dwanaście” nie jest poprawną kwotą."},
        {FieldType::ftFloat, 0, true, "1,5 m", "„1,5 m” nie jest poprawną liczbą."},
        {FieldType::ftDate, 0, false, "1002", "„1002” nie jest poprawną datą."},
        {FieldType::ftDate, 0, true, "1 stycznia", "„1 stycznia” nie jest poprawną datą."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const core::Variant start = c.type == FieldType::ftDate ? core::Variant::fromDateTime(core::EncodeDate(2019, 5, 5))
                                    : c.type == FieldType::ftFloat ? core::Variant(2.5)
                                    : c.type == FieldType::ftBCD || c.type == FieldType::ftCurrency
                                        ? core::Variant(core::Currency::fromRaw(10000))
                                        : core::Variant(7);
        OneField one(c.type, c.size, start);
        const std::string before = held(one.field());
        if (c.pasted)
            paste(*one.ed, c.text);
        else
            real::type(*one.ed, c.text);
        one.hook.AnswerResult(ui::mrOk);
        real::tab(*one.ed);
        ASSERT_EQ(one.hook.Shown().size(), 1u);
        const auto& box = one.hook.Shown()[0];
        EXPECT_EQ(box.formName, "MessageDlg");  // a plain box, no program error
        EXPECT_EQ(box.caption, "Uwaga");
        EXPECT_EQ(box.text.rfind("Pole „Wartość”: ", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(c.says), std::string::npos) << box.text;
        EXPECT_EQ(held(one.field()), before);
        EXPECT_EQ(one.f.ActiveControl(), one.ed);  // back to mend it
        EXPECT_EQ(one.ed->Caption(), c.text);       // nothing the clerk typed is lost
    }
}

TEST(FieldKeysByHand, AGridCellTakesOnlyItsFieldsKeysAndSaysPlainlyWhatDoesNotConvert)
{
    TestHook hook;
    data::ClientDataSet ds("cdsRaty");
    ds.FieldDefs() = {{"RATA", FieldType::ftInteger}, {"DATA_WYK", FieldType::ftDate}};
    ds.CreateDataSet();
    ds.AppendRecord({core::Variant(1), core::Variant::fromDateTime(core::EncodeDate(2019, 5, 5))});
    data::DataSource src("dsRaty", &ds);
    ui::Form f;
    f.SetBounds(0, 0, 400, 300);
    auto* g = new ui::DBGrid(&f, &f);
    g->SetBounds(0, 0, 380, 200);
    g->SetDataSource(&src);
    g->AddColumn("RATA", "Rata", 60);
    g->AddColumn("DATA_WYK", "Data wykonania", 100);
    real::show(f);
    auto* view = static_cast<QTableView*>(ui::detail::widgetOf(g));
    auto cell = [&](int col) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, col)).center());
        real::settle();
    };
    // Key by key to whatever has the focus: the first opens the cell's editor.
    auto type = [&](const std::string& text) {
        for (char ch : text)
            real::type(*g, std::string(1, ch));
    };
    // "14,50" into the instalment: the comma refused, 1450 taken.
    cell(0);
    int beeps = ui::BeepCount();
    type("14,50");
    real::key(*g, Qt::Key_Return);
    EXPECT_EQ(ui::BeepCount() - beeps, 1);
    EXPECT_EQ(ds.FieldByName("RATA").AsInteger(), 1450);
    EXPECT_TRUE(hook.Shown().empty());
    // Letters never reach a date cell; "1002" is no date: a plain box naming the column.
    cell(1);
    beeps = ui::BeepCount();
    hook.AnswerResult(ui::mrOk);
    type("10x02");
    EXPECT_EQ(ui::BeepCount() - beeps, 1);
    real::key(*g, Qt::Key_Return);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");
    EXPECT_EQ(hook.Shown()[0].text, "Pole „Data wykonania”: „1002” nie jest poprawną datą. Datę podaje się jako "
                                    "dd.mm.rrrr albo rrrr-mm-dd.");
    EXPECT_EQ(ds.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2019, 5, 5));
}

TEST(FieldKeysByHand, ADialect1Numeric152AmountDeclaredWithoutItsScaleTakesTheScaleOfItsColumn)
{
    // The fee kinds' KWOTA NUMERIC(15,2), stored by dialect 1 as a double; the client field is
    // declared as the ledger's data module declares its amounts, with no scale.
    TestDatabase tdb;
    tdb.runProjectScripts();
    tdb.exec("INSERT INTO VM_SLOW (ID_OPLATY, NAZ_OPLATY, KWOTA) VALUES (1, 'Pełnomocnictwo', 17)");
    sql::Transaction tr(tdb.db());
    data::Query q(tdb.db(), tr, "quSlow");
    q.SetSQL("select ID_OPLATY, NAZ_OPLATY, KWOTA from VM_SLOW");
    q.AfterOpen = [](data::DataSet& d) {
        data::Field& id = d.FieldByName("ID_OPLATY");
        id.SetProviderFlags(id.GetProviderFlags() | data::pfInKey);
    };
    data::DataSetProvider pr("prSlow");
    pr.SetDataSet(&q);
    pr.SetUpdateMode(data::UpdateMode::upWhereKeyOnly);
    data::ClientDataSet cds("cdsSlow");
    cds.SetProvider(&pr);
    cds.AddField("ID_OPLATY", FieldType::ftInteger);
    cds.AddField("NAZ_OPLATY", FieldType::ftString, 80);
    cds.AddField("KWOTA", FieldType::ftBCD);
    cds.Open();
    data::DataSource src("dsSlow", &cds);

    TestHook hook;
    ui::Form f;
    auto* l = new ui::Label(&f, &f);
    l->SetCaption("Kwota opłaty:");
    l->SetBounds(4, 6, 90, 16);
    auto* ed = new ui::DBEdit(&f, &f);
    ed->SetBounds(100, 4, 120, 21);
    ed->SetDataSource(&src);
    ed->SetDataField("KWOTA");
    auto* next = new ui::Edit(&f, &f);
    next->SetBounds(0, 40, 100, 21);
    real::show(f);

    // Typed: the third decimal refused with the beep.
    ed->SetFocus();
    const int beeps = ui::BeepCount();
    real::type(*ed, "12,345");
    EXPECT_EQ(ui::BeepCount() - beeps, 1);
    EXPECT_EQ(ed->Caption(), "12,34");
    // Pasted: said plainly, nothing rounded.
    paste(*ed, "12,345");
    hook.AnswerResult(ui::mrOk);
    real::tab(*ed);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_NE(hook.Shown()[0].text.find("Pole „Kwota opłaty”: „12,345” nie jest poprawną kwotą"), std::string::npos)
        << hook.Shown()[0].text;
    EXPECT_EQ(f.ActiveControl(), ed);
    // "14,50" is taken and stored: 14 zł 50 gr.
    real::type(*ed, "14,50");
    real::tab(*ed);
    EXPECT_EQ(hook.Shown().size(), 1u);
    cds.Post();
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    if (tr.isActive())
        tr.commit();
    EXPECT_EQ(tdb.scalar("select cast(KWOTA * 100 as integer) from VM_SLOW where ID_OPLATY = 1").toInt(), 14 * 100 + 50);
}

TEST(FieldKeysByHand, CtrlAInAWholeNumberFieldSelectsItsTextForTheTypedOne)
{
    // Ctrl with a letter is the edit's command, not a letter typed into the number.
    OneField one(FieldType::ftInteger, 0, core::Variant(1));
    QWidget* line = real::widget(*one.ed);
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
    real::settle();
    const int beeps = ui::BeepCount();
    real::key(*one.ed, Qt::Key_A, Qt::ControlModifier);
    real::type(*one.ed, "1002");
    EXPECT_EQ(ui::BeepCount(), beeps);
    real::tab(*one.ed);
    EXPECT_EQ(held(one.field()), "1002");
}
