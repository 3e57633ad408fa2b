// Posting schemes on the budget connection: the list of one-position schemes and the
// entries a scheme gives for an amount, with and without the amounts asked per type.
#include <map>
#include <string>
#include <vector>

#include "EntryDb.h"
#include "components/NumEdit.h"
#include "core/Currency.h"
#include "tlfin/forms/AutomatyTL.h"
#include "tlfin/forms/TFKwotyWeTL.h"
#include "tlfin/TLMng.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UserInput.h"

using core::Currency;
using tlfin::AutomatyTL;

// Adds nothing to EntryDb but a suite name of its own. Both databases are built once per suite, so
// a row one test changes is still changed for the tests after it.
class Automaty : public EntryDb {};

TEST_F(Automaty, ListsSchemesByTheirNumberOfPositions) {
    tlfin::TLMng m;
    mng::ConnectionMan* c = m.getConnection();
    // The schemes are read from the budget ledger's database, so the manager must hand out a
    // connection other than the main one. The check is fatal because lists read from the wrong
    // database would say nothing.
    ASSERT_NE(c, mainMan());
    using Map = std::map<std::string, std::string>;
    // The two numbers are the lowest and highest count of positions, both inclusive, and -1 leaves
    // that end open. Scheme 1 has one position, 2 has two and 10 has three, so (2, -1) gives 10
    // and 2, while (-1, 2) gives 1 and 2.
    EXPECT_EQ(AutomatyTL::listSchemes(c, 1, 1), (Map{{"1", "Opłata stała"}}));
    // Without positions never listed; keys in text order.
    const Map all = AutomatyTL::listSchemes(c, -1, -1);
    EXPECT_EQ(all, (Map{{"1", "Opłata stała"}, {"10", "Wpłata z podatkiem"}, {"2", "VAT"}}));
    // Keys compare as text: "1", then "10", then "2", so the first two join to "110". Numeric
    // order would give "12".
    EXPECT_EQ(all.begin()->first + std::next(all.begin())->first, "110");
    EXPECT_EQ(AutomatyTL::listSchemes(c, 2, -1), (Map{{"10", "Wpłata z podatkiem"}, {"2", "VAT"}}));
    EXPECT_EQ(AutomatyTL::listSchemes(c, -1, 2), (Map{{"1", "Opłata stała"}, {"2", "VAT"}}));
}

// Scheme 1 brings its own amount, 100.00, so the 999.00 passed in leaves no trace in the entry.
TEST_F(Automaty, FixedAmountTimesTheMultiplierWithAccountsAndClassification) {
    tlfin::TLMng m;
    struct Case {
        const char* multiplier;
        Currency expected;
    };
    // 100.00 times 0.5 is 50.00 and times 0.3333 is 33.33. A multiplier of 0 or NULL counts as 1
    // and leaves 100.00.
    for (const Case& k : {Case{"0.5", grosze(5000)}, Case{"0", grosze(10000)}, Case{"NULL", grosze(10000)},
                          Case{"0.3333", grosze(3333)}}) {
        SCOPED_TRACE(k.multiplier);
        // The multiplier is pasted in unquoted, which lets the same statement set a number or
        // NULL.
        budget_->exec(std::string("update B_ADEKR set MNOZNIK = ") + k.multiplier + " where ID_SCHEM = 1");
        tlfin::TLDokument doc;
        AutomatyTL::buildDocument(doc, m.getConnection(), "1", grosze(99900), false);
        ASSERT_EQ(doc.dekrety.size(), 1u);
        const tlfin::TLDekret& e = doc.dekrety[0];
        EXPECT_EQ(e.kwota, k.expected);
        EXPECT_EQ(e.kwotaVat, Currency());
        // The text is the amount type's name, two blanks and the position's description. Nothing
        // was asked here, so the name is empty and the blanks lead.
        EXPECT_EQ(e.tresc, "  opłata");
        EXPECT_EQ(e.kontoWn, "130-1");  // segment 2 absent: segment 3 not looked at
        EXPECT_EQ(e.kontoMa, "201-1-5/123");
        EXPECT_EQ(e.czesc, 2);
        EXPECT_EQ(e.dzial, 750);
        EXPECT_EQ(e.rozdzial, 75023);
        EXPECT_EQ(e.paragraf, 690);
        EXPECT_EQ(e.pozycja, 1);
        EXPECT_EQ(e.dokZrodlo + e.dokDw + e.dokBp + e.dokWzp, "WBWBZ");
        EXPECT_EQ(e.zadanie, 17);
        EXPECT_EQ(e.podzadanie, 4);
        EXPECT_EQ(e.dataOper, core::Date());
    }
    // The next tests share this database, so the multiplier is left at 0.5 and not at the last
    // case's 0.3333.
    budget_->exec("update B_ADEKR set MNOZNIK = 0.5 where ID_SCHEM = 1");
}

TEST_F(Automaty, TypedAmountTimesTheMultiplierInWholeGrosze) {
    tlfin::TLMng m;
    // 0.23 and 0.77 of the amount: 230.00 and 770.00 of 1000.00; 23.0023 is 23.00, 0.115 is
    // 0.12 and 0.385 is 0.39 (halves away from zero).
    struct Case {
        Currency amount, vat, net;
    };
    // Each entry is rounded by itself, so the entries need not add up to the amount: 0.50 gives
    // 0.12 and 0.39, together 0.51. With 100.01 the parts 23.00 and 77.01 do add up.
    for (const Case& k : {Case{grosze(100000), grosze(23000), grosze(77000)},
                          Case{grosze(10001), grosze(2300), grosze(7701)}, Case{grosze(50), grosze(12), grosze(39)},
                          Case{-grosze(50), -grosze(12), -grosze(39)}}) {
        SCOPED_TRACE(k.amount.toString());
        tlfin::TLDokument doc;
        AutomatyTL::buildDocument(doc, m.getConnection(), "2", k.amount, false);
        ASSERT_EQ(doc.dekrety.size(), 2u);
        const tlfin::TLDekret& e = doc.dekrety[0];
        EXPECT_EQ(e.kwota, k.vat);
        EXPECT_EQ(e.kwotaVat, Currency());
        EXPECT_EQ(e.tresc, "  VAT należny");
        EXPECT_EQ(e.kontoWn, "005");  // segment 9 null: no contractor
        EXPECT_EQ(e.kontoMa, "225-3");
        // DOKWZP blank: no classification taken over.
        EXPECT_EQ(e.dzial, 0);
        EXPECT_EQ(e.dokZrodlo, "");
        EXPECT_EQ(doc.dekrety[1].kwota, k.net);
        EXPECT_EQ(doc.dekrety[1].tresc, "  netto");
        EXPECT_EQ(doc.dekrety[1].kontoWn + "|" + doc.dekrety[1].kontoMa, "100|200");
    }
    tlfin::TLDokument none;
    // A zero amount gives no entries at all, and neither does a scheme number that does not exist,
    // as the call with "99" shows.
    AutomatyTL::buildDocument(none, m.getConnection(), "2", Currency(), false);
    EXPECT_TRUE(none.dekrety.empty());
    AutomatyTL::buildDocument(none, m.getConnection(), "99", grosze(100), false);
    EXPECT_TRUE(none.dekrety.empty());
}

TEST_F(Automaty, EachAmountTypeIsAskedForOnce) {
    tlfin::TLMng m;
    std::vector<std::string> captions;
    auto answer = [&](const char* text) {
        // The handler runs later, when buildDocument shows the dialog, so the text is captured by
        // value: the parameter is gone by then. Handlers are used up in the order they were
        // queued.
        hook.Answer([&, text](ui::Form& f) {
            auto& d = dynamic_cast<tlfin::TFKwotyWeTL&>(f);
            captions.push_back(d.Caption());
            EXPECT_FALSE(d.neVAT->Visible());
            EXPECT_FALSE(d.lbVAT->Visible());
            EXPECT_EQ(d.neKwota->GetCurValue(), Currency());
            d.neKwota->SetNEText(text);
            // Enter moves on instead of closing the dialog through its default button.
            d.neKwota->SetFocus();
            ui::SendKey(*d.neKwota, ui::VK_RETURN);
            EXPECT_EQ(d.ModalResult(), ui::mrNone);
            EXPECT_EQ(d.ActiveControl(), d.bbOk);
            d.bbOk->Click();
        });
    };
    answer("200,01");
    answer("46");
    tlfin::TLDokument doc;
    // Three positions use two amount types, so two dialogs are enough: the third entry takes the
    // first answer again, 200.01 times 0.5. The 7.77 passed in is not used when amounts are asked.
    AutomatyTL::buildDocument(doc, m.getConnection(), "10", grosze(777), true);
    EXPECT_EQ(captions, (std::vector<std::string>{"Kwota brutto", "Kwota podatku"}));
    ASSERT_EQ(doc.dekrety.size(), 3u);
    EXPECT_EQ(doc.dekrety[0].kwota, grosze(20001));
    EXPECT_EQ(doc.dekrety[0].tresc, "Kwota brutto  brutto");
    EXPECT_EQ(doc.dekrety[1].kwota, grosze(4600));
    EXPECT_EQ(doc.dekrety[1].tresc, "Kwota podatku  podatek");
    EXPECT_EQ(doc.dekrety[2].kwota, grosze(10001));  // 100.005 halves up
    EXPECT_EQ(doc.dekrety[2].tresc, "Kwota brutto  połowa");
    EXPECT_EQ(doc.dekrety[2].kontoMa, "222");

    // Not asked: the amount given, times each multiplier.
    AutomatyTL::buildDocument(doc, m.getConnection(), "10", grosze(8000), false);
    // The same document is filled a second time and still holds three entries, so building
    // replaces the earlier ones.
    ASSERT_EQ(doc.dekrety.size(), 3u);
    // The multipliers are 1, 1 and 0.5: 80.00 + 80.00 + 40.00 = 200.00.
    EXPECT_EQ(doc.dekrety[0].kwota + doc.dekrety[1].kwota + doc.dekrety[2].kwota, grosze(20000));
    EXPECT_EQ(doc.dekrety[2].tresc, "  połowa");
    // Still the two dialogs of the first call; the second call opened none.
    EXPECT_EQ(hook.Shown().size(), 2u);
}
