// Edits driven by real keys and clicks: Tab, Shift+Tab and Enter leave every kind of edit
// whatever its key filter refuses; an edit entered selects its text; amounts typed the way
// a clerk types them.
#include "RealInput.h"
#include "TestHook.h"

#include "components/NumEdit.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/MaskEdit.h"
#include "ui/Screen.h"

#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <QClipboard>
#include <QLineEdit>

#include <functional>
#include <gtest/gtest.h>

namespace {

struct EditKind {
    const char* name;
    std::function<ui::Control*(ui::Form&)> make;
};

// Every character refused with the beep, as the strictest of the windows' filters.
void refuseAll(ui::Control* c)
{
    c->OnKeyPress = [](ui::Component*, char32_t& key) { key = 7; };
}

const EditKind kEdits[] = {
    {"edit", [](ui::Form& f) -> ui::Control* { return new ui::Edit(&f, &f); }},
    {"amount", [](ui::Form& f) -> ui::Control* { return new TNumEdit(&f, &f); }},
    {"whole number", [](ui::Form& f) -> ui::Control* {
         auto* e = new TNumEdit(&f, &f);
         e->SetKind(neInteger);
         return e;
     }},
    {"masked date", [](ui::Form& f) -> ui::Control* {
         auto* e = new ui::MaskEdit(&f, &f);
         e->SetEditMask("!99/99/9999;1;_");
         return e;
     }},
    {"editable combo", [](ui::Form& f) -> ui::Control* { return new ui::ComboBox(&f, &f); }},
};

}  // namespace

TEST(EditByHand, TabShiftTabAndEnterLeaveEveryEditWhateverItsFilterRefuses)
{
    for (const EditKind& k : kEdits)
        for (bool filtered : {false, true})
        {
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(filtered ? "with a filter refusing every key" : "as it comes");
            TestHook hook;
            ui::Form f;
            f.EnterAsTab = true;
            auto* before = new ui::Edit(&f, &f);
            ui::Control* c = k.make(f);
            auto* after = new ui::Edit(&f, &f);
            before->SetBounds(0, 0, 100, 21);
            c->SetBounds(0, 30, 100, 21);
            after->SetBounds(0, 60, 100, 21);
            if (filtered)
                refuseAll(c);
            real::show(f);
            c->SetFocus();
            real::type(*c, "12");
            real::tab(*c);
            EXPECT_EQ(f.ActiveControl(), after) << "Tab";
            c->SetFocus();
            real::tab(*c, true);
            EXPECT_EQ(f.ActiveControl(), before) << "Shift+Tab";
            c->SetFocus();
            real::key(*c, Qt::Key_Return);
            EXPECT_EQ(f.ActiveControl(), after) << "Enter";
        }
}

TEST(EditByHand, EscPressesTheCancelButtonFromEveryEditWhateverItsFilterTakes)
{
    for (const EditKind& k : kEdits)
        for (bool filtered : {false, true})
        {
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(filtered ? "with a filter refusing every key" : "as it comes");
            TestHook hook;
            ui::Form f;
            ui::Control* c = k.make(f);
            c->SetBounds(0, 0, 100, 21);
            if (filtered)
                refuseAll(c);
            auto* cancel = new ui::Button(&f, &f);
            cancel->SetBounds(0, 60, 80, 25);
            cancel->Cancel = true;
            int clicks = 0;
            cancel->OnClick = [&](ui::Component*) { ++clicks; };
            real::show(f);
            c->SetFocus();
            real::type(*c, "12");
            real::key(*c, Qt::Key_Escape);
            EXPECT_EQ(clicks, 1);
        }
}

TEST(EditByHand, EnterIsTheFieldsOwnFirstAndThenTheDefaultButtons)
{
    TestHook hook;
    ui::Form f;
    auto* first = new ui::Edit(&f, &f);
    auto* second = new ui::Edit(&f, &f);
    second->SetBounds(0, 30, 100, 21);
    // A window's own Enter (to the next field) keeps its way beside a default button.
    first->OnKeyPress = [&](ui::Component*, char32_t& key) {
        if (key == 13)
        {
            f.SelectNext(first);
            key = 0;
        }
    };
    auto* ok = new ui::Button(&f, &f);
    ok->SetBounds(0, 60, 80, 25);
    ok->Default = true;
    int clicks = 0;
    ok->OnClick = [&](ui::Component*) { ++clicks; };
    real::show(f);
    first->SetFocus();
    real::type(*first, "tajne");
    real::key(*first, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(f.ActiveControl(), second);
    // A field that leaves Enter alone: the default button.
    real::key(*second, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST(EditByHand, AnEditEnteredByTabByClickOrFromCodeTakesTheTypedTextInPlaceOfItsOwn)
{
    enum class Entry { Tab, Click, Code };
    const std::pair<const char*, Entry> entries[] = {
        {"Tab", Entry::Tab}, {"click", Entry::Click}, {"code", Entry::Code}};
    for (const auto& [name, entry] : entries)
        for (bool amount : {false, true})
        {
            SCOPED_TRACE(name);
            SCOPED_TRACE(amount ? "amount" : "edit");
            TestHook hook;
            ui::Form f;
            auto* before = new ui::Edit(&f, &f);
            ui::Edit* e = amount ? new TNumEdit(&f, &f) : new ui::Edit(&f, &f);
            e->SetBounds(0, 30, 100, 21);
            if (amount)
                static_cast<TNumEdit*>(e)->SetNumValue(1001);
            else
                e->SetText("1001");
            real::show(f);
            switch (entry)
            {
            case Entry::Tab:
                before->SetFocus();
                real::tab(*before);
                break;
            case Entry::Click: real::click(*e); break;
            case Entry::Code: e->SetFocus(); break;
            }
            ASSERT_EQ(f.ActiveControl(), e);
            real::type(*e, "1002");
            if (amount)
            {
                EXPECT_EQ(static_cast<TNumEdit*>(e)->GetNumValue(), 1002);
            }
            else
            {
                EXPECT_EQ(e->Text(), "1002");
            }
            // A second click places the caret: the text is edited, not replaced.
            if (entry == Entry::Click && !amount)
            {
                real::clickAt(*e, QPoint(2, e->Height() / 2));
                real::type(*e, "9");
                EXPECT_EQ(e->Text(), "91002");
            }
        }
}

// The program putting a text into the field being typed in: the text stands selected, the
// same text again too; the same text over what the user is typing leaves the typing alone.
TEST(EditByHand, ATextTheProgramPutsIntoTheFocusedEditIsReplacedByWhatIsTypedNext)
{
    TestHook hook;
    ui::Form f;
    auto* e = new ui::Edit(&f, &f);
    e->SetText("77");
    real::show(f);
    real::click(*e);
    ASSERT_EQ(f.ActiveControl(), e);
    for (const char* again : {"77", "12"})
    {
        SCOPED_TRACE(again);
        real::clickAt(*e, QPoint(e->Width() - 4, e->Height() / 2));  // the caret at the end
        ASSERT_EQ(e->SelLength(), 0);
        e->SetText(again);
        real::type(*e, "55");
        EXPECT_EQ(e->Text(), "55");
        e->SetText("77");
    }
    real::clickAt(*e, QPoint(e->Width() - 4, e->Height() / 2));
    real::type(*e, "1");
    e->SetText("771");
    real::type(*e, "2");
    EXPECT_EQ(e->Text(), "7712");
}

TEST(AmountByHand, TypedAmountsAndTabGiveTheNumbersTheClerkTyped)
{
    TestHook hook;
    ui::Form f;
    auto* fee = new TNumEdit(&f, &f);
    auto* cost = new TNumEdit(&f, &f);
    cost->SetBounds(0, 30, 100, 21);
    real::show(f);
    fee->SetFocus();
    real::type(*fee, "14,50");
    real::tab(*fee);
    ASSERT_EQ(f.ActiveControl(), cost);
    real::type(*cost, "0,00");
    real::tab(*cost);
    EXPECT_EQ(fee->GetCurValue(), core::Currency::fromRaw(145000));
    EXPECT_EQ(cost->GetCurValue(), core::Currency::fromRaw(0));
    EXPECT_EQ(f.ActiveControl(), fee);
}

TEST(AmountByHand, AThirdDecimalIsNeverRoundedInTypedItIsRefusedPastedItIsSaid)
{
    // Typed: the digit is refused with the beep, the two decimals stand.
    const std::pair<const char*, long long> typedCases[] = {{"12,345", 123400}, {"0,001", 0}, {"12.345", 123400}};
    for (const auto& [typed, raw] : typedCases)
    {
        SCOPED_TRACE(typed);
        TestHook hook;
        ui::Form f;
        auto* fee = new TNumEdit(&f, &f);
        real::show(f);
        fee->SetFocus();
        const int beeps = ui::BeepCount();
        real::type(*fee, typed);
        EXPECT_EQ(ui::BeepCount() - beeps, 1);
        EXPECT_EQ(fee->GetCurValue(), core::Currency::fromRaw(raw));
    }
    // Pasted: leaving the field says so and keeps the focus; nothing is rounded.
    TestHook hook;
    hook.AnswerResult(ui::mrOk);
    ui::Form f;
    auto* fee = new TNumEdit(&f, &f);
    auto* next = new ui::Edit(&f, &f);
    next->SetBounds(0, 30, 100, 21);
    real::show(f);
    fee->SetFocus();
    QApplication::clipboard()->setText(QStringLiteral("12,345"));
    auto* line = qobject_cast<QLineEdit*>(real::widget(*fee));
    line->selectAll();
    line->paste();
    real::tab(*fee);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(f.ActiveControl(), fee);
    EXPECT_EQ(fee->Caption(), "12,345");
}
