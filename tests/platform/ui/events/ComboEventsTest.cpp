// Drop-down controls chosen the ways a person chooses: the change and close-up handlers
// see the new item whichever way it was picked.
#include "RealInput.h"
#include "TestHook.h"

#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Form.h"

#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <gtest/gtest.h>

namespace {

enum class Way { MouseInList, ReturnInList, SpaceInList, ArrowOnClosed, LetterOnClosed };

struct WayCase {
    const char* name;
    Way way;
    bool throughList;
};

const WayCase kWays[] = {
    {"mouse in the list", Way::MouseInList, true},
    {"Return in the list", Way::ReturnInList, true},
    {"Space in the list", Way::SpaceInList, true},
    {"arrow on the closed box", Way::ArrowOnClosed, false},
    {"letter on the closed box", Way::LetterOnClosed, false},
};

// Chooses row 1 ("Wpłata") of a box standing on row 0.
void choose(ui::Control& box, Way way)
{
    switch (way)
    {
    case Way::MouseInList:
        real::openList(box);
        ASSERT_TRUE(real::listOpen(box));
        real::clickRow(box, 1);
        break;
    case Way::ReturnInList:
    case Way::SpaceInList:
        real::openList(box);
        ASSERT_TRUE(real::listOpen(box));
        real::arrowTo(box, 1);
        QTest::keyClick(real::list(box), way == Way::ReturnInList ? Qt::Key_Return : Qt::Key_Space);
        real::settle();
        break;
    case Way::ArrowOnClosed:
        real::widget(box)->setFocus();
        real::key(box, Qt::Key_Down);
        break;
    case Way::LetterOnClosed:
        real::widget(box)->setFocus();
        real::type(box, "w");
        break;
    }
}

std::unique_ptr<data::ClientDataSet> paymentForms()
{
    auto ds = std::make_unique<data::ClientDataSet>("cdsFormy");
    ds->FieldDefs() = {{"ID", data::FieldType::ftInteger}, {"NAZWA", data::FieldType::ftString, 20}};
    ds->CreateDataSet();
    ds->AppendRecord({core::Variant(1), core::Variant(std::string("Przypis"))});
    ds->AppendRecord({core::Variant(2), core::Variant(std::string("Wpłata"))});
    ds->AppendRecord({core::Variant(3), core::Variant(std::string("Zwrot"))});
    ds->First();
    return ds;
}

}  // namespace

TEST(ComboByHand, ChangeAndCloseUpSeeTheNewItemWhicheverWayItIsChosen)
{
    for (const WayCase& w : kWays)
        for (ui::ComboStyle style : {ui::ComboStyle::DropDownList, ui::ComboStyle::DropDown})
        {
            SCOPED_TRACE(w.name);
            SCOPED_TRACE(style == ui::ComboStyle::DropDown ? "editable" : "list");
            if (style == ui::ComboStyle::DropDown && w.way == Way::LetterOnClosed)
                continue;  // letters go into its text
            TestHook hook;
            ui::Form f;
            auto* other = new ui::ComboBox(&f, &f);
            other->SetBounds(0, 40, 120, 21);
            auto* box = new ui::ComboBox(&f, &f);
            box->SetStyle(style);
            box->SetItems({"Przypis", "Wpłata", "Zwrot"});
            box->SetItemIndex(0);
            std::vector<std::string> seen;
            box->OnChange = [&](ui::Component*) { seen.push_back("change " + box->Item(box->ItemIndex())); };
            box->OnCloseUp = [&](ui::Component*) {
                seen.push_back("closeup " + (box->ItemIndex() >= 0 ? box->Item(box->ItemIndex()) : "-"));
            };
            real::show(f);
            box->SetFocus();
            choose(*box, w.way);
            EXPECT_FALSE(real::listOpen(*box));
            EXPECT_EQ(box->ItemIndex(), 1);
            std::vector<std::string> want{"change Wpłata"};
            if (w.throughList)
                want.push_back("closeup Wpłata");
            EXPECT_EQ(seen, want);
        }
}

TEST(ComboByHand, EscapeInTheListClosesUpOnTheOldItemAndLeavesTheWindowOpen)
{
    TestHook hook;
    ui::Form f;
    auto* box = new ui::ComboBox(&f, &f);
    box->SetStyle(ui::ComboStyle::DropDownList);
    box->SetItems({"Przypis", "Wpłata"});
    box->SetItemIndex(0);
    auto* cancel = new ui::Button(&f, &f);
    cancel->SetCaption("Anuluj");
    cancel->Cancel = true;
    int cancels = 0;
    cancel->OnClick = [&](ui::Component*) { ++cancels; };
    std::vector<int> closeUps;
    int changes = 0;
    box->OnCloseUp = [&](ui::Component*) { closeUps.push_back(box->ItemIndex()); };
    box->OnChange = [&](ui::Component*) { ++changes; };
    real::show(f);
    box->SetFocus();
    real::openList(*box);
    real::arrowTo(*box, 1);
    QTest::keyClick(real::list(*box), Qt::Key_Escape);
    real::settle();
    EXPECT_FALSE(real::listOpen(*box));
    EXPECT_EQ(closeUps, std::vector<int>{0});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(cancels, 0);  // the list took the Escape, not the window
}

TEST(LookupComboByHand, ClickAndCloseUpSeeTheNewKeyWhicheverWayItIsChosen)
{
    for (const WayCase& w : kWays)
    {
        SCOPED_TRACE(w.name);
        TestHook hook;
        auto forms = paymentForms();
        data::DataSource src("dsFormy", forms.get());
        ui::Form f;
        auto* box = new ui::DBLookupComboBox(&f, &f);
        box->SetListSource(&src);
        box->SetKeyField("ID");
        box->SetListField("NAZWA");
        box->SetKeyValue(core::Variant(1));
        std::vector<std::string> seen;
        box->OnClick = [&](ui::Component*) { seen.push_back("click " + std::to_string(box->KeyValueInt())); };
        box->OnCloseUp = [&](ui::Component*) { seen.push_back("closeup " + std::to_string(box->KeyValueInt())); };
        real::show(f);
        box->SetFocus();
        choose(*box, w.way);
        EXPECT_FALSE(real::listOpen(*box));
        EXPECT_EQ(box->KeyValueInt(), 2);
        EXPECT_EQ(box->Caption(), "Wpłata");
        std::vector<std::string> want{"click 2"};
        if (w.throughList)
            want.push_back("closeup 2");
        EXPECT_EQ(seen, want);
    }
}

TEST(LookupComboByHand, ABoundBoxWritesTheChosenKeyBeforeItsCloseUp)
{
    for (const WayCase& w : kWays)
    {
        SCOPED_TRACE(w.name);
        TestHook hook;
        auto forms = paymentForms();
        data::DataSource listSrc("dsFormy", forms.get());
        data::ClientDataSet rec("cdsKsg");
        rec.FieldDefs() = {{"FORMA", data::FieldType::ftInteger}};
        rec.CreateDataSet();
        rec.AppendRecord({core::Variant(1)});
        data::DataSource recSrc("dsKsg", &rec);
        ui::Form f;
        auto* box = new ui::DBLookupComboBox(&f, &f);
        box->SetListSource(&listSrc);
        box->SetKeyField("ID");
        box->SetListField("NAZWA");
        box->SetDataSource(&recSrc);
        box->SetDataField("FORMA");
        int fieldAtCloseUp = -1;
        box->OnCloseUp = [&](ui::Component*) { fieldAtCloseUp = rec.FieldByName("FORMA").AsInteger(); };
        real::show(f);
        box->SetFocus();
        choose(*box, w.way);
        EXPECT_EQ(rec.FieldByName("FORMA").AsInteger(), 2);
        if (w.throughList)
        {
            EXPECT_EQ(fieldAtCloseUp, 2);
        }
    }
}
