// The payment wizard on a real database: the list and its ticks, the sums, the write's rows
// per case, the numbers message and the receipts after the commit, and failed writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "konta/DBCounter.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TKonto.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "utils/kyutils/TMyIni.h"

namespace {

std::vector<std::string> kolumna(data::DataSet& ds, const char* pole) {
    std::vector<std::string> w;
    for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsString());
    ds.First();
    return w;
}

using Wizard = KsiegowyDb;

TEST_F(Wizard, TicksAllBoxSumsAndNothingToWrite) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "300.00", "2024-03-15", 3, 20);
    przypis(3, "40.00", "2024-03-31", 3, 21, "O");
    ksiegowy::T_WizardWplForm w;
    w.setKsg(ksg);
    w.setRata(3);
    w.odSelektora = true;
    std::string litery;
    w.selektor = [&](const konta::TKsiegowanie&, char m) { litery += m; };
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(kolumna(w.m_WplCD, "WYBOR"), (std::vector<std::string>{"N", "T", "T"}));
        EXPECT_FALSE(w.m_AllCheckCB->Checked());
        EXPECT_EQ(kolumna(w.m_WplCD, "STATUS"), (std::vector<std::string>{"Normalne", "Normalne", "Oczekujące"}));
        EXPECT_EQ(w.m_WplCD.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2024, 2, 16));
        EXPECT_EQ(w.m_SumaNalED->GetCurValue(), zl("340.00"));
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) w.RenderToPng(std::string(d) + "/T_WizardWplForm_dues.png");
        w.m_AllCheckCB->SetChecked(true);
        EXPECT_EQ(kolumna(w.m_WplCD, "WYBOR"), (std::vector<std::string>{"T", "T", "T"}));
        EXPECT_EQ(w.m_SumaNalED->GetCurValue(), zl("440.00"));
        w.m_SumaOdsED->SetCurValue(zl("12.50"));
        w.m_KosztyED->SetCurValue(zl("5.00"));
        EXPECT_EQ(w.m_RazemED->GetCurValue(), zl("457.50"));
        // Cleared: only dues of instalment 0 stay ticked; the typed interest is replaced.
        w.m_AllCheckCB->SetChecked(false);
        EXPECT_EQ(kolumna(w.m_WplCD, "WYBOR"), (std::vector<std::string>{"N", "N", "N"}));
        EXPECT_TRUE(w.m_SumaOdsED->GetCurValue().isZero());
        EXPECT_EQ(w.m_RazemED->GetCurValue(), zl("5.00"));
        hook.AnswerResult(ui::mrOk);
        w.bbWrite->Click();
        EXPECT_EQ(w.ModalResult(), 0);
        w.m_RozKsgW->Click();
    });
    EXPECT_EQ(w.ShowModal(), ui::mrCancel);
    EXPECT_EQ(litery, "R");
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Brak wpłat do zaksięgowania!");
    EXPECT_EQ(hook.Shown()[1].caption, "OSTRZEŻENIE");
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
    EXPECT_EQ(nastepny("OBNRWP", 2024), 7);
    EXPECT_EQ(count("OB_KSIEG"), 3);
}

TEST_F(Wizard, TheSelectorOpensTheWizardAndRozksiegowanieHandsBack) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "300.00", "2024-03-15", 3, 20);
    exec("update OB_FORMY set WIZARD = 'S' where FORMA = 'G'");
    ksiegowy::instalujWizard();
    std::string otwarte;
    struct Metoda1 : ksiegowy::OknoMetody {
        explicit Metoda1(std::string& o) : o_(o) {}
        void setKsg(const konta::TKsiegowanie&) override {}
        int execute() override { return o_ += "R", 1; }
        std::string& o_;
    };
    ksiegowy::oknaMetod().rozNal = [&] { return std::make_unique<Metoda1>(otwarte); };
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
    ksiegowy::RozKsgW s(konto, odsetki);
    ksg.SetRata(3);
    hook.Answer([&](ui::Form& f) {
        auto& w = dynamic_cast<ksiegowy::T_WizardWplForm&>(f);
        EXPECT_EQ(w.m_FormaWplED->Text(), "Gotówka");
        EXPECT_EQ(kolumna(w.m_WplCD, "WYBOR"), (std::vector<std::string>{"N", "T"}));
        w.m_RozKsgW->Click();
    });
    EXPECT_EQ(s.rozksieguj(ksg, ' '), ui::mrCancel);  // whatever method 1 did
    EXPECT_EQ(otwarte, "R");
}

TEST_F(Wizard, NoDuesFromTheSelectorShowsNothing) {
    ksiegowy::T_WizardWplForm w;
    w.setKsg(ksg);
    w.odSelektora = true;
    EXPECT_EQ(w.ShowModal(), 0);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(Wizard, InterestNotAboveTheMinimumDroppedOnlyWithoutPomijanie) {
    exec("update VK_ZOBOW set ODSETKI = 1, ODSETKI_OD = 1000 where ID_ZOBOW = 14");
    przypis(1, "1000.00", "2023-10-15", 1, 14);
    for (int pomijanie : {0, 1}) {
        kyutils::TMyIni().writeInteger("ZAAWANSOWANE", "Pomijanie odsetek", pomijanie);
        ksiegowy::T_WizardWplForm w;
        w.setKsg(ksg);
        core::Currency ods;
        hook.Answer([&](ui::Form&) {
            ods = w.m_WplCD.FieldByName("ODSETKI").AsCurrency();
            w.bbCancel->Click();
        });
        w.ShowModal();
        EXPECT_EQ(ods.isZero(), pomijanie == 0) << pomijanie;
    }
}

struct Przypadek {
    const char* nazwa;
    std::vector<std::string> przypisy;  // id, amount, due date, instalment, liability, VAT letter
    const char* odsetki;
    const char* koszty;
    const char* forma;
    std::vector<std::string> wiersze;  // conditions on the rows from id 1000 on, in order
};

class WizardZapis : public Wizard, public ::testing::WithParamInterface<Przypadek> {};

TEST_P(WizardZapis, RowsOfTheWrite) {
    const Przypadek& p = GetParam();
    for (std::size_t i = 0; i < p.przypisy.size(); i += 6)
        przypis(std::stoi(p.przypisy[i]), p.przypisy[i + 1], p.przypisy[i + 2], std::stoi(p.przypisy[i + 3]),
                std::stoi(p.przypisy[i + 4]), "N", p.przypisy[i + 5]);
    ksg.setForma(p.forma);
    ksiegowy::kosztyUpomnien() = [k = zl(p.koszty)] { return k; };
    ksiegowy::T_WizardWplForm w;
    w.setKsg(ksg);
    hook.Answer([&](ui::Form&) {
        w.m_SumaOdsED->SetCurValue(zl(p.odsetki));
        hook.AnswerResult(ui::mrOk);  // the numbers message
        w.bbWrite->Click();
    });
    EXPECT_EQ(w.ShowModal(), 1);
    ASSERT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), (long long)p.wiersze.size());
    const std::string wspolne = " and NUMER_WPL = 7 and DATA_KSG = '2024-03-20' and OPERATOR = 3 and NOTES = 'Kasa'"
                                " and ID_SYSTEMU = 8 and ID_KONTA_W = 120 and BIEZACE = 'T' and RODZAJ_PO is null";
    for (std::size_t i = 0; i < p.wiersze.size(); ++i)
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG = " + std::to_string(1000 + i) + " and " + p.wiersze[i] + wspolne), 1)
            << p.wiersze[i];
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000 + int(p.wiersze.size()));  // confirmed, not given back
    EXPECT_EQ(nastepny("OBNRWP", 2024), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, WizardZapis,
    ::testing::Values(
        // VAT of the principal rows (100 x 22/122, 300 x 23/123); interest by principal;
        // interest and costs carry no VAT; costs on the last principal row's liability.
        Przypadek{"OdsetkiIKoszty",
                  {"1", "100.00", "2024-02-15", "1", "14", "'A'", "2", "300.00", "2024-03-15", "3", "20", "'D'"},
                  "10.00", "5.00", " ",
                  {"TYP = 'W' and ID_ZOBOW = 14 and ID_KONTA_K = 41 and KWOTA = 100 and STAWKA_VAT = 'A' and "
                   "PROC_VAT = 22 and KWOTA_VAT = 18.03 and KONTRKSG = 1 and RATA = 1 and OLD_ID_KSG = 1000 and FORMA is null",
                   "TYP = 'W' and ID_ZOBOW = 20 and ID_KONTA_K = 42 and KWOTA = 300 and STAWKA_VAT = 'D' and "
                   "PROC_VAT = 23 and KWOTA_VAT = 56.10 and KONTRKSG = 2 and RATA = 3 and FORMA is null",
                   "TYP = 'D' and ID_ZOBOW = 14 and ID_KONTA_K = 41 and KWOTA = 2.50 and STAWKA_VAT is null and "
                   "KWOTA_VAT is null and PROC_VAT = 23 and KONTRKSG = 0 and RATA = 3 and OLD_ID_KSG = 1001",
                   "TYP = 'D' and ID_ZOBOW = 20 and KWOTA = 7.50 and STAWKA_VAT is null and KWOTA_VAT is null",
                   "TYP = 'K' and ID_ZOBOW = 20 and ID_KONTA_K = 42 and KWOTA = 5 and STAWKA_VAT is null and "
                   "KWOTA_VAT is null and KONTRKSG = 0 and FORMA is null"}},
        Przypadek{"GroszeOstatniemu",
                  {"1", "1.00", "2024-02-15", "1", "14", "NULL", "2", "1.00", "2024-02-15", "1", "20", "NULL", "3",
                   "1.00", "2024-02-15", "1", "21", "NULL"},
                  "0.10", "0", "G",
                  {"TYP = 'W' and ID_ZOBOW = 14 and FORMA = 'G'", "TYP = 'W' and ID_ZOBOW = 20",
                   "TYP = 'W' and ID_ZOBOW = 21", "TYP = 'D' and ID_ZOBOW = 14 and KWOTA = 0.03",
                   "TYP = 'D' and ID_ZOBOW = 20 and KWOTA = 0.03",
                   "TYP = 'D' and ID_ZOBOW = 21 and KWOTA = 0.04 and FORMA = 'G'"}}),
    [](const auto& i) { return std::string(i.param.nazwa); });

TEST_F(Wizard, CommitThenNumberMessageThenReceipts) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "300.00", "2024-03-15", 3, 20);
    ksiegowy::kosztyUpomnien() = [] { return zl("5.00"); };
    zapis->wynikKwitow = 2;  // cancelled receipts leave the write's 1
    ksiegowy::T_WizardWplForm w;
    w.setKsg(ksg);
    long long wierszePrzyKomunikacie = -1;
    hook.Answer([&](ui::Form&) {
        hook.Answer([&](ui::Form& m) {
            wierszePrzyKomunikacie = count("OB_KSIEG", "ID_KSG >= 1000");
            m.SetModalResult(ui::mrOk);
        });
        w.bbWrite->Click();
    });
    EXPECT_EQ(w.ShowModal(), 1);
    EXPECT_EQ(wierszePrzyKomunikacie, 3);  // committed before the message
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].caption, "Księgowanie listy należności");
    EXPECT_EQ(hook.Shown()[1].text, "Wpłata otrzymała numer:\nPodatek od nieruchomości: 7/2024\n");
    EXPECT_EQ(zapis->zdarzenia, (std::vector<std::string>{"kontrola 8/120", "kwity 1,1"}));
    EXPECT_EQ(zapis->rataOd, 1);
    EXPECT_EQ(zapis->rataDo, 3);
    EXPECT_EQ(zapis->liczbaKwitow, 1);
}

TEST_F(Wizard, FailedWritesLeaveNothingAndShowNoMessage) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "300.00", "2024-03-15", 3, 20);
    for (bool zlyKlucz : {true, false}) {
        if (!zlyKlucz) psujInsert(-1);
        ksiegowy::T_WizardWplForm w;
        w.setKsg(ksg);
        std::string blad;
        hook.Answer([&](ui::Form&) {
            if (zlyKlucz) {
                w.m_WplCD.Last();
                w.m_WplCD.Edit();
                w.m_WplCD.FieldByName("RATA").SetAsInteger(9);
                w.m_WplCD.Post();
            }
            try {
                w.bbWrite->Click();
            } catch (const mng::VKException& e) {
                blad = e.message();
            }
            EXPECT_EQ(w.ModalResult(), 0);
            EXPECT_EQ(kolumna(w.m_WplCD, "WYBOR"), (std::vector<std::string>{"T", "T"}));
            w.bbCancel->Click();
        });
        EXPECT_EQ(w.ShowModal(), ui::mrCancel);
        const std::string koniec = "\rvoid __fastcall T_WizardWplForm::ksiegujRate(void)"
                                   "\rbool __fastcall T_FRozKsgWpl::on_write(void)";
        ASSERT_GE(blad.size(), koniec.size());
        EXPECT_EQ(blad.substr(blad.size() - koniec.size()), koniec);
        EXPECT_NE(blad.find(zlyKlucz ? "Błąd zakresu raty w KalkKK" : "Zapis odrzucony"), std::string::npos) << blad;
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
        EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
        EXPECT_EQ(nastepny("OBNRWP", 2024), 7);
        EXPECT_TRUE(zapis->zdarzenia.empty());
    }
    EXPECT_EQ(hook.Shown().size(), 2u);  // the two windows, no message
}

}  // namespace
