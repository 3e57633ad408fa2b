// The mortgage accounts of an account with their final balances from OB_DATA4IDENTINPUTER
// and the total; the notes dialog.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LedgerDb.h"
#include "components/NumEdit.h"
#include "obgui/EDYCJA/VIEW/T_ListHip4KWFRM.h"
#include "obgui/EDYCJA/VIEW/T_NotesForm.h"
#include "ui/Button.h"
#include "ui/Memo.h"

namespace {

// Writes a PNG of the form, but only when the VELMORA_FORM_SHOTS environment variable names a
// directory; without it the call does nothing and the tests run the same.
void zdjecie(ui::Form& f, const char* nazwa) {
    if (const char* dir = std::getenv("VELMORA_FORM_SHOTS")) f.RenderToPng(std::string(dir) + "/" + nazwa + ".png");
}

// Fixture whose constructor seeds the owner, the accounts, the links and the postings, so every
// test here starts from the same rows. Key 4096/7 is linked to accounts 900, 901 and 902.
class Hipoteki : public LedgerDb {
protected:
    Hipoteki() {
        // The years are taken from rok() and not fixed, so the "newest year" rows stay the newest
        // whichever year rok() gives.
        const std::string r = std::to_string(rok());
        const std::string p = std::to_string(rok() - 1);
        for (const std::string& s : {
                 // Owner 5 is referred to by account 900 only; 901 has no ID_OSOBY, which is the
                 // case of a listed account with an empty name.
                 std::string("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'P', 'N', 'Bank Hipoteczny')"),
                 std::string("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, ID_OSOBY) values (39, 900, 'A', 5)"),
                 std::string("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (39, 901, 'A')"),
                 std::string("insert into PG_KONTA_W values (39, 900, 4096, 7)"),
                 std::string("insert into PG_KONTA_W values (39, 901, 4096, 7)"),
                 std::string("insert into PG_KONTA_W values (39, 902, 4096, 7)"),  // no account row: not listed
             })
            exec(s);
        // Running ID_KSG of the postings: the five rows get 1 to 5, all on account 900, so 901 has
        // nothing to sum.
        int id = 1;
        // Opening balance, a charge, a payment in the newest year; a cancelled posting and an
        // older year's posting that the final balance leaves out.
        for (const auto& [rokK, typ, kwota, status] :
             {std::tuple{r, "S", "100.00", "N"}, std::tuple{r, "P", "250.50", "N"}, std::tuple{r, "W", "40.25", "N"},
              std::tuple{r, "W", "999.99", "S"}, std::tuple{p, "P", "77.77", "N"}})
            exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
                 "values (" + std::to_string(id++) + ", 1, 900, 1, " + rokK + ", '" + typ + "', " + kwota + ", '" + status +
                 "', 39)");
    }
};

TEST_F(Hipoteki, TheLinkedAccountsWithTheirFinalBalancesAndTheTotal) {
    T_ListHip4KWFRM f;
    f.setIdKW(konta::TIdKW(4096, 7));
    std::vector<std::string> wiersze;
    core::Currency suma;
    // The answer has to be registered before ShowModal, which runs it while the form is showing;
    // the list and the total are therefore read from the open form.
    hook.Answer([&](ui::Form&) {
        for (f.m_ListaCD.First(); !f.m_ListaCD.Eof(); f.m_ListaCD.Next())
            wiersze.push_back(f.m_ListaCD.FieldByName("ID_KONTA_W").AsString() + "|" +
                              f.m_ListaCD.FieldByName("NAZWA").AsString() + "|" +
                              std::to_string(f.m_ListaCD.FieldByName("SALDO").AsCurrency().raw() / 100));
        // The total comes from the edit control, not from adding up the rows, so the sum shown to
        // the user is what gets checked.
        suma = f.m_SumaNE->GetCurValue();
        zdjecie(f, "T_ListHip4KWFRM_lista");
        f.bbWrite->Click();
    });
    f.ShowModal();
    // 100.00 - 250.50 + 40.25 in grosze; the account without an owner has an empty name.
    const long long saldo = 10000 - 25050 + 4025;
    // 10000 - 25050 + 4025 gives -11025 grosze, so the first row reads "900|Bank
    // Hipoteczny|-11025". Account 902 is missing because it has a link but no VK_KONTA_W row.
    EXPECT_EQ(wiersze, (std::vector<std::string>{"900|Bank Hipoteczny|" + std::to_string(saldo), "901||0"}));
    // Currency keeps four decimal places: -11025 grosze is -1102500 raw, which is also why the
    // rows above divide raw() by 100.
    EXPECT_EQ(suma.raw(), saldo * 100) << "the total in units of 1/10000";
}

TEST_F(Hipoteki, AnAccountWithoutLinksShowsNothing) {
    T_ListHip4KWFRM f;
    // No PG_KONTA_W row carries 4096/8, so the list is empty and ShowModal returns 0 without
    // showing the form.
    f.setIdKW(konta::TIdKW(4096, 8));
    EXPECT_EQ(f.ShowModal(), 0);  // an unanswered showing would fail the test
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(Hipoteki, TheNotesDialogGivesBackTheMemoOnSave) {
    T_NotesForm n;
    n.m_Notes->SetCaption("stara uwaga");
    hook.Answer([&](ui::Form&) {
        n.m_Notes->SetCaption("nowa uwaga");
        zdjecie(n, "T_NotesForm");
        n.bbWrite->Click();
    });
    EXPECT_EQ(n.ShowModal(), ui::mrOk);
    EXPECT_EQ(n.m_Notes->Caption(), "nowa uwaga");
    // The same form object is shown a second time, now closed with the cancel button, so both
    // results are checked on one instance.
    hook.Answer([&](ui::Form&) { n.bbCancel->Click(); });
    EXPECT_EQ(n.ShowModal(), ui::mrCancel);
}

}  // namespace
