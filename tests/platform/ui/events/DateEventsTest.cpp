// Dates typed the way a Polish clerk types them, into a date picker and into an edit bound
// to a date field; a date that does not exist gets a plain message naming the field.
#include "RealInput.h"
#include "TestHook.h"

#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"

#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <QApplication>
#include <QToolButton>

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

TEST(DateByHand, TabAndShiftTabGoThroughAPickerTickedUntickedOrWithoutItsBox)
{
    enum class Box { None, Ticked, Unticked };
    const std::pair<const char*, Box> cases[] = {
        {"no tick box", Box::None}, {"ticked", Box::Ticked}, {"unticked", Box::Unticked}};
    for (const auto& [name, box] : cases)
    {
        SCOPED_TRACE(name);
        TestHook hook;
        ui::Form f;
        auto* before = new ui::Edit(&f, &f);
        auto* pick = new ui::DateTimePicker(&f, &f);
        auto* after = new ui::Edit(&f, &f);
        pick->SetBounds(0, 30, 130, 21);
        after->SetBounds(0, 60, 100, 21);
        pick->SetShowCheckbox(box != Box::None);
        pick->SetChecked(box != Box::Unticked);
        real::show(f);
        // The keyboard's focus itself, not only the form's idea of it.
        auto holds = [](ui::Control* c) {
            QWidget* w = ui::detail::widgetOf(c);
            QWidget* now = QApplication::focusWidget();
            return now && (now == w || w->isAncestorOf(now));
        };
        before->SetFocus();
        real::tab(*before);
        EXPECT_TRUE(holds(pick)) << "Tab onto the picker";
        real::tab(*pick);
        EXPECT_TRUE(holds(after)) << "Tab out of the picker";
        real::tab(*after, true);
        EXPECT_TRUE(holds(pick)) << "Shift+Tab onto the picker";
        real::tab(*pick, true);
        EXPECT_TRUE(holds(before)) << "Shift+Tab out of the picker";
        EXPECT_EQ(f.ActiveControl(), before);
        if (box != Box::Unticked)
            continue;
        // Space ticks the box and the date is typed at once.
        real::tab(*before);
        real::key(*pick, Qt::Key_Space);
        EXPECT_TRUE(pick->Checked());
        real::type(*pick, "01.01.2020");
        real::tab(*pick);
        EXPECT_EQ(pick->Date(), core::EncodeDate(2020, 1, 1));
        EXPECT_TRUE(holds(after));
    }
}

TEST(DateByHand, EscapeInAPickersOpenCalendarClosesTheCalendarAloneWhateverTheWindowDoesWithEscape)
{
    TestHook hook;
    ui::Form f;
    // A window that previews its keys and takes Esc for itself, beside a cancel button.
    f.KeyPreview = true;
    int previewed = 0, cancelled = 0;
    f.OnKeyPress = [&](ui::Component*, char32_t& key) {
        if (key == 27)
        {
            ++previewed;
            key = 0;
        }
    };
    auto* pick = new ui::DateTimePicker(&f, &f);
    pick->SetBounds(0, 0, 130, 21);
    auto* cancel = new ui::Button(&f, &f);
    cancel->SetBounds(0, 60, 80, 25);
    cancel->Cancel = true;
    cancel->OnClick = [&](ui::Component*) { ++cancelled; };
    real::show(f);
    pick->SetFocus();
    auto* arrow = ui::detail::widgetOf(pick)->findChild<QToolButton*>();
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    real::settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    real::key(*pick, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(previewed, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(pick->Focused());
    // Closed, the picker's Esc is the window's again: its cancel button takes it.
    real::key(*pick, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
}
