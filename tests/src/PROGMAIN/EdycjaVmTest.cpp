// The fee edit over a real database and a list's dataset: numbers kept, the editing
// operator stored, settled fees' amounts locked, settlement by kind, refusals, and the
// printout only after the row is stored.
#include <gtest/gtest.h>

#include <filesystem>

#include "NOMARIS/Podmiot.h"
#include "PROGMAIN/EdycjaVmCtrl.h"
#include "CapturedDocuments.h"
#include "core/NumberFormat.h"
#include "print/RtfDocument.h"
#include "PROGMAIN/NowaVmCtrl.h"
#include "PROGMAIN/T_NowaVmFRM.h"
#include "components/NumEdit.h"
#include "VmDb.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"
#include "TestHelpers.h"

namespace fs = std::filesystem;

namespace {

struct FeeEdit : ::testing::Test {
    VmDb vm;
    ui::ModalHook hook{FAIL_UNLESS_TEMPLATE_WARNING(hook)};
    fs::path oldCwd = fs::current_path();
    mng::StreamDB list;
    CapturedDocuments documents;
    std::vector<std::string>& printed = documents.texts;   // the filled documents' text

    FeeEdit()
    {
        vm.exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
        vm.exec("insert into VM_SLOW values (2, 'Zaświadczenie', 21, 1, 0, 'ZA')");
        // 10: a payer from the register; 11: settled in settlement 7.
        vm.exec("insert into VM_REJESTR (LP, DATA, DATA_DOK, NAZWA, ADRES, KWOTA, ODSETKI, ID_OSOBY, ID_ADRESU, "
                "DOKUMENT, NUMERDOK, ID_OPLATY, ZWROT, OPIS, ID_ROZL, OPERATOR, ID_OPERATOR, NUMER_GEN, SESJA) "
                "values (10, '2026-03-02', '2026-03-01', 'Nowak Anna', 'Ełk, Długa 5', 17, 0, 44, 45, 'K', 'A1', 1, 0, "
                "'pierwsza', null, 'ADMIN', 1, 500, 0)");
        vm.exec("insert into VM_REJESTR (LP, DATA, DATA_DOK, NAZWA, ADRES, KWOTA, ODSETKI, DOKUMENT, NUMERDOK, "
                "ID_OPLATY, ZWROT, ID_ROZL, OPERATOR, ID_OPERATOR, NUMER_GEN, SESJA) values (11, '2026-03-02', "
                "'2026-03-02', 'Kowal Jan', 'Ełk', 21, 0, 'K', 'B2', 1, 0, 7, 'ADMIN', 1, 501, 0)");
        vm.login(8, "KONTROLER");
        fs::current_path(vm.db().folder());
        list.openSQL("SELECT R.*, S.NAZ_OPLATY FROM VM_REJESTR R JOIN VM_SLOW S ON S.ID_OPLATY = R.ID_OPLATY "
                     "ORDER BY R.LP");
    }
    ~FeeEdit() override { fs::current_path(oldCwd); }

    void at(int lp) { ASSERT_TRUE(list.locate("LP", core::Variant(lp))); }
    std::string row(int lp, const std::string& cols)
    {
        return vm.scalar("select " + cols + " from VM_REJESTR where LP = " + std::to_string(lp)).toString();
    }
    int kindIndex(EdycjaVmCtrl& c, const std::string& name)
    {
        for (int i = 0; i < c.form().cbRodzaj->ItemCount(); ++i) {
            c.form().cbRodzaj->SelectItem(i);
            if (c.form().cbRodzaj->Caption() == name) return i;
        }
        ADD_FAILURE() << name;
        return 0;
    }
};

TEST_F(FeeEdit, KeepsNumbersAndPayerAndStoresTheEditingOperator)
{
    at(10);
    EdycjaVmCtrl c;
    c.setDataSet(&list.dataSet());
    c.showFee();
    T_NowaVmFRM& f = c.form();
    EXPECT_EQ(f.Caption(), "Edycja opłaty");
    EXPECT_FALSE(f.btZapiszWielokrotnie->Enabled());
    EXPECT_EQ(f.lbOstatnia->Caption(), "LP: 10,  nr: 500");
    EXPECT_EQ(f.lbOperator->Caption(), "Operator: ADMIN");
    EXPECT_FALSE(f.m_NazwiskoTE->Enabled());
    EXPECT_EQ(f.m_KwotaNE->GetCurValue(), zl(1700));

    list.dataSet().Edit();
    list.fieldByName("OPIS").SetAsString("poprawiona");
    ASSERT_TRUE(c.save());
    EXPECT_EQ(row(10, "LP || '|' || NUMER_GEN || '|' || OPIS || '|' || OPERATOR || '|' || ID_OPERATOR || '|' || "
                      "ID_OSOBY || '|' || ID_ADRESU || '|' || NAZWA"),
              "10|500|poprawiona|KONTROLER|8|44|45|Nowak Anna");
    EXPECT_TRUE(vm.scalar("select ID_ROZL from VM_REJESTR where LP = 10").isNull());
    EXPECT_EQ(list.dataSet().State(), data::DataSetState::dsBrowse);
    EXPECT_EQ(list.fieldByName("OPERATOR").AsString(), "KONTROLER");
    EXPECT_EQ(f.ModalResult(), ui::mrOk);
}

TEST_F(FeeEdit, SettledFeeKeepsItsSettlementAndAmounts)
{
    at(11);
    EdycjaVmCtrl c;
    c.setDataSet(&list.dataSet());
    c.showFee();
    EXPECT_EQ(c.form().lbOstatnia->Caption(), "Opłata została już rozliczona");
    EXPECT_FALSE(c.form().m_KwotaNE->Enabled());
    EXPECT_FALSE(c.form().m_OdsNE->Enabled());
    list.dataSet().Edit();
    list.fieldByName("NUMERDOK").SetAsString("B3");
    c.form().cbRodzaj->SelectItem(kindIndex(c, "Zaświadczenie"));   // a self-settling kind
    c.form().m_KwotaNE->SetCaption(core::FormatCurr("0.00", zl(2100)));
    ASSERT_TRUE(c.save());
    EXPECT_EQ(row(11, "ID_ROZL || '|' || NUMERDOK || '|' || NUMER_GEN"), "7|B3|501");
}

TEST_F(FeeEdit, KindDecidesSettlementOfAnUnsettledFee)
{
    for (const auto& [kind, settled] : {std::pair{"Zaświadczenie", true}, std::pair{"Pełnomocnictwo", false}}) {
        SCOPED_TRACE(kind);
        at(10);
        EdycjaVmCtrl c;
        c.setDataSet(&list.dataSet());
        c.showFee();
        c.form().cbRodzaj->SelectItem(kindIndex(c, kind));
        ASSERT_TRUE(c.save());
        const core::Variant rozl = vm.scalar("select ID_ROZL from VM_REJESTR where LP = 10");
        if (settled)
            EXPECT_EQ(rozl.toInt(), 1);
        else
            EXPECT_TRUE(rozl.isNull());
    }
}

TEST_F(FeeEdit, PositiveRefundRefusedAndCancelKeepsTheList)
{
    at(10);
    EdycjaVmCtrl c;
    c.setDataSet(&list.dataSet());
    c.showFee();
    c.form().m_ZwrotDBCB->Click();
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(c.save());
    EXPECT_EQ(hook.Shown().back().text, "Niepoprawna kwota Velmora\nZwroty należy podawać z kwotą ujemną");
    EXPECT_EQ(row(10, "ZWROT || '|' || OPERATOR"), "0|ADMIN");
    c.form().bbCancel->Click();
    EXPECT_EQ(list.dataSet().State(), data::DataSetState::dsBrowse);
    EXPECT_EQ(list.fieldByName("ZWROT").AsInteger(), 0);
}

TEST_F(FeeEdit, PrintoutAfterTheRowIsStored)
{
    const fs::path res = fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "resources";
    fs::copy_file(res / "OPLATA.RTF", "OPLATA.RTF");
    at(10);
    EdycjaVmCtrl c;
    c.setDataSet(&list.dataSet());
    c.showFee();
    list.dataSet().Edit();
    list.fieldByName("NUMERDOK").SetAsString("X9");
    std::string storedWhenAsked;
    hook.Answer([&](ui::Form& box) {
        storedWhenAsked = row(10, "NUMERDOK");
        box.SetModalResult(ui::mrYes);
    });
    ASSERT_TRUE(c.save());
    EXPECT_EQ(storedWhenAsked, "X9");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("X9"), std::string::npos);
    EXPECT_NE(printed[0].find("Numer: 500 "), std::string::npos);

    // A failed update: nothing asked, nothing printed, the row stays in edit.
    vm.exec("CREATE EXCEPTION E_TEST 'odmowa zapisu'");
    vm.exec("CREATE TRIGGER VM_TEST_BU FOR VM_REJESTR BEFORE UPDATE AS BEGIN EXCEPTION E_TEST; END");
    at(10);
    EdycjaVmCtrl c2;
    c2.setDataSet(&list.dataSet());
    c2.showFee();
    const std::size_t shown = hook.Shown().size();
    EXPECT_ANY_THROW(c2.save());
    EXPECT_EQ(hook.Shown().size(), shown);
    EXPECT_EQ(printed.size(), 1u);
}

}  // namespace
