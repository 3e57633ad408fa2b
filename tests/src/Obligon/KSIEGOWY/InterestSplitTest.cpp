// The interest rows of the three settlement writers (method 1, method 2, the wizard) on a
// real database: every due paid in full, the interest split by the principal written to each
// liability; the amounts are worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCommit.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/RozNal2Commit.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/SLZOBDC/SlZob.h"
#include "ui/Button.h"

namespace {

class PodzialOdsetek : public KsiegowyDb {
protected:
    // Method 1 or 2 over the whole list, every due paid in full.
    template <class Commit>
    void metoda(const char* poleWplaty, core::Currency odsetki) {
        ksiegowy::ListaNalCtrl listaNal;
        data::ClientDataSet ds;
        lista(listaNal, ds);
        core::Currency suma;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            ds.FieldByName(poleWplaty).SetAsCurrency(ds.FieldByName("KWOTA").AsCurrency());
            ds.Post();
            suma += ds.FieldByName("KWOTA").AsCurrency();
        }
        Commit c;
        c.setSumaNal(suma);
        c.setSumaNaNal(suma);
        c.setOdsetki(odsetki);
        hook.AnswerResult(ui::mrOk);  // the numbers message
        hook.AnswerResult(ui::mrNo);  // no decision
        ASSERT_EQ(c.commit(ksg, ds, listaNal.getKalkKK()), 1);
    }
    void wizard(core::Currency odsetki) {
        ksiegowy::T_WizardWplForm w;
        w.setKsg(ksg);
        hook.Answer([&](ui::Form&) {
            w.m_SumaOdsED->SetCurValue(odsetki);
            hook.AnswerResult(ui::mrOk);  // the numbers message
            w.bbWrite->Click();
        });
        ASSERT_EQ(w.ShowModal(), 1);
    }
    // The interest rows above 0, by liability, in grosze.
    std::string odsetkiWierszy() {
        return scalar("select list(R, ';') from (select ID_ZOBOW || '|' || cast(KWOTA * 100 as integer) R from "
                      "OB_KSIEG where TYP = 'D' and KWOTA <> 0 order by ID_ZOBOW)")
            .toString();
    }
};

TEST_F(PodzialOdsetek, EachWriterSplitsByTheExactFractionAndNeverPostsANegativeShare) {
    struct Przypadek {
        const char* nazwa;
        int zaokr;              // digits of liabilities 14, 20 and 21
        const char* naleznosc;  // one due of each liability
        const char* odsetki;
        std::string oczekiwane;  // liability|grosze
    };
    const std::vector<Przypadek> przypadki = {
        // Whole-złoty interest: 0.5333 rounds up to 1.00 for the first, the second takes
        // the 0.60 left, the third nothing (never -0.40).
        {"do złotych", 0, "10.00", "1.60", "14|100;20|60"},
        // 1000.00 / 3 = 333.333...: two of 333.33, the last grosz to the last liability.
        {"dokładny ułamek", 2, "100.00", "1000.00", "14|33333;20|33333;21|33334"},
    };
    const std::vector<std::pair<const char*, std::function<void(core::Currency)>>> pisarze = {
        {"metoda 1", [this](core::Currency o) { metoda<ksiegowy::RozNalCommit>("NALR", o); }},
        {"metoda 2", [this](core::Currency o) { metoda<ksiegowy::RozNal2Commit>("NA_NAL", o); }},
        {"kreator", [this](core::Currency o) { wizard(o); }},
    };
    int id = 0;
    for (const Przypadek& p : przypadki) {
        exec("update VK_ZOBOW set ZAOKR = " + std::to_string(p.zaokr));
        fkdict::SlZob::zwolnij();
        for (const auto& [nazwa, pisz] : pisarze) {
            SCOPED_TRACE(std::string(p.nazwa) + ", " + nazwa);
            exec("delete from OB_KSIEG");
            for (int zobow : {14, 20, 21}) przypis(++id, p.naleznosc, "2024-02-15", 1, zobow);
            pisz(zl(p.odsetki));
            EXPECT_EQ(odsetkiWierszy(), p.oczekiwane);
            EXPECT_EQ(count("OB_KSIEG", "TYP = 'D' and KWOTA < 0"), 0);
            EXPECT_EQ(scalar("select sum(KWOTA) from OB_KSIEG where TYP = 'D'").toCurrency(), zl(p.odsetki));
        }
    }
}

}  // namespace
