// Dates typed the way a Polish clerk types them, into a date picker and into an edit bound
// to a date field; a date that does not exist gets a plain message naming the field.
#include "RealInput.h"
#include "TestHook.h"

#include "ui/DBEdit.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"

#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* typed;
    int y, m, d;  // 0: refused
};

const DateCase kDates[] = {
    {"01.01.2020", 2020, 1, 1},
    {"2020-01-01", 2020, 1, 1},
    {"1.2.2021", 2021, 2, 1},
    {"29.02.2024", 2024, 2, 29},
    {"31.02.2020", 0, 0, 0},
    {"2020-13-01", 0, 0, 0},
    {"29.02.2023", 0, 0, 0},
};

// A labelled row as the windows lay it out: the label, then the field.
template <class T> T* labelled(ui::Form& f, const char* caption)
{
    auto* row = new ui::Panel(&f, &f);
    row->SetBounds(0, 0, 300, 30);
    auto* l = new ui::Label(&f, row);
    l->SetCaption(caption);
    l->SetBounds(4, 6, 90, 16);
    auto* c = new T(&f, row);
    c->SetBounds(100, 4, 120, 21);
    return c;
}

}  // namespace

TEST(DateByHand, APickerTakesTypedDatesAndSaysPlainlyWhichDateDoesNotExist)
{
    for (const DateCase& c : kDates)
    {
        SCOPED_TRACE(c.typed);
        TestHook hook;
        ui::Form f;
        auto* pick = labelled<ui::DateTimePicker>(f, "Data wpłaty:");
        pick->SetDate(core::EncodeDate(2019, 5, 5));
        auto* next = new ui::Edit(&f, &f);
        next->SetBounds(0, 40, 100, 21);
        int changes = 0;
        pick->OnChange = [&](ui::Component*) { ++changes; };
        if (!c.y)
            hook.AnswerResult(ui::mrOk);
        real::show(f);
        pick->SetFocus();
        real::type(*pick, c.typed);
        real::tab(*pick);
        if (c.y)
        {
            EXPECT_EQ(pick->Date(), core::EncodeDate(c.y, c.m, c.d));
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(f.ActiveControl(), next);
            EXPECT_TRUE(hook.Shown().empty());
        }
        else
        {
            EXPECT_EQ(pick->Date(), core::EncodeDate(2019, 5, 5));
            ASSERT_EQ(hook.Shown().size(), 1u);
            EXPECT_EQ(hook.Shown()[0].caption, "Uwaga");
            EXPECT_NE(hook.Shown()[0].text.find("Pole „Data wpłaty”"), std::string::npos) << hook.Shown()[0].text;
            EXPECT_NE(hook.Shown()[0].text.find(c.typed), std::string::npos);
            EXPECT_EQ(f.ActiveControl(), pick);  // back to mend it
        }
    }
}

TEST(DateByHand, ADateFieldTakesTypedDatesAndSaysPlainlyWhichDateDoesNotExist)
{
    for (const DateCase& c : kDates)
    {
        SCOPED_TRACE(c.typed);
        TestHook hook;
        data::ClientDataSet ds("cdsKsg");
        ds.FieldDefs() = {{"DATA_KSG", data::FieldType::ftDate}};
        ds.CreateDataSet();
        ds.AppendRecord({core::Variant::fromDateTime(core::EncodeDate(2019, 5, 5))});
        data::DataSource src("dsKsg", &ds);
        ui::Form f;
        auto* ed = labelled<ui::DBEdit>(f, "Data księgowania:");
        ed->SetDataSource(&src);
        ed->SetDataField("DATA_KSG");
        auto* next = new ui::Edit(&f, &f);
        next->SetBounds(0, 40, 100, 21);
        if (!c.y)
            hook.AnswerResult(ui::mrOk);
        real::show(f);
        ed->SetFocus();
        real::type(*ed, c.typed);
        real::tab(*ed);
        if (c.y)
        {
            EXPECT_EQ(ds.FieldByName("DATA_KSG").AsDateTime(), core::EncodeDate(c.y, c.m, c.d));
            EXPECT_TRUE(hook.Shown().empty());
        }
        else
        {
            EXPECT_EQ(ds.FieldByName("DATA_KSG").AsDateTime(), core::EncodeDate(2019, 5, 5));
            ASSERT_EQ(hook.Shown().size(), 1u);
            EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");  // a plain box, no program error
            EXPECT_NE(hook.Shown()[0].text.find("Pole „Data księgowania”"), std::string::npos)
                << hook.Shown()[0].text;
            EXPECT_EQ(f.ActiveControl(), ed);
        }
    }
}
