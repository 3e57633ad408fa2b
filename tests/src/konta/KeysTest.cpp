// The ledger's key handling on real forms created offscreen.
#include <gtest/gtest.h>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "konta/ObKlawisze.h"
#include "ui/Button.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"

using namespace konta;

namespace {

// Form with an edit, a lookup and a second edit, created in the order in which Enter is expected
// to walk through them. The button exists only on request, because Esc behaves differently without
// it.
class Forma : public ui::Form {
public:
    explicit Forma(bool zAnuluj) {
        SetName("fmTest");
        SetClientSize(300, 200);
        edPierwszy = new ui::Edit(this, this);
        edPierwszy->SetName("edPierwszy");
        edPierwszy->SetBounds(10, 10, 100, 24);
        cbZobow = new ui::DBLookupComboBox(this, this);
        cbZobow->SetName("cbZobow");
        cbZobow->SetBounds(10, 40, 100, 24);
        edDrugi = new ui::Edit(this, this);
        edDrugi->SetName("edDrugi");
        edDrugi->SetBounds(10, 70, 100, 24);
        if (zAnuluj) {
            bbCancel = new ui::Button(this, this);
            // The key handler finds the cancel button by this component name, so the name is part
            // of the behaviour under test.
            bbCancel->SetName("bbCancel");
            bbCancel->SetBounds(10, 100, 80, 24);
        }
    }
    ui::Edit* edPierwszy;
    ui::DBLookupComboBox* cbZobow;
    ui::Edit* edDrugi;
    ui::Button* bbCancel = nullptr;
};

}  // namespace

TEST(LedgerKeys, EnterMovesOnAndEscCancels) {
    Forma f(true);
    f.Show();
    f.edPierwszy->SetFocus();
    char32_t k = 13;
    // The key is passed by reference and set to 0 when it has been used up, which stops further
    // handling. The letter below must come back unchanged.
    KlawiszFormy(&f, k);
    EXPECT_EQ(k, 0u);
    EXPECT_EQ(f.ActiveControl(), f.cbZobow);
    k = 'a';
    KlawiszFormy(&f, k);
    EXPECT_EQ(k, char32_t('a'));
    int kliki = 0;
    ui::Component* nadawca = nullptr;
    f.bbCancel->OnClick = [&](ui::Component*) { ++kliki; };
    // Esc clicks the button and also raises OnDeactivate. Its sender is the control that had the
    // focus, here the lookup reached by Enter, and not the form.
    f.OnDeactivate = [&](ui::Component* s) { nadawca = s; };
    k = 27;
    KlawiszFormy(&f, k);
    EXPECT_EQ(k, 0u);
    EXPECT_EQ(kliki, 1);
    EXPECT_EQ(nadawca, f.cbZobow);
    // Without "bbCancel" Esc closes the form.
    Forma g(false);
    g.Show();
    ASSERT_TRUE(g.IsVisibleWindow());
    k = 27;
    KlawiszFormy(&g, k);
    EXPECT_FALSE(g.IsVisibleWindow());
    f.Hide();
}

TEST(LedgerKeys, LookupKeysEditTheKeyAndMoveTheFocus) {
    data::ClientDataSet ds;
    ds.AddField("ID_ZOBOW", data::FieldType::ftInteger);
    ds.CreateDataSet();
    ds.Append();
    // A single row with key 123 is bound to the lookup, so each edit can be checked both in the
    // control and in the field behind it.
    ds.FieldByName("ID_ZOBOW").SetAsInteger(123);
    ds.Post();
    data::DataSource src("dsKsg", &ds);
    Forma f(true);
    f.cbZobow->SetDataSource(&src);
    f.cbZobow->SetDataField("ID_ZOBOW");
    f.Show();
    f.cbZobow->SetKeyValue(core::Variant(123));
    // Backspace drops the last digit of the key, 123 to 12, and the bound field must follow
    // although no list entry has that key.
    int k = 8;
    KlawiszLookup(f.cbZobow, k, ui::ShiftState{});
    EXPECT_EQ(f.cbZobow->KeyValue().toString(), "12");
    EXPECT_EQ(ds.FieldByName("ID_ZOBOW").AsInteger(), 12);
    // The focus is moved away first. Otherwise the check that Delete brings it back to the lookup
    // would pass without proving anything.
    f.edDrugi->SetFocus();
    k = 46;
    KlawiszLookup(f.cbZobow, k, ui::ShiftState{});
    // Delete sets the key to 0 in the control and in the dataset, rather than taking off another
    // digit.
    EXPECT_EQ(f.cbZobow->KeyValueInt(), 0);
    EXPECT_EQ(ds.FieldByName("ID_ZOBOW").AsInteger(), 0);
    EXPECT_EQ(f.ActiveControl(), f.cbZobow);
    // Enter is used up, so k becomes 0, and the focus goes to the control after the lookup.
    k = 13;
    KlawiszLookup(f.cbZobow, k, ui::ShiftState{});
    EXPECT_EQ(k, 0);
    EXPECT_EQ(f.ActiveControl(), f.edDrugi);
    k = 37;
    KlawiszLookup(f.edDrugi, k, ui::ShiftState{});  // not a lookup: left alone
    EXPECT_EQ(f.ActiveControl(), f.edDrugi);
    bool esc = false;
    k = 27;
    // The optional last argument is the action for Esc. It is called in place of any cancel
    // button, though this form has one.
    KlawiszLookup(f.cbZobow, k, ui::ShiftState{}, [&](ui::Component*) { esc = true; });
    EXPECT_TRUE(esc);
    f.Hide();
}
