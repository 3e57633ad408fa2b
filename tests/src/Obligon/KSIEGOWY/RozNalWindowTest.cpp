// The method-1 window on a real database, opened through the selector: no dues, the
// overpayment warning only after "&Rozksięguj" and its row on the chosen liability, edits
// that disable "&Księguj" until the next split, the preselected instalment, and the
// chain to the wizard and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/T_RozNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/T_RozNal2FRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TKonto.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"

namespace {

const char* const kRozNalTytul = "Rozksięgowanie kwoty wpłaty na raty należności";

std::vector<std::string> rozNalKolumna(data::DataSet& ds, const char* pole) {
    std::vector<std::string> w;
    for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsString());
    ds.First();
    return w;
}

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
    OknoRozNal() {
        ksiegowy::instalujRozNal();
        ksiegowy::instalujRozNal2();
        ksg.SetRata(0);
    }
    int otworz(char litera) { return ksiegowy::RozKsgW(konto, odsetki).rozksieguj(ksg, litera); }
    // Answers the next window with the method-1 window's body.
    void odpowiedz(std::function<void(ksiegowy::T_RozNalFRM&)> fn) {
        hook.Answer([fn](ui::Form& f) { fn(dynamic_cast<ksiegowy::T_RozNalFRM&>(f)); });
    }
    static void zaznacz(ksiegowy::T_ListaNalFRA& l) {
        l.m_WplGR->OnCellClick(l.m_WplGR, *l.m_WplGR->FindColumn("WYBOR"));
    }
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
};

TEST_F(OknoRozNal, NoOpenDuesOpensNoWindowAndGivesZero) {
    ksg.SetKwota(zl("100.00"));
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
        EXPECT_EQ(w.m_RazemED->GetCurValue(), zl("160.00"));
        EXPECT_EQ(w.m_NaNalNE->GetCurValue(), zl("150.00"));
        EXPECT_EQ(w.m_NaKosNE->GetCurValue(), zl("10.00"));
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("40.00"));
        EXPECT_EQ(w.m_RazemWplNE->GetCurValue(), zl("160.00"));
        EXPECT_TRUE(w.bbWrite->Enabled());
        EXPECT_TRUE(w.m_KKCB->Enabled());
        zrzut(w, "T_RozNalFRM");
        hook.AnswerResult(ui::mrOk);
        w.m_RozKsgBB->Click();
        ASSERT_EQ(hook.Shown().size(), 2u);
        EXPECT_EQ(hook.Shown()[1].caption, "OSTRZEŻENIE");
        EXPECT_EQ(hook.Shown()[1].text, "Kwota wpłaty przekracza kwotę należności!\nNadpłata zostanie zaksięgowana jako "
                                        "zaliczka na podane poniżej zobowiązanie.");
        EXPECT_EQ(w.m_NaNadplNE->GetCurValue(), zl("40.00"));
        w.m_KKCB->SelectItem(2);
        ASSERT_EQ(w.m_KKCB->KeyValueInt(), 21);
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
    for (const char* w : wiersze) EXPECT_EQ(count("OB_KSIEG", std::string("ID_KSG >= 1000 and NUMER_WPL = 7 and ") + w), 1) << w;
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 4);
    ASSERT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(hook.Shown()[2].caption, "Księgowanie listy należności");
    // The receipts: on time (paid before the earliest due date), instalments 1 to 2.
    EXPECT_TRUE(zapis->naCzas);
    EXPECT_EQ(zapis->rataOd, 1);
    EXPECT_EQ(zapis->rataDo, 2);
}

TEST_F(OknoRozNal, EditsDisableKsiegujUntilTheNextSplit) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    przypis(2, "50.00", "2024-05-15", 2, 20);
    ksg.SetKwota(zl("20.00"));
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        ksiegowy::T_ListaNalFRA& l = *w.m_ListaNalFRA;
        const std::pair<const char*, std::function<void()>> edycje[] = {
            {"costs", [&] { w.m_KosztyED->SetCurValue(zl("1.00")); }},
            {"amount", [&] { w.m_RozNalNE->SetCurValue(zl("30.00")); }},
            {"a due's tick", [&] {  // off and on again: the split left only the first due chosen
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
            ASSERT_TRUE(w.bbWrite->Enabled());
            edycja();
            EXPECT_FALSE(w.bbWrite->Enabled());
            w.m_RozKsgBB->Click();
            EXPECT_TRUE(w.bbWrite->Enabled());
        }
        // A new date refills the list with its defaults; "&Księguj" stays as it was.
        EXPECT_EQ(rozNalKwoty(l.m_WplCD, "KWWPL"), (std::vector<core::Currency>{zl("29.00"), zl("0")}));
        zaznacz(l);
        w.m_DataWykWplED->SetDate(core::EncodeDate(2024, 3, 25));
        w.m_DataWykWplED->OnChange(w.m_DataWykWplED);
        EXPECT_EQ(rozNalKolumna(l.m_WplCD, "WYBOR"), (std::vector<std::string>{"T", "T"}));
        EXPECT_EQ(rozNalKwoty(l.m_WplCD, "KWWPL"), (std::vector<core::Currency>{zl("0"), zl("0")}));
        EXPECT_FALSE(w.bbWrite->Enabled());
        w.bbCancel->Click();
    });
    EXPECT_EQ(otworz('R'), ui::mrCancel);
    EXPECT_EQ(count("OB_KSIEG"), 2);
}

TEST_F(OknoRozNal, AmountZeroOpensOnTheAmountWithOneLiabilityShown) {
    exec("delete from OB_KONTA_W where ID_ZOBOW <> 14");
    przypis(1, "100.00", "2024-04-15", 1, 14);
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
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
    ksg.SetRata(2);
    ksg.SetKwota(zl("30.00"));
    odpowiedz([&](ksiegowy::T_RozNalFRM& w) {
        data::ClientDataSet& t = w.m_ListaNalFRA->m_WplCD;
        EXPECT_EQ(rozNalKolumna(t, "WYBOR"), (std::vector<std::string>{"N", "T"}));
        EXPECT_EQ(rozNalKwoty(t, "KWWPL"), (std::vector<core::Currency>{zl("0"), zl("30.00")}));
        w.m_NotesTE->SetFocus();
        char32_t spacja = U' ';
        w.OnKeyPress(&w, spacja);
        EXPECT_EQ(spacja, U' ');  // passed on to the note as well
        EXPECT_EQ(rozNalKolumna(t, "WYBOR"), (std::vector<std::string>{"T", "T"}));
        EXPECT_EQ(w.m_SumaNalED->GetCurValue(), zl("50.00"));  // the sums follow at the next refresh
        w.bbCancel->Click();
    });
    EXPECT_EQ(otworz('R'), ui::mrCancel);
}

TEST_F(OknoRozNal, SplataListyChainsToTheWizardAndBack) {
    przypis(1, "100.00", "2024-04-15", 1, 14);
    ksiegowy::instalujWizard();
    ksg.SetKwota(zl("100.00"));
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

}  // namespace
