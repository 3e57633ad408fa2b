// The person searches of the ledger's own identifier input and of the cross-system input
// through the person register's real selection window: the current person's accounts under
// its grid, following the cursor and the switch, and the account handed back.
#include <gtest/gtest.h>

#include <string>

#include "NOMARIS/screens/TNMGridSelect.h"
#include "NOMARIS/screens/TNMQueryEd.h"
#include "data/DataSet.h"
#include "screens/ScreensDb.h"
#include "swm/forms/KontaOsbKSG.h"
#include "swm/forms/TSWMFrmIdentInputerADM.h"
#include "swm/forms/TSWMFrmIdentInputerKSG.h"
#include "swm/forms/TSWMFrmKontaOsbADM.h"
#include "swm/forms/TSWMFrmKontaOsbKSG.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"

namespace {

// Each test gets a fresh instance of this fixture, and so its own database, filled in the
// constructor before the test body runs.
class RegisterPaneTest : public ::testing::Test {
protected:
    RegisterPaneTest()
    {
        // Both surnames begin with "Kowal", so one search puts two rows in the grid and the cursor
        // has somewhere to move.
        s.db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Ełk");
        s.db.addFiz(2, "Kowalska", "Anna", "", "", 20, "Łódź");
        // Person 1 is linked to 8/5, 8/9 and 39/11, and person 2 to no account. A list limited to
        // system 8 therefore has two rows, a list over all systems three, and the list for person
        // 2 is empty. Changing these links changes the counts in both tests.
        for (const char* sql : {
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (8, 5, 'A', 'Działka leśna')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (8, 9, 'A', 'Garaż')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (39, 11, 'A', 'Sklep')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 5, 1, 10, 'G')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 9, 1, 10, 'I')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (39, 11, 1, 10, 'G')",
                 // 8/5 owes 59.75; 8/9 has 10.00 paid over.
                 "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
                 "values (1, 1, 5, 17, 2024, 'P', 100.00, 'N', 8)",
                 "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
                 "values (2, 1, 5, 17, 2024, 'W', 40.25, 'N', 8)",
                 "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, ID_SYSTEMU) "
                 "values (3, 1, 9, 18, 2024, 'W', 10.00, 'N', 8)",
             })
            s.db.exec(sql);
    }

    // Moves the grid to the person whose name starts with the text.
    static void goTo(nms::TNMGridSelect& g, const std::string& name)
    {
        // This moves the grid's own data set, not a copy, so whatever follows the cursor sees each
        // step. rfind with position 0 matches only at the start of the name. The first match wins,
        // so the text must tell the persons apart: "Kowalsk" would fit both. With no match the
        // cursor stays at the end and the test fails but goes on.
        data::DataSet& ds = *g.dsOsoby.GetDataSet();
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("NAZWA").AsString().rfind(name, 0) == 0)
                return;
        ADD_FAILURE() << name << " not in the grid";
    }

    // Declared before the form, so it is destroyed after it and the database outlives the
    // controls.
    ScreensDb s;
    ui::Form form;
};

TEST_F(RegisterPaneTest, TheLedgerPersonSearchListsThePersonsAccountsOfItsSystem)
{
    auto* input = new swm::TSWMFrmIdentInputerKSG(&form, mng::SysID(8));
    // A message that reaches this callback fails the test with its text.
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    // The answer must be set before the search starts, because the window is modal and the lambda
    // runs inside aciPodmiotExecute. A failed ASSERT leaves only the lambda, not the test, and
    // then the select button is never clicked.
    hook.Answer([&](ui::Form& f) {
        auto& g = dynamic_cast<nms::TNMGridSelect&>(f);
        g.queryEd()->edNazw->SetCaption("Kowal");
        g.search();
        ASSERT_EQ(g.getRecordCount(), 2);
        // The pane is fetched here, while the selection window is open, and checked before use
        // because frame() returns a pointer.
        swm::TSWMFrmKontaOsbKSG* pane = input->kontaOsb().frame();
        ASSERT_NE(pane, nullptr);
        // The pane follows the cursor: the other person owns nothing.
        goTo(g, "Kowalska");
        EXPECT_TRUE(pane->dataSet().IsEmpty());
        goTo(g, "Kowalski");
        ASSERT_EQ(pane->dataSet().RecordCount(), 2);
        EXPECT_EQ(pane->dataSet().FieldByName("STATUS").AsString(), "Główny właściciel");
        auto* sw = pane->Find<ui::CheckBox>("ckSwitcher");
        // The first click empties the list and the second brings both accounts back, so the switch
        // must be clicked an even number of times before the row is chosen.
        sw->Click();
        EXPECT_TRUE(pane->dataSet().IsEmpty());
        sw->Click();
        EXPECT_EQ(pane->dataSet().RecordCount(), 2);
        // The second row current: the debt of the first shows red.
        pane->dataSet().Next();
        shot(f, "TNMGridSelect_KontaOsbKSG");
        g.bbSelect->Click();
    });
    input->aciPodmiotExecute(nullptr);
    // The 9 comes from the pane's current row, 8/9, reached by the Next() above. The first row
    // would have given 5.
    EXPECT_EQ(input->identEdit()->Caption(), "9");

    // A text that is not a number searches by name with the text filled in; cancelled, nothing.
    hook.Answer([](ui::Form& f) {
        auto& g = dynamic_cast<nms::TNMGridSelect&>(f);
        EXPECT_EQ(g.queryEd()->edNazw->Caption(), "Kowalska");
        g.bbCancel->Click();
    });
    input->setIdentText("Kowalska", false);
    // A cancelled search still returns the input's system, 8, with -1 as the account number.
    EXPECT_EQ(input->findKontoID(), swm::KontoID(mng::SysID(8), -1));
}

TEST_F(RegisterPaneTest, TheCrossSystemPersonSearchListsEverySystem)
{
    auto* input = new swm::TSWMFrmIdentInputerADM(&form);
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    hook.Answer([&](ui::Form& f) {
        auto& g = dynamic_cast<nms::TNMGridSelect&>(f);
        g.queryEd()->edNazw->SetCaption("Kowalski");
        g.search();
        swm::TSWMFrmKontaOsbADM* pane = input->kontaOsb().frame();
        ASSERT_NE(pane, nullptr);
        // All three links of person 1 count here: 8/5, 8/9 and 39/11.
        EXPECT_EQ(pane->dataSet().RecordCount(), 3);
        shot(f, "TNMGridSelect_KontaOsbADM");
        data::DataSet& ds = pane->dataSet();
        // The empty body is intended: the loop only moves the cursor to the row of system 39. If
        // there were none it would stop at the end, and the checks after the window closes would
        // fail.
        for (ds.First(); !ds.Eof() && ds.FieldByName("ID_SYSTEMU").AsInteger() != 39; ds.Next())
        {
        }
        g.bbSelect->Click();
    });
    input->aciPodmiotExecute(nullptr);
    EXPECT_EQ(input->identEdit()->Caption(), "11");
    // The input was made without a system, so 39 can only come from the chosen row. It is needed
    // with the 11, since an account is identified by the pair.
    EXPECT_EQ(input->currentSystem(), mng::SysID(39));
    EXPECT_EQ(input->getKontoID(), swm::KontoID(mng::SysID(39), 11));
}

}  // namespace
