// The fee-kind dictionary over a real database: kinds added and changed in memory, written
// by "Zapi&sz" in one transaction, nothing written by any other close.
#include <gtest/gtest.h>

#include "../VmDb.h"
#include "PROGMAIN/SLOWNIKI/SlownikVmCtrl.h"
#include "PROGMAIN/SLOWNIKI/T_EdycjaSlowVmFRM.h"
#include "PROGMAIN/SLOWNIKI/T_SlownikVmFRM.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"

namespace {

// Drives the fee-kind dictionary window against a fresh database and compares what the window
// holds in memory with what VM_SLOW holds. A test queues the edit dialog's answer on the modal
// hook first and then clicks the button that opens the dialog, because the click runs the dialog
// to its end. Added and changed kinds stay in m_Client until m_ZapiszBB is clicked, so the table
// is read on both sides of that click. Whatever the hook reports counts as a test failure.
struct KindDictionary : ::testing::Test {
    VmDb vm;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};

    // The edit dialog's answer: name, amount, first check box, code, then "Zapisz".
    void answerEdit(const std::string& name, const std::string& amount, bool rozlicz, const std::string& kod)
    {
        // The arguments are captured by value: the answer runs at a later click, when answerEdit()
        // has returned and its reference parameters may be gone.
        hook.Answer([=](ui::Form& f) {
            auto* dp = dynamic_cast<T_EdycjaSlowVmFRM*>(&f);
            ASSERT_NE(dp, nullptr);
            auto& d = *dp;
            d.m_DS.GetDataSet()->FieldByName("NAZ_OPLATY").SetAsString(name);
            d.m_KwotaOplNE->SetCaption(amount);
            // Click() toggles the box, so false means "leave it as it is", not "switch it off".
            // Kind 41 is ticked in its first edit and keeps ROZLICZ 1 through the second, which
            // passes false.
            if (rozlicz) d.DBCheckBox1->Click();
            d.m_DS.GetDataSet()->FieldByName("KODKASY").SetAsString(kod);
            d.m_ZapiszBB->Click();
        });
    }
    std::string kinds()
    {
        // The inner select fixes the order in which list() joins the rows. Without coalesce a NULL
        // KODKASY would turn the row's whole text into NULL and the row would drop out of the
        // list.
        return vm.scalar("select list(ID_OPLATY || ':' || NAZ_OPLATY || ':' || KWOTA || ':' || ROZLICZ || ':' || "
                         "WEKSEL || ':' || coalesce(KODKASY, ''), ';') from (select * from VM_SLOW order by ID_OPLATY)")
            .toString();
    }
};

TEST_F(KindDictionary, AddedAndChangedKindsWrittenOnSave)
{
    vm.exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
    vm.exec("SET GENERATOR GEN_VM_SLOW TO 40");
    SlownikVmCtrl c;
    c.load();
    T_SlownikVmFRM& f = c.form();
    EXPECT_TRUE(f.m_ZmienBB->Enabled());

    answerEdit("Zaświadczenie", "21,00", true, "ZA");
    f.m_DodajBB->Click();
    // The id comes from the generator when the dialog is confirmed, before any save: 40 + 1 = 41.
    EXPECT_EQ(f.m_Client.FieldByName("ID_OPLATY").AsInteger(), 41);
    // Changed again before the save: still inserted once, with the later values.
    answerEdit("Zaświadczenie o niezaleganiu", "21,50", false, "ZN");
    f.m_ZmienBB->Click();
    ASSERT_TRUE(f.m_Client.Locate("ID_OPLATY", core::Variant(1)));
    answerEdit("Pełnomocnictwo", "17,00", false, "PX");
    f.m_ZmienBB->Click();
    // After one add and two changes the table still holds just its original row.
    EXPECT_EQ(kinds(), "1:Pełnomocnictwo:17.00:0:0:PE");

    f.m_ZapiszBB->Click();
    EXPECT_EQ(f.ModalResult(), ui::mrOk);
    EXPECT_EQ(kinds(), "1:Pełnomocnictwo:17.00:0:0:PX;41:Zaświadczenie o niezaleganiu:21.50:1:0:ZN");
}

TEST_F(KindDictionary, CancelledAddLeavesNoRowAndEscWritesNothing)
{
    SlownikVmCtrl c;
    c.load();
    T_SlownikVmFRM& f = c.form();
    EXPECT_FALSE(f.m_ZmienBB->Enabled());   // empty dictionary
    hook.Answer([](ui::Form& d) { static_cast<T_EdycjaSlowVmFRM&>(d).m_AnulujBB->Click(); });
    f.m_DodajBB->Click();
    EXPECT_EQ(f.m_Client.RecordCount(), 0);
    // A step of 0 reads the generator without advancing it.
    EXPECT_EQ(vm.scalar("select GEN_ID(GEN_VM_SLOW, 0) from RDB$DATABASE").toInt(), 0);   // no id taken

    answerEdit("Nowy", "5", false, "NO");
    f.m_DodajBB->Click();
    EXPECT_TRUE(f.m_ZmienBB->Enabled());
    int esc = ui::VK_ESCAPE;
    f.OnKeyDown(&f, esc, {});
    EXPECT_EQ(f.ModalResult(), ui::mrCancel);
    EXPECT_EQ(vm.count("VM_SLOW"), 0);
}

// One transaction: an error leaves nothing half-written, and the retry writes each once.
TEST_F(KindDictionary, FailedSaveWritesNothingAndRetryWritesOnce)
{
    SlownikVmCtrl c;
    c.load();
    T_SlownikVmFRM& f = c.form();
    answerEdit("Pierwszy", "1", false, "P1");
    f.m_DodajBB->Click();
    answerEdit("Drugi", "2", false, "P2");
    f.m_DodajBB->Click();
    vm.exec("CREATE EXCEPTION E_TEST 'odmowa zapisu'");
    // The trigger lets "Pierwszy" through and refuses "Drugi", so the save fails with part of its
    // work acceptable to the database.
    vm.exec("CREATE TRIGGER VM_TEST_SLOW FOR VM_SLOW BEFORE INSERT AS BEGIN "
            "IF (NEW.NAZ_OPLATY = 'Drugi') THEN EXCEPTION E_TEST; END");
    try {
        f.m_ZapiszBB->Click();
        ADD_FAILURE() << "no error";
    } catch (const mng::VKEDefault& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("odmowa zapisu"), std::string::npos) << m;
        // The message names the methods the error passed through, each after a "\r": first the
        // model's insert, then the controller's save.
        EXPECT_NE(m.find("\rvoid SlownikVmModel::dodajRodzOpl"), std::string::npos) << m;
        EXPECT_NE(m.find("\rvoid SlownikVmCtrl::zapisz()"), std::string::npos) << m;
    }
    EXPECT_EQ(vm.count("VM_SLOW"), 0);
    EXPECT_NE(f.ModalResult(), ui::mrOk);

    vm.exec("DROP TRIGGER VM_TEST_SLOW");
    // Both kinds are still pending in the same form after the failure, so a second click is enough
    // to write them.
    f.m_ZapiszBB->Click();
    EXPECT_EQ(vm.count("VM_SLOW"), 2);
    EXPECT_EQ(vm.count("VM_SLOW", "NAZ_OPLATY = 'Pierwszy'"), 1);
}

}  // namespace
