/*
 * Exercises key-to-text dictionaries and the binders that show them in combo boxes, list boxes and
 * check lists. A dictionary keeps its entries in order of adding and carries a default key, which
 * stands for "nothing selected" or "no such index". A binder fills its control from the
 * dictionary, optionally leaving out the first entry, and from then on translates between control
 * positions and keys. The first tests use dictionaries built in memory; the later ones read
 * operators, operation kinds and systems through a connection to a test database prepared by the
 * fixture.
 */
#include "FormatkiTestSupport.h"

#include <memory>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/formatki/Dictionary.h"
#include "manager/formatki/SlwOperacje.h"
#include "manager/formatki/SlwOperatorzy.h"
#include "manager/formatki/SlwSortowania.h"
#include "manager/formatki/SlwSystemy.h"
#include "ui/ComboBox.h"

using namespace mng;

namespace {

// 'N' is both the default key and the first entry, so a control that skips the first entry still
// reports 'N' when nothing is selected.
Dictionary<char> sexes()
{
    Dictionary<char> d('N');
    d.add('N', "(nie określono)");
    d.add('K', "Kobieta");
    d.add('M', "Mężczyzna");
    return d;
}

}  // namespace

TEST(Dictionary, KeepsTheFirstTextOfAKeyAndMapsIndexes)
{
    Dictionary<int> d(-1);
    d.add(10, "dziesięć");
    d.add(20, "dwadzieścia");
    // Adding a key again changes nothing: the count stays at 2 and index 0 keeps its first text.
    d.add(10, "inny tekst");
    EXPECT_EQ(d.count(), 2);
    EXPECT_EQ(d.indexOf(10), 0);
    EXPECT_EQ(d.indexOf(30), -1);
    EXPECT_EQ(d.keyAt(1), 20);
    EXPECT_EQ(d.keyAt(2), -1);
    EXPECT_EQ(d.keyAt(-1), -1);
    EXPECT_EQ(d.textAt(0), "dziesięć");
    std::vector<std::string> list{"stary"};
    // The list is replaced, not extended, so "stary" goes; true leaves out the first entry, so
    // only key 20's text remains.
    d.fill(list, true);
    EXPECT_EQ(list, std::vector<std::string>{"dwadzieścia"});
}

TEST(Dictionary, ComboSelectsByKeyAndSkipsTheFirstItem)
{
    ui::Form form;
    auto* combo = new ui::ComboBox(&form, &form);
    combo->SetItems({"z projektu"});
    {
        DictionaryCombo<char> bound(combo, sexes(), true);
        EXPECT_EQ(combo->Items(), (std::vector<std::string>{"Kobieta", "Mężczyzna"}));
        // With the first entry skipped, control positions lie one below dictionary indexes: 'M'
        // has index 2 in the dictionary and 1 in the combo.
        EXPECT_EQ(bound.indexInControl('M'), 1);
        EXPECT_EQ(bound.indexInControl('N'), -1);
        EXPECT_EQ(bound.getSelected(), 'N');
        EXPECT_TRUE(bound.select('M'));
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(bound.getSelected(), 'M');
        // 'N' is a known key but isn't shown, so selecting it fails. The failed call also clears
        // the earlier choice, after which the default key is reported.
        EXPECT_FALSE(bound.select('N'));
        EXPECT_EQ(combo->ItemIndex(), -1);
        EXPECT_EQ(bound.getSelected(), 'N');
        EXPECT_FALSE(bound.select('X'));
        // The choice is made on the control itself; the binder reads the control's position when
        // asked, so it needs no notice of the change.
        combo->SetItemIndex(0);
        EXPECT_EQ(bound.getSelected(), 'K');
    }
    // The binder leaves its control alone when it goes.
    EXPECT_EQ(combo->Count(), 2);

    // Binding the same combo again replaces its two items with three. 'N' is now an item, so it
    // can be selected.
    DictionaryCombo<char> all(combo, sexes(), false);
    EXPECT_EQ(combo->Count(), 3);
    EXPECT_TRUE(all.select('N'));
    EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST(Dictionary, ListBoxSelectsByKey)
{
    ui::Form form;
    auto* list = new ui::ListBox(&form, &form);
    Dictionary<SysID> d(SysID(0));
    d.add(SysID(0), "Wszystkie systemy");
    d.add(SysID(512), "Velmora");
    DictionaryListBox<SysID> bound(list, d);
    // Nothing is selected yet, so this is the default key. It equals the key of the first entry,
    // so the result alone doesn't tell the two states apart.
    EXPECT_EQ(bound.getSelected(), SysID(0));
    EXPECT_TRUE(bound.select(SysID(512)));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(bound.getSelected(), SysID(512));
}

TEST(Dictionary, ChecksReportCheckedKeys)
{
    ui::Form form;
    auto* list = new ui::ListBox(&form, &form);
    Dictionary<int> d(-1);
    // The keys are deliberately out of numeric order, to show that the texts below follow the
    // order of adding.
    for (int k : {0, 7, 3, 12})
        d.add(k, "pozycja " + std::to_string(k));
    DictionaryChecks<int> checks(list, d, true);
    EXPECT_EQ(checks.itemCount(), 3);
    EXPECT_FALSE(checks.anyChecked());
    EXPECT_EQ(checks.keysText(true), "");
    // With false the ticks are ignored and the shown keys are listed; 0 is missing because the
    // first entry was skipped.
    EXPECT_EQ(checks.keysText(false), "7,3,12");
    EXPECT_FALSE(checks.check(0));  // skipped: not shown
    EXPECT_TRUE(checks.check(12));
    EXPECT_TRUE(checks.check(7));
    EXPECT_FALSE(checks.check(99));
    EXPECT_TRUE(checks.isChecked(12));
    EXPECT_FALSE(checks.isChecked(0));
    EXPECT_EQ(checks.checkedCount(), 2);
    // 12 was ticked before 7, yet the text follows the list's order, not the order of ticking.
    EXPECT_EQ(checks.keysText(true), "7,12");
    EXPECT_EQ(checks.keysTextExcept(12), "7");
    EXPECT_EQ(checks.keyAt(1), 3);
    // Positions outside the three items, below or above, give the default key.
    EXPECT_EQ(checks.keyAt(-1), -1);
    EXPECT_EQ(checks.keyAt(5), -1);
    checks.checkAll();
    EXPECT_TRUE(checks.allChecked());
    EXPECT_EQ(checks.keysText(true), "7,3,12");
    checks.uncheckAll();
    EXPECT_FALSE(checks.anyChecked());

    auto* empty = new ui::ListBox(&form, &form);
    DictionaryChecks<int> none(empty, Dictionary<int>(-1));
    // An empty list counts as fully checked, so allChecked() doesn't imply that there is a checked
    // key; anyChecked() answers that.
    EXPECT_TRUE(none.allChecked());
    EXPECT_FALSE(none.anyChecked());
}

TEST(Dictionary, SortOrderComboShowsAnEmptyLineThenTheFiveOrders)
{
    ui::Form form;
    auto* combo = new ui::ComboBox(&form, &form);
    log::SlwSortowania::Combo sorts(combo);
    EXPECT_EQ(combo->Items(), (std::vector<std::string>{"", "Data wpisu", "Rodzaj operacji", "Nazwa operatora",
                                                        "Identyfikator danych", "Nazwa systemu"}));
    EXPECT_EQ(sorts.getSelected(), log::Defines::skNone);
    EXPECT_TRUE(sorts.select(log::Defines::skSystem));
    // The empty line takes position 0, which puts the last of the five orders at 5.
    EXPECT_EQ(combo->ItemIndex(), 5);
    // A value outside the known kinds gives an empty text.
    EXPECT_EQ(log::Defines::sortText(static_cast<log::Defines::SortKind>(9)), "");
}

// --- dictionaries read from the database -------------------------------------------------

class DatabaseDictionaryTest : public ::testing::Test {
protected:
    // Schema and rows are written first, and only then is the connection opened on the same
    // database through its path.
    void SetUp() override
    {
        buildSchema(db);
        // The statuses decide who is listed: 'A' and 'T' appear, 'B' and NULL don't.
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (101, 'ZENON', 'A')");
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (102, 'ADAM', 'T')");
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (103, 'BOGDAN', 'B')");
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (104, 'CELINA', NULL)");
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS) values (8, 'OBLIGON', '')");
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS) values (-3, 'AAA', 'ujemny')");
        ConnectionInfo ci;
        ci.setId("test");
        ci.setKind(3);
        ci.setAlias(db.path());
        ci.setUser("SYSDBA");
        ci.setPassword("masterkey");
        connection = std::make_unique<ConnectionMan>(1);
        connection->connectTo(ci);
    }
    void TearDown() override
    {
        // The pointer is still null if SetUp failed before creating it, since googletest runs
        // TearDown even then. One test has already disconnected by itself, so disconnect() may run
        // twice.
        if (connection)
            connection->disconnect();
    }
    // Members are destroyed in reverse order: the form with its controls first, then the
    // connection, and the database last.
    TestDatabase db;
    std::unique_ptr<ConnectionMan> connection;
    ui::Form form;
};

TEST_F(DatabaseDictionaryTest, OperatorsAreTheActiveOnesByName)
{
    auto* list = new ui::ListBox(&form, &form);
    log::SlwOperatorzy::CheckList operators(list, *connection, false);
    // ADAM was inserted after ZENON but comes first, because the rows are sorted by name. The
    // leading entry has key 0.
    EXPECT_EQ(list->Items(), (std::vector<std::string>{"Bez określonego operatora", "ADAM", "ZENON"}));
    EXPECT_TRUE(operators.check(101));
    EXPECT_TRUE(operators.check(0));
    EXPECT_FALSE(operators.check(103));
    // The key order is that of the list: 0, 102 (ADAM), 101 (ZENON), with 102 not ticked.
    EXPECT_EQ(operators.keysText(true), "0,101");

    auto* skipped = new ui::ListBox(&form, &form);
    log::SlwOperatorzy::CheckList named(skipped, *connection, true);
    EXPECT_EQ(skipped->Items(), (std::vector<std::string>{"ADAM", "ZENON"}));
}

TEST_F(DatabaseDictionaryTest, OperationKindsFollowTheSystem)
{
    auto* list = new ui::ListBox(&form, &form);
    log::SlwOperacje::CheckList kinds(list, *connection, SysID(512));
    EXPECT_EQ(list->Items(), (std::vector<std::string>{"Aktualizacja bazy danych", "Zmiana ustawień programu"}));
    kinds.checkAll();
    EXPECT_EQ(kinds.keysText(true), "3,25");

    // Changing the system rebuilds the list, and the ticks set by checkAll() go with the old
    // items.
    kinds.setSystem(*connection, SysID(1));
    EXPECT_EQ(kinds.system(), SysID(1));
    EXPECT_EQ(kinds.itemCount(), 5);
    EXPECT_FALSE(kinds.anyChecked());
    EXPECT_EQ(kinds.keysText(false), "1,11,12,14,13");

    // No system: nothing, and no query (the connection could even be closed).
    connection->disconnect();
    kinds.setSystem(*connection, SysID());
    EXPECT_EQ(kinds.itemCount(), 0);
    auto* other = new ui::ListBox(&form, &form);
    log::SlwOperacje::CheckList none(other, *connection, SysID(0));
    EXPECT_EQ(none.itemCount(), 0);
}

TEST_F(DatabaseDictionaryTest, SystemsByNameWithTheirDescriptions)
{
    auto* list = new ui::ListBox(&form, &form);
    log::SlwSystemy::ListBox systems(list, *connection);
    const std::vector<std::string> items = list->Items();
    // One "all" entry and four systems; the row with id -3 gets no item.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], "Wszystkie systemy");
    EXPECT_EQ(items[1], "Administrowanie systemem");
    EXPECT_EQ(items[2], "Zarządzanie Nomaris");
    EXPECT_EQ(items[3], SysID(8).getName());  // empty OPIS: the dictionary name
    EXPECT_EQ(items[4], "Rejestr opłat skarbowych Velmora");
    EXPECT_TRUE(systems.select(SysID(512)));
    EXPECT_EQ(systems.getSelected(), SysID(512));
    // An id below zero becomes the undefined SysID, the key of the first entry, hence position 0.
    EXPECT_EQ(systems.indexInControl(SysID(-3)), 0);  // negative ids are undefined: "all"
}
