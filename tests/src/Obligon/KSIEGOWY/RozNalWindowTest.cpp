// The method-1 and method-2 windows on a real database, opened through the selector: no
// dues, the overpayment warning only after "&Rozksięguj" and its row on the chosen
// liability, edits that disable "&Księguj" until the next split, the preselected
// instalment, method 2's split, colours and checks, and the chain to the wizard and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "RealInput.h"

#include <QTableView>
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/T_RozNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/T_RozNal2FRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TKonto.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"

namespace {

// Caption of the method-1 window, expected twice in the chain test: before the wizard and after
// it.
const char* const kRozNalTytul = "Rozksięgowanie kwoty wpłaty na raty należności";

// Collects a column in list order and then returns to the first row. Tests depend on that: a later
// zaznacz or space key acts on the current due, which is the first one after this call.
std::vector<std::string> rozNalKolumna(data::DataSet& ds, const char* pole) {
    std::vector<std::string> w;
    for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsString());
    ds.First();
    return w;
}

// Same walk as rozNalKolumna, but with amounts, so comparisons are exact and do not depend on
// number formatting. It also ends on the first row.
std::vector<core::Currency> rozNalKwoty(data::DataSet& ds, const char* pole) {
    std::vector<core::Currency> w;
    for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsCurrency());
    ds.First();
    return w;
}

void zrzut(ui::Form& f, const char* nazwa) {
    if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) f.RenderToPng(std::string(d) + "/" + nazwa + ".png");
}

// Dues in the future of the payment (2024-03-20) earn no interest, so the amounts are
// the principal alone.
class OknoRozNal : public KsiegowyDb {
protected:
    // Registers both windows with the selector: letter 'R' then opens method 1 and 'K' method 2.
    // Instalment 0 means none is preselected, so the list opens with its dues ticked; the tests on
    // preselection set their own number.
    OknoRozNal() {
        ksiegowy::instalujRozNal();
        ksiegowy::instalujRozNal2();
        ksg.SetRata(0);
    }
    // Blocks until the window closes, so answers have to be queued first. The tests expect 1 after
    // a write, mrCancel after cancelling and 0 when there was nothing to open.
    int otworz(char litera) { return ksiegowy::RozKsgW(konto, odsetki).rozksieguj(ksg, litera); }
    // Answers the next window with the method-1 window's body.
    void odpowiedz(std::function<void(ksiegowy::T_RozNalFRM&)> fn) {
        // fn is copied into the queued answer and runs later, while the window is open. Bodies
        // that capture test variables by reference are fine because otworz is called in the same
        // scope. If another form opens, the reference cast throws std::bad_cast.
        hook.Answer([fn](ui::Form& f) { fn(dynamic_cast<ksiegowy::T_RozNalFRM&>(f)); });
    }
    void odpowiedz2(std::function<void(ksiegowy::T_RozNal2FRM&)> fn) {
        hook.Answer([fn](ui::Form& f) { fn(dynamic_cast<ksiegowy::T_RozNal2FRM&>(f)); });
    }
    // A click on the tick of the current due (the grid's first column), with the mouse; the
    // window's handler rebuilds the grid during that click.
    static void zaznacz(ksiegowy::T_ListaNalFRA& l) {
        // The cast is unchecked and relies on DBGrid being built on a QTableView; a different
        // widget behind the grid would need a change here.
        auto* v = static_cast<QTableView*>(ui::detail::widgetOf(l.m_WplGR));
        // RecNo counts from 1 and model rows from 0, hence the - 1. Column 0 is the tick.
        const QRect r = v->visualRect(v->model()->index(l.m_WplCD.RecNo() - 1, 0));
        // An ASSERT leaves only this helper: the calling test goes on, marked as failed, without
        // the click having happened.
        ASSERT_TRUE(r.isValid());
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table itself.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        real::settle();
    }
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
};

TEST_F(OknoRozNal, NoOpenDuesOpensNoWindowAndGivesZero) {
    ksg.SetKwota(zl("100.00"));
    // Both methods are tried, since each letter leads to its own window and either could open on
    // an empty list.
    EXPECT_EQ(otworz('R'), 0);
    EXPECT_EQ(otworz('K'), 0);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(OknoRozNal, OverpaymentWarnedOnlyAfterRozksiegujAndBookedOnTheChosenLiability) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    przypis(2, "50.00", "2024-05-15", 2, 20);
    ksiegowy::kosztyUpomnien() = [] { return zl("10.00"); };
    ksg.SetKwota(zl("200.00"));
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        // The split at opening: no warning, 40.00 left over.
        EXPECT_EQ(hook.Shown().size(), 1u);
        // Dues of 150.00 and costs of 10.00 make 160.00, which leaves 40.00 of the 200.00 paid.
        EXPECT_EQ(w.m_RazemED->GetCurValue(), zl("160.00"));
        EXPECT_EQ(w.m_NaNalNE->GetCurValue(), zl("150.00"));
        EXPECT_EQ(w.m_NaKosNE->GetCurValue(), zl("10.00"));
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("40.00"));
        EXPECT_EQ(w.m_RazemWplNE->GetCurValue(), zl("160.00"));
        EXPECT_TRUE(w.bbWrite->Enabled());
        EXPECT_TRUE(w.m_KKCB->Enabled());
        zrzut(w, "T_RozNalFRM");
        // Queued inside the body because the warning opens during the click on the next line,
        // while the method-1 window is still up.
        hook.AnswerResult(ui::mrOk);
        w.m_RozKsgBB->Click();
        ASSERT_EQ(hook.Shown().size(), 2u);
        EXPECT_EQ(hook.Shown()[1].caption, "OSTRZEŻENIE");
        EXPECT_EQ(hook.Shown()[1].text, "Kwota wpłaty przekracza kwotę należności!\nNadpłata zostanie zaksięgowana jako "
                                        "zaliczka na podane poniżej zobowiązanie.");
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("40.00"));
        // Items count from 0, so this is the third one. The ASSERT ties it to liability 21, on
        // which the expected overpayment row depends.
        w.m_KKCB->SelectItem(2);
        ASSERT_EQ(w.m_KKCB->KeyValueInt(), 21);
        // The answers are used in queue order, so they must stand in the order in which the write
        // opens its windows.
        hook.AnswerResult(ui::mrOk);  // the payment number
        hook.AnswerResult(ui::mrNo);  // no decision document
        w.bbWrite->Click();
    });
    EXPECT_EQ(otworz('R'), 1);
    // TYP, liability, amount, instalment, charge settled.
    const char* const wiersze[] = {
        "TYP = 'W' and ID_ZOBOW = 14 and KWOTA = 100 and RATA = 1 and KONTRKSG = 1",
        "TYP = 'W' and ID_ZOBOW = 20 and KWOTA = 50 and RATA = 2 and KONTRKSG = 2",
        "TYP = 'W' and ID_ZOBOW = 21 and ID_KONTA_K = 43 and KWOTA = 40 and RATA = 1 and KONTRKSG = 0",
        "TYP = 'K' and ID_ZOBOW = 20 and KWOTA = 10",
    };
    // ID_KSG from 1000 up marks rows written by the test, as the dues have small ids. Each
    // description must match exactly one row, and the count of 4 below rules out extra ones. The
    // amounts 100 + 50 + 40 + 10 make up the 200.00 paid.
    for (const char* w : wiersze) EXPECT_EQ(count("OB_KSIEG", std::string("ID_KSG >= 1000 and NUMER_WPL = 7 and ") + w), 1) << w;
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 4);
    // In order: the method-1 window, the overpayment warning, the payment number and the question
    // about a decision document.
    ASSERT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(hook.Shown()[2].caption, "Księgowanie listy należności");
    // The receipts: on time (paid before the earliest due date), instalments 1 to 2.
    EXPECT_TRUE(zapis->naCzas);
    EXPECT_EQ(zapis->rataOd, 1);
    EXPECT_EQ(zapis->rataDo, 2);
}

// Two dues of one due date and instalment (one with VAT, so not merged): the payment goes to
// the first in full and the second is left, with nothing over; "Księguj" writes it so.
TEST_F(OknoRozNal, DuesOfOneDateAndInstalmentAreEachSplitOnce) {
    // The last two arguments are what sets this due apart from the next one; without them the two
    // could be merged into one row of the list.
    przypis(1, "150.00", "2024-04-15", 1, 14, "N", "'D'");
    przypis(2, "14.50", "2024-04-15", 1, 20);
    ksg.SetKwota(zl("50.00"));
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        data::ClientDataSet& t = w.m_ListaNalFRA->m_WplCD;
        EXPECT_EQ(rozNalKwoty(t, "KWOTA"), (std::vector<core::Currency>{zl("150.00"), zl("14.50")}));
        // The 50.00 is used up by the first due, so the second receives 0 and loses its tick. If
        // rows were looked up by date and instalment alone, the two could be confused.
        EXPECT_EQ(rozNalKwoty(t, "NALR"), (std::vector<core::Currency>{zl("50.00"), zl("0")}));
        EXPECT_EQ(rozNalKolumna(t, "WYBOR"), (std::vector<std::string>{"T", "N"}));
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("0"));
        real::show(w);
        hook.AnswerResult(ui::mrOk);  // the payment number
        hook.AnswerResult(ui::mrNo);  // no decision document
        real::click(*w.bbWrite);
    });
    EXPECT_EQ(otworz('R'), 1);
    // The due left without money must not produce a posting of its own.
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 1);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'W' and ID_ZOBOW = 14 and KWOTA = 50 and KONTRKSG = 1"), 1);
}

// A due of 20.12.2024 paid on 10.01.2025: interest from 21.12, 11 days of 2024 and 10 of 2025,
// at 15 % a year: each year's days over its length (366, 365), or over the table's fixed 365.
// The payment of principal and interest settles both; "Księguj" writes them.
TEST_F(OknoRozNal, InterestAcrossNewYearCountsEachYearsDays) {
    // The fraction is kept as two whole numbers. For "N", 11/366 + 10/365 is (11 x 365 + 10 x 366)
    // / (366 x 365) = 7675 / 133590; for "T" it is 21 / 365.
    struct Case {
        const char* rokSt;
        long long licznik, mianownik;  // the year fraction
    };
    for (const Case& c : {Case{"N", 11 * 365 + 10 * 366, 366 * 365}, Case{"T", 21, 365}}) {
        SCOPED_TRACE(c.rokSt);
        // Clears the dues as well, because each pass adds due 1 again.
        exec("delete from OB_KSIEG");
        exec(std::string("update VK_SLW_ODSETEK set ROK_ST = '") + c.rokSt + "'");
        przypis(1, "1000.00", "2024-12-20", 1, 14);
        // 100000 grosze x 15 % x the fraction, halves up.
        const long long num = 100000LL * 15 * c.licznik, den = 100 * c.mianownik;
        // Adding half the divisor before whole-number division rounds halves up. "N" gives 861.78,
        // so 862 grosze, and "T" gives 863.01, so 863: the one grosz between them is what tells
        // the two ways of counting apart.
        const long long ods = (2 * num + den) / (2 * den);
        // fromRaw takes ten-thousandths, so grosze are multiplied by 100: 862 becomes 86200, which
        // is 8.62.
        const core::Currency odsetki = core::Currency::fromRaw(ods * 100);
        ksg.SetDataKsg(core::EncodeDate(2024, 12, 31));
        ksg.SetDataWyk(core::EncodeDate(2025, 1, 10));
        // Exactly principal plus interest. A wrong interest amount would show as an overpayment or
        // as a due not fully paid.
        ksg.SetKwota(zl("1000.00") + odsetki);
        odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
            data::ClientDataSet& t = w.m_ListaNalFRA->m_WplCD;
            EXPECT_EQ(rozNalKwoty(t, "ODSETKI"), std::vector<core::Currency>{odsetki});
            EXPECT_EQ(rozNalKwoty(t, "NALR"), std::vector<core::Currency>{zl("1000.00")});
            EXPECT_EQ(rozNalKwoty(t, "ODSR"), std::vector<core::Currency>{odsetki});
            real::show(w);
            hook.AnswerResult(ui::mrOk);  // the payment number
            hook.AnswerResult(ui::mrNo);  // no decision document
            real::click(*w.bbWrite);
        });
        EXPECT_EQ(otworz('R'), 1);
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'W' and KWOTA = 1000 and KONTRKSG = 1"), 1);
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'D' and cast(KWOTA * 100 as integer) = " +
                                        std::to_string(ods)),
                  1)
            << ods;
    }
}

// The receipts of a write: on time when paid by the earliest due date chosen, and the
// range of instalments paid. A day late the first due has earned 100.00 x 15 % / 365 = 0.04.
TEST_F(OknoRozNal, ReceiptsOnTimeFlagAndInstalmentRange) {
    przypis(1, "100.00", "2024-04-15", 2, 14);
    przypis(2, "50.00", "2024-05-15", 5, 20);
    struct Przypadek {
        int dzien;  // of April 2024, the payment's execution date
        bool naCzas;
    };
    // The 15th is the earliest due date itself and still counts as on time; the 16th is the first
    // late day.
    for (const Przypadek p : {Przypadek{15, true}, Przypadek{16, false}}) {
        SCOPED_TRACE(p.dzien);
        // Removes only what the previous pass wrote. The two dues, with ids 1 and 2, stay for the
        // next pass.
        exec("delete from OB_KSIEG where ID_KSG >= 1000");
        ksg.SetDataWyk(core::EncodeDate(2024, 4, p.dzien));
        ksg.SetKwota(zl("200.00"));
        // Set to the opposite of the expected value, so a write that leaves the flag alone fails
        // the test.
        zapis->naCzas = !p.naCzas;
        odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
            // Read before writing, as it decides the queue: the second answer is added only when
            // there is interest, which is the case for the 16th.
            const bool odsetki = !w.m_NaOdsNE->GetCurValue().isZero();
            EXPECT_EQ(w.m_NaOdsNE->GetCurValue(), p.naCzas ? zl("0") : zl("0.04"));
            hook.AnswerResult(ui::mrOk);
            if (odsetki) hook.AnswerResult(ui::mrNo);
            w.bbWrite->Click();
        });
        EXPECT_EQ(otworz('R'), 1);
        EXPECT_EQ(zapis->naCzas, p.naCzas);
        // The range comes from the dues' instalment numbers, 2 and 5, and not from their positions
        // in the list.
        EXPECT_EQ(zapis->rataOd, 2);
        EXPECT_EQ(zapis->rataDo, 5);
    }
}

TEST_F(OknoRozNal, EditsDisableKsiegujUntilTheNextSplit) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    przypis(2, "50.00", "2024-05-15", 2, 20);
    ksg.SetKwota(zl("20.00"));
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        ksiegowy::T_ListaNalFRA& l = *w.m_ListaNalFRA;
        // The edits run one after another on the same window and their values add up: costs of
        // 1.00 and an amount of 30.00 stay set, so after the loop the first due holds 29.00 and
        // the second nothing.
        const std::pair<const char*, std::function<void()>> edycje[] = {
            {"costs", [&] { w.m_KosztyED->SetCurValue(zl("1.00")); }},
            {"amount", [&] { w.m_RozNalNE->SetCurValue(zl("30.00")); }},
            {"a due's tick", [&] {  // off and on again: the split left only the first due chosen
                 // Two clicks bring the tick back to where it was, yet the button must stay
                 // disabled: it reacts to the edit and does not compare the result with the last
                 // split.
                 zaznacz(l);
                 zaznacz(l);
             }},
            {"the all box", [&] {
                 l.m_ChBox->SetChecked(false);
                 l.m_ChBox->SetChecked(true);
             }},
            {"the rate table", [&] { l.m_OdsPercCB->OnCloseUp(l.m_OdsPercCB); }},
        };
        for (const auto& [nazwa, edycja] : edycje) {
            SCOPED_TRACE(nazwa);
            // Each edit has to start from an enabled button, otherwise the disabled state checked
            // below would prove nothing. The split at the end of the pass restores it.
            ASSERT_TRUE(w.bbWrite->Enabled());
            edycja();
            EXPECT_FALSE(w.bbWrite->Enabled());
            w.m_RozKsgBB->Click();
            EXPECT_TRUE(w.bbWrite->Enabled());
        }
        // A new date refills the list with its defaults; "&Księguj" stays as it was.
        EXPECT_EQ(rozNalKwoty(l.m_WplCD, "KWWPL"), (std::vector<core::Currency>{zl("29.00"), zl("0")}));
        // Unticks the first due and disables the button, so the refill that follows has both a
        // changed tick and a disabled button to deal with.
        zaznacz(l);
        w.m_DataWykWplED->SetDate(core::EncodeDate(2024, 3, 25));
        w.m_DataWykWplED->OnChange(w.m_DataWykWplED);
        // The refill ticks both dues again, the one just unticked and the one the split had left
        // without money, and clears the amounts assigned so far.
        EXPECT_EQ(rozNalKolumna(l.m_WplCD, "WYBOR"), (std::vector<std::string>{"T", "T"}));
        EXPECT_EQ(rozNalKwoty(l.m_WplCD, "KWWPL"), (std::vector<core::Currency>{zl("0"), zl("0")}));
        // The refilled list has not been split yet, so a new date must not enable writing.
        EXPECT_FALSE(w.bbWrite->Enabled());
        w.bbCancel->Click();
    });
    EXPECT_EQ(otworz('R'), ui::mrCancel);
    EXPECT_EQ(count("OB_KSIEG"), 2);
}

// Method 1 refuses as method 2 does: interest raised past the split would post 108.00 for a
// payment of 100.00; raised costs past the payment likewise.
TEST_F(OknoRozNal, Method1RefusesInterestOrCostsRaisedPastThePayment) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    ksg.SetKwota(zl("100.00"));
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        ASSERT_TRUE(w.bbWrite->Enabled());
        w.m_NaOdsNE->SetCurValue(zl("8.00"));
        // The 100.00 already assigned to principal is not reduced by the edit: 100.00 - 100.00 -
        // 8.00 = -8.00.
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("-8.00"));
        hook.AnswerResult(ui::mrOk);
        w.bbWrite->Click();
        ASSERT_EQ(hook.Shown().size(), 2u);
        EXPECT_EQ(hook.Shown()[1].caption, "BŁĄD DANYCH");
        EXPECT_EQ(hook.Shown()[1].text, "Po edycji danych wymagana jest funkcja: 'Rozksięguj' ");
        w.m_NaOdsNE->SetCurValue(zl("0"));
        // Costs alone now exceed the payment, and this gets a message of its own instead of the
        // one asking for a new split.
        w.m_NaKosNE->SetCurValue(zl("101.00"));
        hook.AnswerResult(ui::mrOk);
        w.bbWrite->Click();
        ASSERT_EQ(hook.Shown().size(), 3u);
        EXPECT_EQ(hook.Shown()[2].text, "Suma odsetek i kosztów przewyższa kwotę wpłaty");
        // Still 0 after two refused writes, so the window is open and the operator can correct the
        // amounts.
        EXPECT_EQ(w.ModalResult(), 0);
        w.bbCancel->Click();
    });
    EXPECT_EQ(otworz('R'), ui::mrCancel);
    EXPECT_EQ(count("OB_KSIEG"), 1);
    // A refused write must not use up a payment number: 7 is still the next one for 2024.
    EXPECT_EQ(nastepny("OBNRWP", 2024), 7);
}

TEST_F(OknoRozNal, AmountZeroOpensOnTheAmountWithOneLiabilityShown) {
    // Leaves liability 14 as the only one an overpayment could go to. With nothing to choose from,
    // the box is expected disabled, in the info colour and already showing 14.
    exec("delete from OB_KONTA_W where ID_ZOBOW <> 14");
    przypis(1, "100.00", "2024-04-15", 1, 14);
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        // No amount was set for this payment, so there is nothing to split; the focus goes to the
        // field that has to be filled first.
        EXPECT_FALSE(w.bbWrite->Enabled());
        EXPECT_TRUE(w.m_RozNalNE->Focused());
        EXPECT_FALSE(w.m_KKCB->Enabled());
        EXPECT_EQ(w.m_KKCB->GetColor(), ui::clInfoBk);
        EXPECT_EQ(w.m_KKCB->KeyValueInt(), 14);
        w.bbCancel->Click();
    });
    EXPECT_EQ(otworz('R'), ui::mrCancel);
}

TEST_F(OknoRozNal, InstalmentPreselectedAndSpaceInTheNoteTogglesTheDue) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    przypis(2, "50.00", "2024-05-15", 2, 20);
    // With an instalment given, only its due is ticked, and the 30.00 goes there although the
    // first due is earlier.
    ksg.SetRata(2);
    ksg.SetKwota(zl("30.00"));
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        data::ClientDataSet& t = w.m_ListaNalFRA->m_WplCD;
        EXPECT_EQ(rozNalKolumna(t, "WYBOR"), (std::vector<std::string>{"N", "T"}));
        EXPECT_EQ(rozNalKwoty(t, "KWWPL"), (std::vector<core::Currency>{zl("0"), zl("30.00")}));
        real::show(w);
        w.m_NotesTE->SetFocus();
        // Emptied so that the text checked below can only be the space that was typed.
        w.m_NotesTE->SetText("");
        real::key(*w.m_NotesTE, Qt::Key_Space);
        EXPECT_EQ(w.m_NotesTE->Text(), " ");  // passed on to the note as well
        // The key toggles the current due. rozNalKwoty left the cursor on the first row, so that
        // is the one going from "N" to "T".
        EXPECT_EQ(rozNalKolumna(t, "WYBOR"), (std::vector<std::string>{"T", "T"}));
        EXPECT_EQ(w.ctrl().getSumaKwota(), zl("150.00"));  // the sums follow
        w.bbCancel->Click();
    });
    EXPECT_EQ(otworz('R'), ui::mrCancel);
}

TEST_F(OknoRozNal, SplataListyChainsToTheWizardAndBack) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    // The fixture installs only the two method windows; the wizard has to be added before a button
    // can lead to it.
    ksiegowy::instalujWizard();
    ksg.SetKwota(zl("100.00"));
    // Three answers in the order the windows appear: method 1 passes to the wizard, the wizard
    // passes back, and the second method-1 window is cancelled. That cancel is the result the
    // outer call returns.
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) { w.m_RozKsgW->Click(); });
    hook.Answer([&](ui::Form& f) { dynamic_cast<ksiegowy::T_WizardWplForm&>(f).m_RozKsgW->Click(); });
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) { w.bbCancel->Click(); });
    EXPECT_EQ(otworz('R'), ui::mrCancel);
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[0].caption, kRozNalTytul);
    EXPECT_EQ(hook.Shown()[1].caption, "Księgowanie listy należności");
    EXPECT_EQ(hook.Shown()[2].caption, kRozNalTytul);
    EXPECT_EQ(count("OB_KSIEG"), 1);
}

// Payment 100.00 with costs 5.00; the interest typed before "&Rozksięguj".
TEST_F(OknoRozNal, Method2SplitsTheRestOverPrincipalWithTheOverpaymentsColour) {
    // Amounts of the two dues, the interest typed, what each due should receive, the overpayment
    // and its font colour. Amounts are kept as text and go through zl().
    struct Przypadek {
        const char* a;
        const char* b;
        const char* odsetki;
        const char* naA;
        const char* naB;
        const char* nadplata;
        ui::Color kolor;
    };
    // With costs of 5.00 and interest of 3.00, 92.00 is left for principal: 50.00 + 42.00 with
    // nothing over, or 30.00 + 40.00 with 22.00 over, shown in green. Interest of 100.00 makes
    // 105.00 with costs, so the dues get nothing and -5.00 is shown in red.
    const Przypadek przypadki[] = {
        {"50.00", "60.00", "3.00", "50.00", "42.00", "0", ui::clBlack},
        {"30.00", "40.00", "3.00", "30.00", "40.00", "22.00", ui::RGB(0, 128, 0)},
        {"30.00", "40.00", "100.00", "0", "0", "-5.00", ui::clRed},
    };
    ksiegowy::kosztyUpomnien() = [] { return zl("5.00"); };
    ksg.SetKwota(zl("100.00"));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.a) + " + " + p.b + ", " + p.odsetki);
        exec("delete from OB_KSIEG");
        przypis(1, p.a, "2024-04-15", 1, 14);
        przypis(2, p.b, "2024-05-15", 2, 20);
        // The record of shown windows grows through the whole test, so this marks where the
        // present pass begins.
        const std::size_t przed = hook.Shown().size();
        odpowiedz2([&](ksiegowy::T_RozNal2FRM& w) {
            EXPECT_TRUE(w.bbWrite->Enabled());
            EXPECT_EQ(w.m_KosztyED->GetCurValue(), zl("5.00"));
            w.m_OdsetkiED->SetCurValue(zl(p.odsetki));
            // 95.00 is the payment less costs. Above it the split itself gives a warning, which
            // needs an answer queued before the click.
            const bool zaDuzo = zl(p.odsetki) > zl("95.00");
            if (zaDuzo) hook.AnswerResult(ui::mrOk);
            w.m_RozKsgBB->Click();
            data::ClientDataSet& t = w.m_ListaNalFRA->m_WplCD;
            EXPECT_EQ(rozNalKwoty(t, "NA_NAL"), (std::vector<core::Currency>{zl(p.naA), zl(p.naB)}));
            EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl(p.nadplata));
            EXPECT_EQ(w.m_NaNadplNE->GetFont().Color, p.kolor);
            // The parts add up to the payment in each case, also with a negative overpayment: 0 +
            // 100.00 + 5.00 - 5.00 = 100.00.
            EXPECT_EQ(w.m_RazemNE->GetCurValue(), zl("100.00"));
            EXPECT_EQ(w.m_OdsetkiNE->GetCurValue(), zl(p.odsetki));
            EXPECT_EQ(w.m_KosztyNE->GetCurValue(), zl("5.00"));
            if (zaDuzo) {
                zrzut(w, "T_RozNal2FRM_ujemna");
                // Writing is refused with a second message, and the window stays open until the
                // cancel below.
                hook.AnswerResult(ui::mrOk);
                w.bbWrite->Click();
                EXPECT_EQ(w.ModalResult(), 0);
            } else if (!zl(p.nadplata).isZero()) {
                zrzut(w, "T_RozNal2FRM");
            }
            w.bbCancel->Click();
        });
        EXPECT_EQ(otworz('K'), ui::mrCancel);
        std::vector<std::string> bledy;
        // Index przed is the method-2 window itself, so the messages of this pass start one
        // further on.
        for (std::size_t i = przed + 1; i < hook.Shown().size(); ++i) {
            EXPECT_EQ(hook.Shown()[i].caption, "BŁĄD DANYCH");
            bledy.push_back(hook.Shown()[i].text);
        }
        if (zl(p.odsetki) > zl("95.00"))
            EXPECT_EQ(bledy, (std::vector<std::string>{"Suma odsetek i kosztów przewyższa kwotę wpłaty!\rPrzed "
                                                       "rozksięgowaniem nalezy skorygować kwoty wpłaty, odsetek i kosztów.",
                                                       "Suma odsetek i kosztów przewyższa kwotę wpłaty"}));
        else
            EXPECT_TRUE(bledy.empty());
    }
    // The two dues added in the last pass, since every pass begins by emptying the table and ends
    // by cancelling.
    EXPECT_EQ(count("OB_KSIEG"), 2);
}

TEST_F(OknoRozNal, Method2EditsNeedRozksiegujAndTheOverpaymentGoesToTheChosenLiability) {
    przypis(1, "30.00", "2024-04-15", 1, 14);
    przypis(2, "40.00", "2024-05-15", 2, 20);
    ksiegowy::kosztyUpomnien() = [] { return zl("5.00"); };
    ksg.SetKwota(zl("100.00"));
    odpowiedz2([&](ksiegowy::T_RozNal2FRM& w) {
        ksiegowy::T_ListaNalFRA& l = *w.m_ListaNalFRA;
        // No row has been stepped to yet, so the click falls on the due the list opened with.
        // Ticking it again does not bring the button back; only a new split does.
        zaznacz(l);  // a due unticked, then ticked again
        EXPECT_FALSE(w.bbWrite->Enabled());
        zaznacz(l);
        EXPECT_FALSE(w.bbWrite->Enabled());
        w.m_OdsetkiED->SetCurValue(zl("3.00"));
        w.m_RozKsgBB->Click();
        EXPECT_TRUE(w.bbWrite->Enabled());
        // 100.00 less costs of 5.00, interest of 3.00 and principal of 70.00.
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("22.00"));
        // More interest after the split: the overpayment would be -5.00.
        w.m_OdsetkiED->SetCurValue(zl("30.00"));
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("-5.00"));
        hook.AnswerResult(ui::mrOk);
        w.bbWrite->Click();
        ASSERT_EQ(hook.Shown().size(), 2u);
        EXPECT_EQ(hook.Shown()[1].text, "Po edycji danych wymagana jest funkcja: 'Rozksięguj' ");
        EXPECT_EQ(hook.Shown()[1].caption, "BŁĄD DANYCH");
        // Less interest instead: the overpayment grows and is accepted.
        w.m_OdsetkiED->SetCurValue(zl("2.00"));
        // 100.00 - 5.00 - 2.00 - 70.00 = 23.00. The sum is not negative, so the write goes through
        // without another split.
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("23.00"));
        w.m_KKCB->SelectItem(2);
        ASSERT_EQ(w.m_KKCB->KeyValueInt(), 21);
        hook.AnswerResult(ui::mrOk);  // the payment number
        hook.AnswerResult(ui::mrNo);  // no decision document
        w.bbWrite->Click();
    });
    EXPECT_EQ(otworz('K'), 1);
    // Interest 2.00 over 30.00 and 40.00: 2.00 x 30 / 70 = 0.857 -> 0.86, 2.00 x 40 / 70 =
    // 1.143 -> 1.14.
    const char* const wiersze[] = {
        "TYP = 'W' and ID_ZOBOW = 14 and KWOTA = 30 and KONTRKSG = 1",
        "TYP = 'W' and ID_ZOBOW = 20 and KWOTA = 40 and KONTRKSG = 2",
        "TYP = 'W' and ID_ZOBOW = 21 and ID_KONTA_K = 43 and KWOTA = 23 and RATA = 1 and KONTRKSG = 0",
        "TYP = 'D' and ID_ZOBOW = 14 and KWOTA = 0.86",
        "TYP = 'D' and ID_ZOBOW = 20 and KWOTA = 1.14",
        "TYP = 'K' and ID_ZOBOW = 20 and KWOTA = 5",
    };
    // The six rows account for the whole payment: 30 + 40 + 23 + 0.86 + 1.14 + 5 = 100.
    for (const char* w : wiersze) EXPECT_EQ(count("OB_KSIEG", std::string("ID_KSG >= 1000 and NUMER_WPL = 7 and ") + w), 1) << w;
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 6);
}

TEST_F(OknoRozNal, Method2InstalmentUntilOdswiezAndSplataListyGivesTwo) {
    przypis(1, "30.00", "2024-04-15", 1, 14);
    przypis(2, "40.00", "2024-05-15", 3, 20);
    ksiegowy::instalujWizard();
    // Instalment 3 belongs to the second due, so the opening split passes over the earlier one and
    // gives the second its full 40.00.
    ksg.SetRata(3);
    ksg.SetKwota(zl("50.00"));
    odpowiedz2([&](ksiegowy::T_RozNal2FRM& w) {
        data::ClientDataSet& t = w.m_ListaNalFRA->m_WplCD;
        EXPECT_EQ(rozNalKolumna(t, "WYBOR"), (std::vector<std::string>{"N", "T"}));
        EXPECT_EQ(rozNalKwoty(t, "NA_NAL"), (std::vector<core::Currency>{zl("0"), zl("40.00")}));
        // "&Odśwież" with a new amount: every due chosen, the split made again.
        w.m_WplKwotaNE->SetCurValue(zl("60.00"));
        // The refresh drops the preselected instalment. With both dues ticked, 60.00 is used in
        // list order: the first takes its 30.00 and the second the remaining 30.00 of its 40.00.
        w.m_PrzelBB->Click();
        EXPECT_EQ(rozNalKolumna(t, "WYBOR"), (std::vector<std::string>{"T", "T"}));
        EXPECT_EQ(rozNalKwoty(t, "NA_NAL"), (std::vector<core::Currency>{zl("30.00"), zl("30.00")}));
        w.m_RozKsgW->Click();
    });
    // The wizard writes; the method-2 window still ends with 2.
    hook.Answer([&](ui::Form& f) {
        // The wizard's own answer is queued from inside its body, just before the click that opens
        // the payment number window.
        auto& wiz = dynamic_cast<ksiegowy::T_WizardWplForm&>(f);
        hook.AnswerResult(ui::mrOk);  // the payment number
        wiz.bbWrite->Click();
    });
    // The caller gets the method-2 window's result, not the wizard's, so mrCancel here does not
    // mean that nothing was written.
    EXPECT_EQ(otworz('K'), ui::mrCancel);
    EXPECT_EQ(hook.Shown()[1].caption, "Księgowanie listy należności");
    // Only that the wizard posted something is checked; how it divides the amount is not the
    // subject of this test.
    EXPECT_GT(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'W'"), 0);
}

// A write the database refuses every time: nothing stays written, the values reserved come
// back, the window stays open with its list usable, and the error ends with the commit's
// line and then the window's.
TEST_F(OknoRozNal, RefusedWriteLeavesTheWindowOpenWithItsListUsable) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    ksg.SetKwota(zl("100.00"));
    // Stays in force for both passes, so neither method's write can succeed.
    psujInsert(-1);
    for (const char litera : {'R', 'K'}) {
        SCOPED_TRACE(litera);
        std::string blad;
        // Shared by both windows, which have different types but the same kind of button and list.
        // The exception is caught here, inside the answer, so the window can be examined after the
        // failed write.
        auto pisz = [&](ui::Form& w, ui::Button& ksieguj, ksiegowy::T_ListaNalFRA& l) {
            try {
                ksieguj.Click();
            } catch (const mng::VKException& e) {
                blad = e.message();
            }
            EXPECT_EQ(w.ModalResult(), 0);
            EXPECT_TRUE(l.m_WplCD.Active());
            // Controls left disabled after a failed write would freeze the grid, so they must be
            // enabled again on the error path too.
            EXPECT_FALSE(l.m_WplCD.ControlsDisabled());
            EXPECT_EQ(rozNalKolumna(l.m_WplCD, "WYBOR"), (std::vector<std::string>{"T"}));
            // The failed write closed nothing, so the body ends the window itself; otworz then
            // returns mrCancel.
            w.SetModalResult(ui::mrCancel);
        };
        if (litera == 'R')
            odpowiedz([&](ksiegowy::T_RozNalFRM& w) { pisz(w, *w.bbWrite, *w.m_ListaNalFRA); });
        else
            odpowiedz2([&](ksiegowy::T_RozNal2FRM& w) { pisz(w, *w.bbWrite, *w.m_ListaNalFRA); });
        EXPECT_EQ(otworz(litera), ui::mrCancel);
        // The expected last line names T_RozNalFRM for method 2 as well, so the text must not be
        // made to depend on the letter.
        const std::string koniec = std::string("\rvoid __fastcall T_RozNalFRM::bbWriteClick(TObject *Sender)");
        // Guards the subtraction below: for a shorter text the unsigned difference would wrap
        // round and substr would throw. It also fails when no exception came and blad stayed
        // empty.
        ASSERT_GE(blad.size(), koniec.size());
        EXPECT_EQ(blad.substr(blad.size() - koniec.size()), koniec);
        EXPECT_NE(blad.find("Zapis odrzucony"), std::string::npos) << blad;
        EXPECT_NE(blad.find(litera == 'R' ? "RozNalCommit::commit" : "RozNal2Commit::commit"), std::string::npos) << blad;
        EXPECT_EQ(count("OB_KSIEG"), 1);
        // Both counters are back at their starting values, so the pass for 'K' begins from the
        // same state as the one for 'R'.
        EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
        EXPECT_EQ(nastepny("OBNRWP", 2024), 7);
    }
}

}  // namespace
