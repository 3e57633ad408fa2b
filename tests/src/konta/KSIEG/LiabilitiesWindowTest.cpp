// The liabilities dictionary's window over a real database: without any rate table it says
// where one is entered; a new liability gets its defaults, is refused while incomplete or
// under an id in use, and once written the ledger's dictionary knows it in the same run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LedgerDb.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/db/StreamDB.h"
#include "obgui/KSIEG/T_SlZobFRM.h"
#include "ui/Button.h"

namespace {

struct LiabilitiesWindow : LedgerDb {
    ~LiabilitiesWindow() override { fkdict::SlZob::zwolnij(); }
    std::vector<std::string> teksty() const {
        std::vector<std::string> v;
        for (const ui::ModalRecord& r : hook.Shown())
            if (!r.text.empty()) v.push_back(r.text);
        return v;
    }
    static void ustaw(data::DataSet& ds, const char* pole, const std::string& wartosc) {
        if (ds.State() == data::DataSetState::dsBrowse) ds.Edit();
        ds.FieldByName(pole).SetAsString(wartosc);
    }
};

TEST_F(LiabilitiesWindow, WithoutARateTableNothingIsAddedAndTheMessageSaysWhereOneIsEntered) {
    obgui::T_SlZobFRM okno;
    hook.Answer([&](ui::Form&) {
        okno.bbDodaj->Click();
        EXPECT_TRUE(okno.zobowiazania().dataSet().IsEmpty());
        okno.bbCancel->Click();
    });
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(okno.ShowModal(), ui::mrCancel);
    const std::vector<std::string> t = teksty();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NE(t[0].find("„Tabele stóp procentowych” (menu „Księgowość”)"), std::string::npos) << t[0];
}

TEST_F(LiabilitiesWindow, ANewLiabilityIsWrittenOnlyCompleteUnderAFreeIdAndTheLedgerKnowsItAtOnce) {
    exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA) values (3, 'Ustawowe', 'R')");
    exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ID_SYSTEMU, ODSETKI, ZAOKR, ODSETKI_OD) "
         "values (4, 'PN', 'Podatek od nieruchomości', 8, 3, 2, 0)");
    EXPECT_EQ(fkdict::SlZob::instance().dataSet().RecordCount(), 1) << "built before the window";
    obgui::T_SlZobFRM okno;
    std::vector<std::string> domyslne;
    hook.Answer([&](ui::Form&) {
        data::ClientDataSet& ds = okno.zobowiazania().dataSet();
        okno.bbDodaj->Click();
        for (const char* p : {"ID_ZOBOW", "ID_SYSTEMU", "ZAOKR", "ODSETKI", "VAT"})
            domyslne.push_back(ds.FieldByName(p).AsString());
        okno.bbWrite->Click();  // no names
        ustaw(ds, "NAZWA", "OPL");
        ustaw(ds, "PELNANAZWA", "Opłata za wodę");
        ustaw(ds, "ID_ZOBOW", "4");
        okno.bbWrite->Click();  // the id of the property tax
        ustaw(ds, "ID_ZOBOW", "5");
        okno.bbWrite->Click();
    });
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(okno.ShowModal(), ui::mrOk);
    // Below 10 payments get no receipts: the proposal is 10 though only 4 is taken.
    EXPECT_EQ(domyslne, (std::vector<std::string>{"10", "8", "2", "3", "N"}));
    EXPECT_EQ(teksty(), (std::vector<std::string>{"Podaj skrót nazwy zobowiązania.",
                                                  "Identyfikator 4 ma już inne zobowiązanie."}));
    EXPECT_EQ(count("VK_ZOBOW", "ID_ZOBOW = 5 and NAZWA = 'OPL' and PELNANAZWA = 'Opłata za wodę' and ODSETKI = 3 "
                                "and ID_SYSTEMU = 8 and VAT = 'N'"),
              1);
    EXPECT_EQ(fkdict::SlZob::instance().getFullName(5, " "), "Opłata za wodę");
}

}  // namespace
