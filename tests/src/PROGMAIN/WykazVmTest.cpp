// The fee list over a real database: the latest day at opening, the orders, the further
// conditions of the filter dialog, delete, and settling the listed fees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "DBFILTER/DBLookupFilter.h"
#include "FeeListDb.h"
#include "PROGMAIN/TOpcjeWydrukow.h"
#include "PROGMAIN/TOpisRozliczenia.h"
#include "PROGMAIN/TRP_WykazOS.h"
#include "PROGMAIN/T_WybDodOpcFRM.h"
#include "PROGMAIN/T_NowaVmFRM.h"
#include "PROGMAIN/T_WykazVmFRM.h"
#include "PROGMAIN/WykazVmCtrl.h"
#include "PROGMAIN/WykazVmModel.h"
#include "components/NumEdit.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "TestHelpers.h"

namespace {

// Exercises the fee list through its controller: rows are put straight into the register, the list
// is read by prepare() or by the filter button, and the result is compared as a sequence of LP
// numbers. Each click that opens a window needs its answer queued on the hook beforehand, in the
// order the windows appear. sixFees() supplies the rows most tests share, so its values and the
// expected LP lists have to be changed together. The Settle fixture builds on this one with three
// unsettled rows, and its tests compare the tables before and after a settlement.
struct FeeList : FeeListDb {
    // Six fees over two days: settled, unsettled and settled-at-registration fees, refunds,
    // every channel that matters, names differing only in case, two statements.
    void sixFees()
    {
        // The statement is written with its own quotes, as an SQL literal. Fields not named here
        // keep the defaults of the row structure.
        add({.lp = 1, .date = "2026-03-01", .amount = "10", .kind = 1, .channel = "K", .name = "Nowak Anna",
             .op = "ALA", .statement = "'W1/26'"});
        add({.lp = 2, .date = "2026-03-01", .amount = "0.50", .kind = 2, .settlement = "1", .channel = "P",
             .name = "Nowakowski Jan", .op = "OLA", .statement = "'W2/26'"});
        // The payer is Kowal, and "Nowak" stands only in the description, so this row tells a
        // search by name from the wider one.
        add({.lp = 3, .date = "2026-03-01", .amount = "-5", .kind = 1, .refund = 1, .channel = "A",
             .name = "Kowal Piotr", .info = "zwrot dla Nowak"});
        // The name and the statement repeat those of LP 1 in lower case, to show where case
        // matters and where it does not.
        add({.lp = 4, .date = "2026-03-02", .amount = "20", .kind = 2, .settlement = "7", .channel = "U",
             .name = "nowak anna", .op = "OLA", .statement = "'w1/26'"});
        // "Nowak" occurs here in the address alone, the counterpart of LP 3 for the wider search.
        add({.lp = 5, .date = "2026-03-02", .amount = "30", .kind = 1, .channel = "B", .name = "Zięba Ewa",
             .address = "ul. Nowakowska 1"});
        // A refund that is also settled: with LP 3, an unsettled refund, it shows how the status
        // boxes treat rows that fit two of them.
        add({.lp = 6, .date = "2026-03-02", .amount = "-7", .kind = 2, .refund = 1, .settlement = "7",
             .name = "Lis Adam", .op = "OLA"});
    }
    // The whole register (pickers unchecked) in the order of the item, after "Zastosuj".
    std::vector<int> listed(WykazVmCtrl& c, int order = 1)
    {
        c.form().dtDataPocz->SetChecked(false);
        c.form().dtDataKon->SetChecked(false);
        c.form().cbPorzadek->SetItemIndex(order);
        // The filter button ends with the summary box, so its answer must be waiting before the
        // click below.
        hook.AnswerResult(ui::mrOk);   // the summary
        c.form().m_FiltrBB->Click();
        return column(c.model().fees());
    }
    // Counts every row of VM_ROZL. Settlements 1 and 7 are there from the start, so the count is 2
    // before a test settles anything.
    int settlements() { return int(vm.count("VM_ROZL")); }
};

TEST_F(FeeList, OpensOnTheLatestDayOrEmpty)
{
    {
        // The empty case has its own scope, so this controller is gone before the rows are added.
        WykazVmCtrl empty;
        empty.prepare();
        EXPECT_TRUE(empty.model().fees().IsEmpty());
        EXPECT_FALSE(empty.form().m_ZmienBB->Enabled());
        EXPECT_FALSE(empty.form().m_UsunBB->Enabled());
        EXPECT_FALSE(empty.form().m_RozliczBB->Enabled());
    }
    sixFees();
    WykazVmCtrl c;
    c.prepare();
    std::vector<int> lps = column(c.model().fees());
    // Sorted because this check concerns which fees are listed at opening, not their order.
    std::sort(lps.begin(), lps.end());
    EXPECT_EQ(lps, (std::vector<int>{4, 5, 6}));
    const core::TDateTime day = core::EncodeDate(2026, 3, 2);
    EXPECT_EQ(core::DateOf(c.form().dtDataPocz->Date()), day);
    EXPECT_EQ(core::DateOf(c.form().dtDataKon->Date()), day);
    EXPECT_TRUE(c.form().dtDataPocz->Checked() && c.form().dtDataKon->Checked());
    EXPECT_TRUE(c.form().m_ZmienBB->Enabled() && c.form().m_UsunBB->Enabled());
    // The day's list includes settled fees, LP 4 and LP 6, and settling is offered only when the
    // filter leaves settled ones out.
    EXPECT_FALSE(c.form().m_RozliczBB->Enabled());
    // Statements: read at the first drop-down, one item per distinct value, the NULL one empty.
    EXPECT_EQ(c.form().cbWyciag->Count(), 0);
    c.form().cbWyciag->DropDown();
    c.form().cbWyciag->CloseUp();
    // Four items: the empty one, W1/26, W2/26 and w1/26. Statements differing only in case are
    // kept apart here, although choosing one of them selects both.
    ASSERT_EQ(c.form().cbWyciag->Count(), 4);
    EXPECT_EQ(c.form().cbWyciag->Item(0), "");

    // "Zastosuj" on the pickers as opened: that day's fees and the summary of them.
    hook.AnswerResult(ui::mrOk);
    c.form().m_FiltrBB->Click();
    EXPECT_EQ(column(c.model().fees()), (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(hook.Shown().back().caption, "Podsumowanie");
    // The fees are 20 + 30 = 50,00 and the refund is -7,00. Refunds are counted apart but enter
    // the total with their sign, giving 43,00 for three operations.
    EXPECT_EQ(hook.Shown().back().text, "Wybrano:\nopłat: 2 na kwotę 50,00 zł., \nzwrotów: 1 na kwotę -7,00 zł., \n"
                                        "razem 3 operacji na łączną kwotę 43,00 zł. \n");
}

TEST_F(FeeList, OrdersAndTheFeesOwnAmount)
{
    sixFees();
    // The item is the index in the order box. With -1, nothing chosen, LP runs downwards; 1 and 2
    // both give it upwards here. Item 6 sorts by amount from the lowest, -7, -5, 0.50, 10, 20, 30,
    // and item 7 is its reverse.
    struct Case {
        int item;
        std::vector<int> lps;
    } cases[] = {
        {-1, {6, 5, 4, 3, 2, 1}}, {1, {1, 2, 3, 4, 5, 6}}, {2, {1, 2, 3, 4, 5, 6}},
        {6, {6, 3, 2, 1, 4, 5}},  {7, {5, 4, 1, 2, 3, 6}},
    };
    WykazVmCtrl c;
    c.prepare();
    for (const Case& k : cases) EXPECT_EQ(listed(c, k.item), k.lps) << "item " << k.item;

    listed(c, 3);   // by date, newest first
    std::vector<int> first = column(c.model().fees());
    // The first three are compared as a set, because the order of fees within one day is not part
    // of this check.
    EXPECT_EQ(std::set<int>(first.begin(), first.begin() + 3), (std::set<int>{4, 5, 6}));
    listed(c, 5);   // by kind
    EXPECT_EQ(column(c.model().fees(), "ID_OPLATY"), (std::vector<int>{1, 1, 1, 2, 2, 2}));
    listed(c, 4);   // by payer's name
    // Kowal comes first however the lower-case "nowak anna" is placed among the other names, so
    // only the front row is compared.
    EXPECT_EQ(column(c.model().fees()).front(), 3);

    // A listed row's KWOTA is the fee's; the kind's comes second.
    listed(c, 1);
    data::DataSet& d = c.model().fees();
    EXPECT_EQ(d.FieldByName("KWOTA").AsCurrency(), zl(1000));
    // Both joined tables have a KWOTA column, and the second one gets the suffix _1. Swapping the
    // tables in the query would make the fee's column show the kind's 17,00 instead of 10,00.
    EXPECT_EQ(d.FieldByName("KWOTA_1").AsCurrency(), zl(1700));
    EXPECT_EQ(d.FieldByName("NAZ_OPLATY").AsString(), "Pełnomocnictwo");
}

TEST_F(FeeList, FilterDialogConditionsSelectTheirFees)
{
    sixFees();
    using Set = std::function<void(WykazVmCtrl&, T_WybDodOpcFRM&)>;
    // Each case changes the filter of a freshly prepared controller and gives the LPs expected in
    // ascending order, the default order of listed().
    struct Case {
        const char* name;
        Set set;
        std::vector<int> lps;
    };
    const Case cases[] = {
        {"defaults", [](WykazVmCtrl&, T_WybDodOpcFRM&) {}, {1, 2, 3, 4, 5, 6}},
        {"unsettled only",
         [](WykazVmCtrl&, T_WybDodOpcFRM& f) {
             // Refunds have to be unticked as well, otherwise the unsettled refund LP 3 would be
             // listed with 1 and 5.
             f.cbRozliczone->SetChecked(false);
             f.cbZwroty->SetChecked(false);
         },
         {1, 5}},
        {"refunds only",
         [](WykazVmCtrl&, T_WybDodOpcFRM& f) {
             // The refund box covers refunds whether settled or not: LP 3 has no settlement and LP
             // 6 has number 7.
             f.cbRozliczone->SetChecked(false);
             f.cbNieRozliczone->SetChecked(false);
         },
         {3, 6}},
        {"no status ticked",
         [](WykazVmCtrl&, T_WybDodOpcFRM& f) {
             // No tick at all does not give an empty list: the ordinary fees appear, settled and
             // unsettled, without the refunds.
             f.cbRozliczone->SetChecked(false);
             f.cbNieRozliczone->SetChecked(false);
             f.cbZwroty->SetChecked(false);
         },
         {1, 2, 4, 5}},
        {"cash desk rows", [](WykazVmCtrl&, T_WybDodOpcFRM& f) { f.cbRodzA->SetChecked(false); }, {1, 2, 5, 6}},
        {"amounts", [](WykazVmCtrl&, T_WybDodOpcFRM& f) { f.cbKwoty->Click(); }, {1, 4, 5}},
        {"whole name",
         [](WykazVmCtrl&, T_WybDodOpcFRM& f) {
             // Without a wildcard the whole name must match, ignoring case: LP 1 and LP 4 do,
             // "Nowakowski Jan" does not.
             f.cbNazwa->Click();
             f.edNazwa->SetCaption("NOWAK ANNA");
         },
         {1, 4}},
        {"name beginning",
         [](WykazVmCtrl&, T_WybDodOpcFRM& f) {
             // The percent sign typed by the user works as a wildcard, so Nowakowski is now
             // included.
             f.cbNazwa->Click();
             f.edNazwa->SetCaption("nowak%");
         },
         {1, 2, 4}},
        {"address and description",
         [](WykazVmCtrl&, T_WybDodOpcFRM& f) {
             // The wide search adds LP 3 through its description and LP 5 through its address. LP
             // 6 has the text in none of the searched places.
             f.cbNazwa->Click();
             f.cbSzukajSzeroko->SetChecked(true);
             f.edNazwa->SetCaption("%NOWAK%");
         },
         {1, 2, 3, 4, 5}},
        {"one kind",
         [](WykazVmCtrl&, T_WybDodOpcFRM& f) {
             // Leaves kind 2 as the one ticked item; the keys of the list are compared as text.
             for (int i = 0; i < f.lfRodzaje->GetItemsCount(); ++i)
                 f.lfRodzaje->SetCheckedItem(i, f.lfRodzaje->GetKey(i) == "2");
         },
         {2, 4, 6}},
        {"statement",
         [](WykazVmCtrl& c, T_WybDodOpcFRM&) {
             // The statements are normally read when the box drops down, so the test has to fill
             // them itself before it can choose one. W1/26 also selects LP 4, whose statement is
             // w1/26.
             c.fillStatements();
             c.form().cbWyciag->SetItemIndex(c.form().cbWyciag->IndexOf("W1/26"));
         },
         {1, 4}},
        {"empty statement item",
         [](WykazVmCtrl& c, T_WybDodOpcFRM&) {
             c.fillStatements();
             // The empty item selects the fees that have some statement, 1, 2 and 4, not the ones
             // without.
             c.form().cbWyciag->SetItemIndex(0);
         },
         {1, 2, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new controller for each case keeps the ticks and texts of one from narrowing the next.
        WykazVmCtrl c;
        c.prepare();
        k.set(c, c.filterDialog());
        EXPECT_EQ(listed(c), k.lps);
    }
}

TEST_F(FeeList, FilterDialogResetsTheOperatorOnlyAndTakesOne)
{
    sixFees();
    WykazVmCtrl c;
    c.prepare();
    T_WybDodOpcFRM& f = c.filterDialog();
    // Set before the dialog is shown, to check that this choice survives the opening that resets
    // the operator.
    f.cbZwroty->SetChecked(false);
    hook.Answer([](ui::Form& form) {
        auto& d = static_cast<T_WybDodOpcFRM&>(form);
        EXPECT_EQ(d.cbWyborOper->Caption(), "<wszyscy operatorzy>");
        ASSERT_EQ(d.cbWyborOper->Count(), 2);
        d.cbWyborOper->SetItemIndex(d.cbWyborOper->IndexOf("OLA"));
        d.bbWrite->Click();
    });
    c.form().m_DodOpcjeBB->Click();
    EXPECT_EQ(listed(c), (std::vector<int>{2, 4}));   // OLA's fees without refunds

    hook.Answer([](ui::Form& form) {
        auto& d = static_cast<T_WybDodOpcFRM&>(form);
        // The operator confirmed last time is cleared when the dialog opens again, while the
        // status boxes keep their state.
        EXPECT_EQ(d.cbWyborOper->ItemIndex(), -1);
        EXPECT_EQ(d.cbWyborOper->Caption(), "<wszyscy operatorzy>");
        EXPECT_FALSE(d.cbZwroty->Checked());
        EXPECT_TRUE(d.cbRozliczone->Checked());
        d.bbCancel->Click();
    });
    c.form().m_DodOpcjeBB->Click();
    // Although the dialog was cancelled, the operator condition is gone: LP 1 and LP 5 are back.
    // Refunds 3 and 6 stay out because their box is still unticked.
    EXPECT_EQ(listed(c), (std::vector<int>{1, 2, 4, 5}));
}

// A regular payer is picked among the entities of one kind with fees from that address; a
// category takes the legal persons in it. The reduced edition describes the selection.
TEST_F(FeeList, PayerOrCategoryFromTheDialog)
{
    // The category is attached below to Firma Alfa alone, so choosing it must lead to that payer's
    // fees.
    vm.exec("insert into NM_SLKAT (ID_KATEG, NAZWA) values (905, 'Banki spółdzielcze')");
    for (const char* sql : {
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (10, 'P', 'N', 'Firma Alfa')",
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (20, 'F', 'T', 'Kowalski Jan')",
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (30, 'P', 'N', 'Firma Beta')",
             "insert into NM_PRAWNE (ID_OSOBY, NAZWA, ID_KATEG) values (10, 'Firma Alfa', 905)",
             "insert into NM_PRAWNE (ID_OSOBY, NAZWA) values (30, 'Firma Beta')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (100, 10, 'Ełk')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (101, 10, 'Olecko')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (102, 10, 'Gołdap')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (200, 20, 'Ełk')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (300, 30, 'Ełk')"})
        vm.exec(sql);
    add({.lp = 1, .date = "2026-03-01", .amount = "10", .name = "Firma Alfa"});
    add({.lp = 2, .date = "2026-03-01", .amount = "11", .name = "Kowalski Jan"});
    add({.lp = 3, .date = "2026-03-01", .amount = "12", .name = "Firma Alfa"});
    add({.lp = 4, .date = "2026-03-01", .amount = "13", .name = "Firma Beta"});   // typed, not picked
    // The links to entity and address are set afterwards. LP 4 stays unlinked, so Firma Beta is
    // not offered as a payer even though it exists as an entity with an address. Address 102 has
    // no fee and must not be offered either.
    vm.exec("update VM_REJESTR set ID_OSOBY = 10, ID_ADRESU = 100 where LP = 1");
    vm.exec("update VM_REJESTR set ID_OSOBY = 20, ID_ADRESU = 200 where LP = 2");
    vm.exec("update VM_REJESTR set ID_OSOBY = 10, ID_ADRESU = 101 where LP = 3");

    WykazVmCtrl c(true);
    c.prepare();
    T_WybDodOpcFRM& f = c.filterDialog();
    f.rgOP->Click();
    EXPECT_FALSE(f.gbNazwa->Visible());
    ASSERT_EQ(f.cbListaOsob->ItemCount(), 2);   // Firma Alfa at the two addresses of its fees
    f.cbListaOsob->SelectItem(0);
    EXPECT_EQ(f.chosenId(), 10);
    // The item chosen stands for one address, but the condition is the person: the fees from both
    // addresses, 100 and 101, are listed.
    EXPECT_EQ(listed(c), (std::vector<int>{1, 3}));
    EXPECT_EQ(c.selectionDescription(), "\n\rPłatnik: Firma Alfa");

    f.rgOF->Click();
    ASSERT_EQ(f.cbListaOsob->ItemCount(), 1);
    f.cbListaOsob->SelectItem(0);
    EXPECT_EQ(listed(c), (std::vector<int>{2}));

    f.rgKateg->Click();
    // The position of the category in the list is not known here, so items are selected in turn
    // until the chosen id is 905. The ASSERT below catches a list that does not contain it.
    for (int i = 0; i < f.cbListaOsob->ItemCount() && f.chosenId() != 905; ++i) f.cbListaOsob->SelectItem(i);
    ASSERT_EQ(f.chosenId(), 905);
    // listed() is not used here because it unchecks the date pickers, and this description needs a
    // start date. The end picker is still unchecked from the earlier call, so the text has "od"
    // without an end.
    c.form().dtDataPocz->SetChecked(true);
    c.form().dtDataPocz->SetDate(core::EncodeDate(2026, 3, 1));
    c.form().cbPorzadek->SetItemIndex(1);
    hook.AnswerResult(ui::mrOk);
    c.form().m_FiltrBB->Click();
    EXPECT_EQ(column(c.model().fees()), (std::vector<int>{1, 3}));
    EXPECT_EQ(c.selectionDescription(),
              "za okres od " + core::DateToStr(core::EncodeDate(2026, 3, 1)) + ", \n\rKategoria: Banki spółdzielcze");
}

TEST_F(FeeList, SettleButtonOnlyForUnsettledFeesAlone)
{
    WykazVmCtrl c;
    c.prepare();
    EXPECT_FALSE(c.form().m_RozliczBB->Enabled());
    listed(c);
    EXPECT_FALSE(c.form().m_RozliczBB->Enabled());
    // The button follows the filter and not the rows: no fee was added in this test, yet leaving
    // out settled fees enables it.
    c.filterDialog().cbRozliczone->SetChecked(false);
    listed(c);
    EXPECT_TRUE(c.form().m_RozliczBB->Enabled());
}

// The edit writes into the listed row itself; the list is re-read later without trouble.
TEST_F(FeeList, EditChangesTheCurrentFeeInPlace)
{
    // A second operator is logged in so that the OPERATOR column can show that the edit records
    // who made it.
    vm.login(8, "KONTROLER");
    add({.lp = 1, .date = "2026-03-01", .amount = "10"});
    add({.lp = 2, .date = "2026-03-01", .amount = "12", .kind = 2});
    WykazVmCtrl c;
    c.prepare();
    listed(c);
    // The change button works on the current row, so the fee is made current first. LP 1 would
    // otherwise be open, as the list runs upwards.
    ASSERT_TRUE(c.model().fees().Locate("LP", core::Variant(2)));
    hook.Answer([](ui::Form& f) {
        auto& e = static_cast<T_NowaVmFRM&>(f);
        e.m_KwotaNE->SetCaption("14,50");
        e.m_ZapiszBB->Click();
    });
    c.form().m_ZmienBB->Click();
    EXPECT_EQ(vm.scalar("select KWOTA || '|' || OPERATOR from VM_REJESTR where LP = 2").toString(), "14.50|KONTROLER");
    EXPECT_EQ(c.model().fees().FieldByName("LP").AsInteger(), 2);
    // The new amount is seen in the list before any re-read; the checks after listed() then
    // confirm that the database returns the same.
    EXPECT_EQ(c.model().fees().FieldByName("KWOTA").AsCurrency(), zl(1450));
    EXPECT_EQ(listed(c), (std::vector<int>{1, 2}));
    ASSERT_TRUE(c.model().fees().Locate("LP", core::Variant(2)));
    EXPECT_EQ(c.model().fees().FieldByName("KWOTA").AsCurrency(), zl(1450));
}

// The listings dialog gets the list's rows; the summary by kinds only for a list by kind,
// the day book only for a list by date.
TEST_F(FeeList, ListingsFollowTheOrder)
{
    sixFees();
    WykazVmCtrl c;
    c.prepare();
    // Item 5 orders by kind, 3 by date and 1 by neither, so each listing is seen both allowed and
    // refused.
    for (const auto& [order, byKinds, byDate] : {std::tuple{5, true, false}, std::tuple{3, false, true},
                                                 std::tuple{1, false, false}}) {
        listed(c, order);
        hook.Answer([&, byKinds = byKinds, byDate = byDate](ui::Form& f) {
            auto& d = static_cast<TOpcjeWydrukow&>(f);
            EXPECT_EQ(d.rbWgRodzajow->Enabled(), byKinds) << order;
            EXPECT_EQ(d.rbDziennik->Enabled(), byDate) << order;
            // The addresses are compared: the report works on the list's own data set, not on a
            // copy, so it prints the rows and order on screen.
            EXPECT_EQ(d.wykazOS().dataSet(), &c.model().fees());
            d.bbCancel->Click();
        });
        c.form().m_ZestawieniaBB->Click();
    }
}

TEST_F(FeeList, DeleteRefusesANumberedSettlement)
{
    add({.lp = 1, .date = "2026-03-01", .amount = "10", .settlement = "7"});
    // Settlement 1 marks a fee settled at registration. It does not block deleting, unlike a
    // numbered settlement such as 7.
    add({.lp = 2, .date = "2026-03-01", .amount = "12", .settlement = "1"});
    WykazVmCtrl c;
    c.prepare();
    listed(c);
    ASSERT_TRUE(c.model().fees().Locate("LP", core::Variant(1)));
    // Two boxes follow: the question whether to delete, and then the refusal. The settlement is
    // therefore reported after the user has said yes.
    hook.AnswerResult(ui::mrYes);
    hook.AnswerResult(ui::mrOk);
    c.form().m_UsunBB->Click();
    EXPECT_EQ(hook.Shown().back().text, "Opłata została już rozliczona\nUsunięcie jest niemożliwe");
    EXPECT_EQ(vm.count("VM_REJESTR"), 2);

    ASSERT_TRUE(c.model().fees().Locate("LP", core::Variant(2)));
    hook.AnswerResult(ui::mrNo);
    c.form().m_UsunBB->Click();
    EXPECT_EQ(vm.count("VM_REJESTR"), 2);
    hook.AnswerResult(ui::mrYes);
    c.form().m_UsunBB->Click();
    EXPECT_EQ(vm.count("VM_REJESTR", "LP = 2"), 0);
    EXPECT_EQ(column(c.model().fees()), (std::vector<int>{1}));   // the list re-read
}

// A list ready for settling: two fees and a refund, none settled, shown with settled ones filtered
// out. The controller is a member and so is built before the constructor body adds the rows, which
// is why prepare() is called after them.
struct Settle : FeeList {
    WykazVmCtrl c;
    Settle()
    {
        add({.lp = 1, .date = "2026-03-01", .amount = "10"});
        add({.lp = 2, .date = "2026-03-01", .amount = "20", .kind = 2});
        add({.lp = 3, .date = "2026-03-02", .amount = "-5", .refund = 1});
        c.prepare();
        // Without this the settle button stays disabled and the clicks in settle() would have no
        // effect to test.
        c.filterDialog().cbRozliczone->SetChecked(false);
        listed(c);
    }
    // Yes to the question, the description dialog's answer, and the closing box.
    void settle(std::function<void(TOpisRozliczenia&)> dialog, bool closingBox = true)
    {
        // The answers must be queued in this order: the question, the description dialog, then the
        // box that reports the result. A cancelled dialog is followed by no such box, and
        // closingBox is false for it.
        hook.AnswerResult(ui::mrYes);
        hook.Answer([dialog](ui::Form& f) { dialog(static_cast<TOpisRozliczenia&>(f)); });
        if (closingBox) hook.AnswerResult(ui::mrOk);
        c.form().m_RozliczBB->Click();
    }
    static void save(TOpisRozliczenia& d)
    {
        d.edOpis->SetCaption("marzec");
        d.bbWrite->Click();
    }
};

TEST_F(Settle, OneSettlementWithItsLinksAndTheListReRead)
{
    settle([](TOpisRozliczenia& d) {
        EXPECT_EQ(d.lbIle->Caption(), "3");
        // The refund is one of the three and lowers the sum: 10 + 20 - 5 = 25,00.
        EXPECT_EQ(d.lbKwota->Caption(), "25,00");
        d.dtData->SetDate(core::EncodeDate(2026, 3, 5));
        save(d);
    });
    EXPECT_EQ(hook.Shown().back().text, "Wszystkie wybrane Velmora zostały zaznaczone jako rozliczone.");
    ASSERT_EQ(settlements(), 3);
    // The new id is not known in advance, so it is found as the one row besides the existing 1 and
    // 7. The settlement must have been written as a single row for this to return one value.
    const int id = vm.scalar("select ID_ROZL from VM_ROZL where ID_ROZL not in (1, 7)").toInt();
    EXPECT_EQ(vm.scalar("select OPERATOR || '|' || CNT || '|' || KWOTA || '|' || UWAGI || '|' || "
                        "extract(day from DATA) from VM_ROZL where ID_ROZL = " + std::to_string(id))
                  .toString(),
              "VELMORA|3|25.00|marzec|5");
    // The three links must match the CNT of 3 stored in the settlement row itself.
    EXPECT_EQ(vm.count("VM_REJESTR", "ID_ROZL = " + std::to_string(id)), 3);
    EXPECT_TRUE(c.model().fees().IsEmpty());   // the unsettled-only list, re-read

    // Nothing left to settle: no settlement of no fees.
    hook.AnswerResult(ui::mrYes);
    hook.AnswerResult(ui::mrOk);
    // The button can still be clicked on the empty list, so the controller itself has to stop
    // before creating a settlement.
    c.form().m_RozliczBB->Click();
    EXPECT_EQ(hook.Shown().back().text, "Brak opłat do rozliczenia");
    EXPECT_EQ(settlements(), 3);
}

TEST_F(Settle, CancelledDialogWritesNothing)
{
    settle([](TOpisRozliczenia& d) { d.bbCancel->Click(); }, false);
    EXPECT_EQ(settlements(), 2);
    // The three fees remain unsettled and the two existing settlements are the only ones.
    EXPECT_EQ(vm.count("VM_REJESTR", "ID_ROZL IS NULL"), 3);
}

TEST_F(Settle, AnErrorAtTheSecondLinkLeavesNothing)
{
    vm.exec("CREATE EXCEPTION E_TEST 'odmowa zapisu'");
    // The refusal comes on the link of LP 2, an update of the register, so the settlement row and
    // any link already written must be undone with it.
    vm.exec("CREATE TRIGGER VM_TEST_BU FOR VM_REJESTR BEFORE UPDATE AS BEGIN IF (NEW.LP = 2) THEN EXCEPTION E_TEST; END");
    // The error does not leave the click as an exception: it ends in the closing box, checked
    // below by its text and caption.
    settle(save);
    EXPECT_EQ(hook.Shown().back().text, "Rozliczanie Velmora zakończone niepoprawnie");
    EXPECT_EQ(hook.Shown().back().caption, "Błąd");
    EXPECT_EQ(settlements(), 2);
    EXPECT_EQ(vm.count("VM_REJESTR", "ID_ROZL IS NULL"), 3);
}

// A fee settled elsewhere after the list was read is not taken over: fewer links than
// fees roll the whole settlement back.
TEST_F(Settle, AFeeSettledMeanwhileRollsBack)
{
    // Written straight to the database after the list was read, so the controller still shows LP 2
    // as unsettled and tries to settle three fees.
    vm.exec("update VM_REJESTR set ID_ROZL = 7 where LP = 2");
    settle(save);
    EXPECT_EQ(hook.Shown().back().text, "Rozliczanie Velmora zakończone niepoprawnie");
    EXPECT_EQ(settlements(), 2);
    // LP 1 and LP 3 are free again after the rollback, while LP 2 keeps settlement 7 given to it
    // elsewhere.
    EXPECT_EQ(vm.count("VM_REJESTR", "ID_ROZL IS NULL"), 2);
    EXPECT_EQ(vm.count("VM_REJESTR", "ID_ROZL = 7"), 1);
}

TEST(SettlementDialog, AmountsAsTheRegisterShowsThem)
{
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    // The amounts are given in grosze: 2500 is 25,00, and 50 must show the zero before the comma,
    // 0,50.
    for (const auto& [amount, text] : {std::pair{zl(2500), "25,00"}, std::pair{zl(50), "0,50"}}) {
        TOpisRozliczenia d;
        d.setData(1, amount, "opis");
        hook.Answer([text = std::string(text)](ui::Form& f) {
            auto& o = static_cast<TOpisRozliczenia&>(f);
            EXPECT_EQ(o.lbKwota->Caption(), text);
            EXPECT_EQ(o.edOpis->Caption(), "opis");
            // setData() is given no date, so the dialog offers the current day.
            EXPECT_EQ(core::DateOf(o.dtData->Date()), core::Date());
            o.bbCancel->Click();
        });
        EXPECT_EQ(d.ShowModal(), ui::mrCancel);
    }
}

}  // namespace
