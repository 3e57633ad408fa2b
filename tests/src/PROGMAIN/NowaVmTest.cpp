// New fees over a real database: numbering, the stored row, validation, repeated saves,
// the printout made from the stored row, and the reduced edition's cash-desk queue.
#include "RealInput.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "NOMARIS/Podmiot.h"
#include "CapturedDocuments.h"
#include "PROGMAIN/NowaVmCtrl.h"
#include "PROGMAIN/NowaVmModel.h"
#include "PROGMAIN/OplMK.h"
#include "PROGMAIN/T_NowaVmFRM.h"
#include "components/NumEdit.h"
#include "VmDb.h"
#include "core/Files.h"
#include "core/NumberFormat.h"
#include "data/Field.h"
#include "dbf/DbfFile.h"
#include "dbf/Table.h"
#include "print/RtfDocument.h"
#include "ui/Button.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "core/Text.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBRadioGroup.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/UserInput.h"
#include "TestHelpers.h"

namespace fs = std::filesystem;

namespace {

// The database with three kinds, an operator logged in, and the test's own current folder
// (the templates are looked up there).
struct NewFee : ::testing::Test {
    VmDb vm;
    ui::ModalHook hook{FAIL_UNLESS_TEMPLATE_WARNING(hook)};
    fs::path oldCwd = fs::current_path();
    CapturedDocuments documents;
    std::vector<std::string>& printed = documents.texts;   // the filled documents' text

    NewFee()
    {
        vm.exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
        vm.exec("insert into VM_SLOW values (2, 'Zaświadczenie', 21, 1, 0, 'ZA')");
        vm.exec("insert into VM_SLOW values (3, 'Od czynności', 0, 0, 1, 'CZ')");
        vm.login(7, "KASJER");
        fs::current_path(vm.db().folder());
        NowaVmCtrl::selectPayer = [] { return nms::Podmiot(); };
    }
    ~NewFee() override
    {
        fs::current_path(oldCwd);
        NowaVmCtrl::queueSettings = [] { return NowaVmCtrl::QueueSettings(); };
    }
    static void copyTemplates()
    {
        const fs::path res = fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "resources";
        fs::copy_file(res / "OPLATA.RTF", "OPLATA.RTF", fs::copy_options::overwrite_existing);
        fs::copy_file(res / "ZWROT.RTF", "ZWROT.RTF", fs::copy_options::overwrite_existing);
    }
    // The form of a new fee, prepared as run() does, with a kind chosen and an amount typed.
    void fill(NowaVmCtrl& c, const std::string& kind, const std::string& amount = {}, bool prepare = true)
    {
        if (prepare) c.prepare();
        T_NowaVmFRM& f = c.form();
        f.cbRodzaj->SelectItem(kindIndex(c, kind));
        if (!amount.empty()) f.m_KwotaNE->SetCaption(amount);
        f.m_OplataCD.FieldByName("NAZWA").SetAsString("Jan Kowalski");
        f.m_OplataCD.FieldByName("ADRES").SetAsString("Ełk, ul. Długa 5");
    }
    int kindIndex(NowaVmCtrl& c, const std::string& name)
    {
        for (int i = 0; i < c.form().cbRodzaj->ItemCount(); ++i) {
            c.form().cbRodzaj->SelectItem(i);
            if (c.form().cbRodzaj->Caption() == name) return i;
        }
        ADD_FAILURE() << name;
        return 0;
    }
};

TEST_F(NewFee, SaveStoresTheRowWithItsNumbers)
{
    vm.exec("SET GENERATOR GEN_ID_UNO TO 99");
    NowaVmCtrl c;
    fill(c, "Zaświadczenie");
    c.form().m_OdsNE->SetCaption("1,50");
    c.form().m_OplataCD.FieldByName("OPIS").SetAsString(std::string(100, 'x'));
    c.form().m_ZapiszBB->Click();
    c.form().m_ZapiszBB->Click();

    ASSERT_EQ(vm.count("VM_REJESTR"), 2);
    EXPECT_EQ(vm.scalar("select min(NUMER_GEN) || '-' || max(NUMER_GEN) from VM_REJESTR").toString(), "100-101");
    const int lp = c.lastLp();
    EXPECT_EQ(c.form().lbOstatnia->Caption(),
              "Ostatnia opłata otrzymała numer " + std::to_string(lp) + " (nr.op.: 101)");
    const std::string w = " where LP = " + std::to_string(lp);
    EXPECT_EQ(vm.scalar("select KWOTA from VM_REJESTR" + w).toCurrency(), zl(2100));
    EXPECT_EQ(vm.scalar("select ODSETKI from VM_REJESTR" + w).toCurrency(), zl(150));
    EXPECT_EQ(vm.scalar("select ID_ROZL from VM_REJESTR" + w).toInt(), 1);   // kind settles itself
    EXPECT_TRUE(vm.scalar("select ID_OSOBY from VM_REJESTR" + w).isNull());
    EXPECT_TRUE(vm.scalar("select ID_ADRESU from VM_REJESTR" + w).isNull());
    EXPECT_EQ(vm.scalar("select DOKUMENT || '|' || OPERATOR || '|' || ID_OPERATOR || '|' || SESJA || '|' || "
                        "coalesce(WYCIAG, '') || '|' || ZWROT || '|' || NAZWA from VM_REJESTR" + w)
                  .toString(),
              "K|KASJER|7|0||0|Jan Kowalski");
    EXPECT_EQ(vm.scalar("select char_length(OPIS) from VM_REJESTR" + w).toInt(), 80);
    // No template in either folder: no question, nothing printed, the missing file told.
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_TRUE(isMissingTemplateWarning(hook.Shown()[0]) && isMissingTemplateWarning(hook.Shown()[1]));
    EXPECT_TRUE(printed.empty());
}

// The operator clicks into the amount (which shows the kind's 17,00 zł), types 14,50 and
// clicks "Zapisz": the fee is 14,50 zł, not 1 450 or 14 500.
TEST_F(NewFee, AnAmountTypedAfterAClickIsStoredAsTyped)
{
    NowaVmCtrl c;
    fill(c, "Pełnomocnictwo");
    T_NowaVmFRM& f = c.form();
    f.Show();
    ui::ClickMouseAt(*f.m_KwotaNE, 3, f.m_KwotaNE->Height() / 2);
    ui::TypeText(*f.m_KwotaNE, "14,50");
    ui::ClickMouseAt(*f.m_ZapiszBB, f.m_ZapiszBB->Width() / 2, f.m_ZapiszBB->Height() / 2);
    ASSERT_EQ(vm.count("VM_REJESTR"), 1);
    EXPECT_EQ(vm.scalar("select KWOTA from VM_REJESTR").toCurrency(), zl(1450));
}

// "14,50", Tab, "0,00" with real keys: Tab leaves the amount, the interest gets 0,00 and the
// fee stays 14,50 zł (not 1 450,00 from the second text run into the first).
TEST_F(NewFee, TabLeavesTheAmountForTheInterest)
{
    NowaVmCtrl c;
    fill(c, "Pełnomocnictwo");
    T_NowaVmFRM& f = c.form();
    real::show(f);
    f.m_KwotaNE->SetFocus();
    real::type(*f.m_KwotaNE, "14,50");
    real::tab(*f.m_KwotaNE);
    ASSERT_EQ(f.ActiveControl(), f.m_OdsNE);
    real::type(*f.m_OdsNE, "0,00");
    real::click(*f.m_ZapiszBB);
    ASSERT_EQ(vm.count("VM_REJESTR"), 1);
    EXPECT_EQ(vm.scalar("select KWOTA from VM_REJESTR").toCurrency(), zl(1450));
    EXPECT_EQ(vm.scalar("select ODSETKI from VM_REJESTR").toCurrency(), zl(0));
}

TEST_F(NewFee, KindOutsideAutomaticSettlementStaysUnsettled)
{
    NowaVmCtrl c;
    fill(c, "Pełnomocnictwo");
    ASSERT_TRUE(c.save());
    EXPECT_TRUE(vm.scalar("select ID_ROZL from VM_REJESTR").isNull());
    EXPECT_EQ(vm.scalar("select KWOTA from VM_REJESTR").toCurrency(), zl(1700));
}

struct Refusal {
    const char* name;
    bool refundBeforeKind;
    bool refundAfterKind;
    bool chooseKind;
    const char* amount;
    const char* message;   // null: stored
};

TEST_F(NewFee, ValidationRefusesAndStoresNothing)
{
    const Refusal cases[] = {
        {"negative fee", false, false, true, "-5,00", "Niepoprawna kwota Velmora"},
        {"refund ticked after the kind keeps the positive amount", false, true, true, nullptr,
         "Niepoprawna kwota Velmora\nZwroty należy podawać z kwotą ujemną"},
        {"no kind", false, false, false, "5,00", "Nie wybrano rodzaju opłaty"},
        {"refund ticked before the kind is negated", true, false, true, nullptr, nullptr},
        {"zero refund", true, false, true, "0", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        vm.exec("delete from VM_REJESTR");
        NowaVmCtrl c;
        c.prepare();
        T_NowaVmFRM& f = c.form();
        if (k.refundBeforeKind) f.m_ZwrotDBCB->Click();
        if (k.chooseKind) f.cbRodzaj->SelectItem(kindIndex(c, "Pełnomocnictwo"));
        if (k.refundAfterKind) f.m_ZwrotDBCB->Click();
        if (k.amount) f.m_KwotaNE->SetCaption(k.amount);
        if (k.message) hook.AnswerResult(ui::mrOk);
        const std::size_t shown = hook.Shown().size();
        EXPECT_EQ(c.save(), k.message == nullptr);
        if (k.message) {
            ASSERT_EQ(hook.Shown().size(), shown + 1);
            EXPECT_EQ(hook.Shown().back().text, k.message);
            EXPECT_EQ(hook.Shown().back().caption, "Błąd");
            EXPECT_EQ(vm.count("VM_REJESTR"), 0);
        } else {
            EXPECT_EQ(vm.count("VM_REJESTR"), 1);
        }
    }
    EXPECT_EQ(vm.scalar("select KWOTA from VM_REJESTR").toCurrency(), core::Currency());
}

TEST_F(NewFee, RefundBeforeKindIsStoredNegative)
{
    NowaVmCtrl c;
    c.prepare();
    c.form().m_ZwrotDBCB->Click();
    c.form().cbRodzaj->SelectItem(kindIndex(c, "Pełnomocnictwo"));
    EXPECT_EQ(c.form().m_KwotaNE->GetCurValue(), zl(-1700));
    ASSERT_TRUE(c.save());
    EXPECT_EQ(vm.scalar("select KWOTA from VM_REJESTR").toCurrency(), zl(-1700));
    EXPECT_EQ(vm.scalar("select ZWROT from VM_REJESTR").toInt(), 1);
}

TEST_F(NewFee, BaseTimesRateGivesAmountAndAmountDue)
{
    NowaVmCtrl c;
    c.prepare();
    T_NowaVmFRM& f = c.form();
    EXPECT_FALSE(f.m_StawkaNE->Visible());
    f.cbRodzaj->SelectItem(kindIndex(c, "Od czynności"));
    EXPECT_TRUE(f.m_WekselTP->Visible());
    EXPECT_TRUE(f.m_StawkaNE->Visible());
    f.m_PodstawaNE->SetCaption("1200,00");
    f.m_StawkaNE->SetCaption("0,05");
    f.m_StawkaNE->OnExit(f.m_StawkaNE);
    ASSERT_TRUE(c.save());
    EXPECT_EQ(vm.scalar("select KWOTA from VM_REJESTR").toCurrency(), zl(6000));
    EXPECT_EQ(vm.scalar("select NAL_STAWKA from VM_REJESTR").toCurrency(), zl(6000));
    EXPECT_EQ(vm.scalar("select PODSTAWA from VM_REJESTR").toCurrency(), zl(120000));
}

TEST_F(NewFee, PayerCancelledLeavesTypedPayerWithoutIds)
{
    NowaVmCtrl c;
    fill(c, "Pełnomocnictwo");
    c.form().m_OplataCD.FieldByName("ID_OSOBY").SetAsInteger(5);
    c.form().btWybOsobe->Click();
    EXPECT_TRUE(c.form().m_OplataCD.FieldByName("NAZWA").IsNull());
    EXPECT_TRUE(c.form().m_NazwiskoTE->Enabled());
    c.form().m_OplataCD.FieldByName("NAZWA").SetAsString("Anna Nowak");
    ASSERT_TRUE(c.save());
    EXPECT_TRUE(vm.scalar("select ID_OSOBY from VM_REJESTR").isNull());
    EXPECT_EQ(vm.scalar("select NAZWA from VM_REJESTR").toString(), "Anna Nowak");
}

// Repeated saves: each stored with its own numbers and printout; failures are counted.
TEST_F(NewFee, SaveManyStoresCountAndReportsFailures)
{
    copyTemplates();
    vm.exec("CREATE EXCEPTION E_TEST 'odmowa zapisu'");
    vm.exec("CREATE TRIGGER VM_TEST_BI FOR VM_REJESTR BEFORE INSERT AS BEGIN "
            "IF (NEW.NUMER_GEN = 2) THEN EXCEPTION E_TEST; END");
    NowaVmCtrl c;
    fill(c, "Pełnomocnictwo");
    hook.Answer([](ui::Form& d) {
        d.Find<ui::SpinEdit>("edNumOplat")->SetValue(3);
        d.Find<ui::Button>("BitBtn1")->Click();
    });
    for (int i = 0; i < 2; ++i) hook.AnswerResult(ui::mrYes);   // the two stored fees' questions
    hook.AnswerResult(ui::mrOk);                                  // the failure report
    c.form().btZapiszWielokrotnie->Click();

    EXPECT_EQ(vm.count("VM_REJESTR"), 2);
    EXPECT_EQ(vm.scalar("select list(NUMER_GEN) from (select NUMER_GEN from VM_REJESTR order by 1)").toString(), "1,3");
    ASSERT_EQ(printed.size(), 2u);
    // Each printout carries the numbers that were stored.
    EXPECT_NE(printed[0].find("Numer: 1 "), std::string::npos) << printed[0];
    EXPECT_NE(printed[1].find("Numer: 3 "), std::string::npos) << printed[1];
    const auto& last = hook.Shown().back();
    EXPECT_EQ(last.caption, "Błąd");
    EXPECT_NE(last.text.find("Nie zapisano 1 z 3 opłat."), std::string::npos) << last.text;
    EXPECT_NE(last.text.find("odmowa zapisu"), std::string::npos) << last.text;
}

TEST_F(NewFee, PrintoutOfferedOnlyForStoredFeeAndNoMeansNoDocument)
{
    copyTemplates();
    NowaVmCtrl c;
    fill(c, "Pełnomocnictwo");
    hook.AnswerResult(ui::mrNo);
    ASSERT_TRUE(c.save());
    EXPECT_EQ(hook.Shown().back().text, "Wydrukować potwierdzenie opłaty  ?");
    EXPECT_EQ(hook.Shown().back().caption, "Uwaga");
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(vm.count("VM_REJESTR"), 1);

    vm.exec("CREATE EXCEPTION E_TEST 'odmowa zapisu'");
    vm.exec("CREATE TRIGGER VM_TEST_BI FOR VM_REJESTR BEFORE INSERT AS BEGIN EXCEPTION E_TEST; END");
    const std::size_t shown = hook.Shown().size();
    EXPECT_ANY_THROW(c.save());
    EXPECT_EQ(hook.Shown().size(), shown);   // no question for a fee that was not stored
}

// Our templates use only the confirmation's macros; the refund request gets its own, and
// what the payer's name holds reaches the document as typed, RTF's own marks included.
TEST_F(NewFee, TemplatesFilledFromTheFee)
{
    copyTemplates();
    NowaVmCtrl c;
    c.prepare();
    c.form().m_ZwrotDBCB->Click();
    fill(c, "Pełnomocnictwo", "-50,00", false);
    c.form().m_OplataCD.FieldByName("NAZWA").SetAsString("Firma {Łąka} \\par B");
    hook.AnswerResult(ui::mrYes);
    ASSERT_TRUE(c.save());
    EXPECT_EQ(hook.Shown().back().text, "Wydrukować wniosek o zwrot opłaty ?");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("pięćdziesiąt  zł"), std::string::npos) << printed[0];
    EXPECT_NE(printed[0].find("Firma {Łąka} \\par B"), std::string::npos) << printed[0];
    EXPECT_NE(printed[0].find("KASJER"), std::string::npos);
    EXPECT_NE(printed[0].find("Numer: " + std::to_string(c.lastNumber()) + " "), std::string::npos);

    const std::size_t shown = hook.Shown().size();
    ptr::Pattern& pattern = c.buildMacros();
    for (const char* t : {"OPLATA.RTF", "ZWROT.RTF"}) {
        pattern.fileName = t;
        EXPECT_TRUE(pattern.processEx()) << t;
    }
    EXPECT_EQ(hook.Shown().size(), shown);   // no unknown macro reported
    EXPECT_EQ(&pattern, &NowaVmCtrl::pattern());
}

// The template is the current folder's, else the one beside the program; with neither the
// operator is told which file is missing and where it was looked for, and the fee is stored.
TEST_F(NewFee, TemplateFromTheCurrentFolderElseBesideTheProgramElseAWarning)
{
    const std::string beside = core::programFolder() + "OPLATA.RTF";
    struct Remove {
        std::string path;
        ~Remove() { fs::remove(path); }
    } removeBeside{beside};
    NowaVmCtrl c;
    fill(c, "Pełnomocnictwo");

    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(c.save());
    ASSERT_EQ(hook.Shown().size(), 1u);
    const std::string& warning = hook.Shown()[0].text;
    EXPECT_EQ(hook.Shown()[0].caption, "Uwaga");
    EXPECT_NE(warning.find("\"OPLATA.RTF\""), std::string::npos) << warning;
    EXPECT_NE(warning.find(fs::current_path().string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(core::ExcludeTrailingPathDelimiter(core::programFolder())), std::string::npos) << warning;
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(vm.count("VM_REJESTR"), 1);

    const fs::path res = fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "resources";
    fs::copy_file(res / "OPLATA.RTF", beside, fs::copy_options::overwrite_existing);
    hook.AnswerResult(ui::mrYes);
    ASSERT_TRUE(c.save());
    EXPECT_EQ(hook.Shown().back().text, "Wydrukować potwierdzenie opłaty  ?");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("KASJER"), std::string::npos) << "the template beside the program, filled";

    std::ofstream("OPLATA.RTF") << "{\\rtf1 Wzorzec z folderu biezacego @KWOTA()\\par}";
    hook.AnswerResult(ui::mrYes);
    ASSERT_TRUE(c.save());
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_NE(printed[1].find("Wzorzec z folderu biezacego"), std::string::npos) << printed[1];
    EXPECT_EQ(vm.count("VM_REJESTR"), 3);
}

TEST(OplMKAmount, PaddedToElevenNeverCut)
{
    const std::string five = OplMK::amountField(zl(500));
    EXPECT_EQ(five, std::string(7, ' ') + core::FormatCurr("0.00", zl(500)));
    EXPECT_EQ(OplMK::amountField(zl(-5000)), std::string(5, ' ') + core::FormatCurr("0.00", zl(-5000)));
    const std::string big = core::FormatCurr("###,###,###,##0.00", zl(1234567890));
    ASSERT_GT(core::charLength(big), 11u);
    EXPECT_EQ(OplMK::amountField(zl(1234567890)), big);
}

// Reduced edition: a stored cash fee goes to the cash desk's queue table.
struct CashQueue : NewFee {
    std::string folder = vm.db().folder() + "/kasa/";
    CashQueue()
    {
        fs::create_directories(folder);
        NowaVmCtrl::queueSettings = [this] { return NowaVmCtrl::QueueSettings{true, folder}; };
    }
    void createQueue()
    {
        dbf::DbfFile::create(folder + "KOLEJKA.DBF",
                             {{"CZAS", 'C', 8}, {"RODZAJ", 'C', 2}, {"OPERATOR", 'C', 10}, {"KWOTA", 'N', 12, 2},
                              {"NRWPLATY", 'C', 10}, {"IMIENAZW", 'C', 80}, {"ADRES", 'C', 80},
                              {"NUMER_EWID", 'C', 20}, {"KWOTAZAL", 'N', 12, 2}, {"KWOTAODS", 'N', 12, 2},
                              {"KWOTAKOS", 'N', 12, 2}, {"DATA", 'D', 8}, {"NRRATY", 'C', 80}, {"NIP", 'C', 13}});
    }
    std::string dump()
    {
        const std::string src = std::getenv("VELMORA_SOURCE_DIR");
        const std::string out = folder + "dump.txt";
        const std::string cmd = "/usr/bin/python3 " + src + "/tests/platform/dbf/dbfread_dump.py '" + folder +
                                "KOLEJKA.DBF' '" + out + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(out);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all;
    }
};

TEST_F(CashQueue, CashFeeAppendedAfterItsRow)
{
    createQueue();
    NowaVmCtrl c(true);
    fill(c, "Zaświadczenie");
    c.form().m_OplataCD.FieldByName("NUMERDOK").SetAsString("AB/12");
    ASSERT_TRUE(c.save());
    c.form().dbFormaWplaty->SetItemIndex(0);   // a bank transfer: not for the cash desk
    ASSERT_TRUE(c.save());
    const std::string d = dump();
    std::istringstream lines(d);
    std::string header, rec, extra;
    std::getline(lines, header);
    std::getline(lines, rec);
    EXPECT_FALSE(std::getline(lines, extra)) << d;
    const int lp = vm.scalar("select min(LP) from VM_REJESTR").toInt();
    EXPECT_NE(rec.find("'ZA'|'VELMORA'|21.0|'" + std::to_string(lp) + "'|'Jan Kowalski'|'Ełk, ul. Długa 5'|'AB/12'"),
              std::string::npos)
        << rec;
}

TEST_F(CashQueue, MissingQueueWarnsAndFailedRowAppendsNothing)
{
    NowaVmCtrl c(true);
    fill(c, "Pełnomocnictwo");
    hook.AnswerResult(ui::mrOk);
    ASSERT_TRUE(c.save());
    ASSERT_EQ(hook.Shown().size(), 2u);  // then the missing template
    EXPECT_EQ(hook.Shown()[0].caption, "UWAGA !");
    EXPECT_EQ(hook.Shown()[0].text, "Nie znaleziono pliku " + folder + "KOLEJKA.DBF");
    EXPECT_EQ(vm.count("VM_REJESTR"), 1);

    createQueue();
    vm.exec("CREATE EXCEPTION E_TEST 'odmowa zapisu'");
    vm.exec("CREATE TRIGGER VM_TEST_BI FOR VM_REJESTR BEFORE INSERT AS BEGIN EXCEPTION E_TEST; END");
    EXPECT_ANY_THROW(c.save());
    const std::string d = dump();
    EXPECT_EQ(std::count(d.begin(), d.end(), '\n'), 1) << d;   // the header only
}

}  // namespace
