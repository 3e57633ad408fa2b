// Receipt positions from posted rows, without a database: grouping of the four members,
// the amounts by posting type, the refund form, the instalment 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "data/Params.h"
#include "konta/KWITY/KwityZKsiegowan.h"

namespace fs = std::filesystem;
using namespace kwity;
using core::Currency;
using data::FieldType;

namespace {

// The raw value carries four decimal places, so one grosz is 100 raw units: gr(300) is raw 30000,
// which is 3.00.
Currency gr(std::int64_t grosze) { return Currency::fromRaw(grosze * 100); }

// Each test gets an emptied folder of its own, named after the test, and starts with no rows in ds
// and no receipts in k.
struct AddKwitT : ::testing::Test {
    AddKwitT() {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "addkwit" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before a test can read it. The two paths need not exist: the tests only
        // compare them with the key's Wzorzec to see which form was chosen.
        std::ofstream(folder / "VELMORA.INI") << "[WYDRUK]\nK103 PATH=/w/K103.DOK\nKW PATH=/w/KW.DOK\n";
        ds.AddField("DATA_KSG", FieldType::ftDateTime);
        for (const char* n : {"ID_ZOBOW", "RATA", "ID_KONTA_W", "NUMER_WPL", "ID_SYSTEMU"})
            ds.AddField(n, FieldType::ftInteger);
        for (const char* n : {"KWOTA"}) ds.AddField(n, FieldType::ftCurrency);
        ds.AddField("TYP", FieldType::ftString, 1);
        ds.AddField("NAZ_ZOBOW", FieldType::ftString, 60);
        ds.AddField("NOTES", FieldType::ftString, 60);
        ds.CreateDataSet();
    }
    // The settings outlive the fixture, so they are reset here; otherwise they would still name
    // this test's folder afterwards.
    ~AddKwitT() override { core::SetProgramSettings({}); }

    // Posting leaves the new row current, and AddKwit(ds) takes just that row. Callers therefore
    // alternate row() and AddKwit(); rows added earlier stay in ds but are not read again.
    void row(int nrWpl, const char* typ, std::int64_t grosze, int rata = 2, int zob = 16) {
        ds.Append();
        ds.FieldByName("DATA_KSG").SetAsDateTime(46000);
        ds.FieldByName("ID_ZOBOW").SetAsInteger(zob);
        ds.FieldByName("RATA").SetAsInteger(rata);
        ds.FieldByName("ID_KONTA_W").SetAsInteger(1234);
        ds.FieldByName("NUMER_WPL").SetAsInteger(nrWpl);
        ds.FieldByName("ID_SYSTEMU").SetAsInteger(8);
        ds.FieldByName("KWOTA").SetAsCurrency(gr(grosze));
        ds.FieldByName("TYP").SetAsString(typ);
        ds.FieldByName("NAZ_ZOBOW").SetAsString("Podatek");
        ds.FieldByName("NOTES").SetAsString("uwagi");
        ds.Post();
    }
    // Carries the same data as row(), but as parameters and with liability 0. Passing "L" as razem
    // yields the combined-liability name on the receipt.
    static data::Params params(int nrWpl, const char* typ, std::int64_t grosze, const char* razem = "", int rata = 0) {
        data::Params p;
        p.CreateParam("NUMER_WPL").SetAsInteger(nrWpl);
        p.CreateParam("TYP").SetAsString(typ);
        p.CreateParam("KWOTA").SetAsCurrency(gr(grosze));
        p.CreateParam("RAZEM").SetAsString(razem);
        p.CreateParam("ID_ZOBOW").SetAsInteger(0);
        p.CreateParam("RATA").SetAsInteger(rata);
        p.CreateParam("ID_KONTA_W").SetAsInteger(1234);
        p.CreateParam("ID_SYSTEMU").SetAsInteger(8);
        return p;
    }

    fs::path folder;
    data::ClientDataSet ds;
    KwityZKsiegowan k;
};

} // namespace

TEST_F(AddKwitT, DatasetRowsJoinOneReceiptNumberedByTheLast) {
    k.setPlatnik("Jan Nowak", "Łódź", "526");
    for (int nr : {5, 6, 7}) {
        // Amounts are 10.05, 10.06 and 10.07, distinct so that a mixed-up position shows. The
        // middle row is a prolongation and the last one has instalment 0.
        row(nr, nr == 6 ? "C" : "W", 1000 + nr, nr == 7 ? 0 : 2);
        k.AddKwit(ds);
    }
    TKwity& m = k.kwity();
    ASSERT_EQ(m.size(), 1u);
    const TKwit& kw = m.begin()->second;
    // Three payment numbers still make one receipt, so the number is not part of the grouping
    // here; each added row overwrites Nr and 7 remains.
    EXPECT_EQ(kw.Nr, 7);
    EXPECT_TRUE(kw.NrNadany);
    ASSERT_EQ(kw.size(), 3u);
    EXPECT_EQ(kw[1].KwotaP, gr(1006));      // "C" stays in the principal...
    EXPECT_EQ(kw[1].Prolongata, gr(1006));  // ...and shows as prolongation
    // Instalment 0 is shown as "1" by this overload, unlike the procedure-style one tested at the
    // end.
    EXPECT_EQ(kw[2].NrRaty, "1");
    // The prolongation of 10.06 sits in two fields but counts once: the sum is 30.18, not 40.24.
    EXPECT_EQ(kw.Suma(), gr(1005 + 1006 + 1007));
    EXPECT_EQ(m.begin()->first.Wzorzec, "/w/K103.DOK");
    EXPECT_EQ(m.NazwaPlatnika, "Jan Nowak");
    EXPECT_EQ(kw[0].Rodzaj, "P");
}

TEST_F(AddKwitT, DatasetInterestCostsAndRefund) {
    // Must be set before AddKwit, because the kind is stored in the position as it is added: "Z"
    // here for interest and costs, where the previous test gets "P".
    k.m_Biezaca = false;
    struct Case { const char* typ; Currency kz, ods, kos; const char* rodzaj; const char* wzorzec; } cases[] = {
        {"D", {}, gr(300), {}, "Z", "/w/K103.DOK"},
        {"K", {}, {}, gr(300), "Z", "/w/K103.DOK"},
        {"Z", gr(300), {}, {}, "R", "/w/KW.DOK"},
    };
    for (const Case& c : cases) {
        // Rows of one account and liability join one receipt, so without clearing, kw[0] could
        // still be the position of an earlier case.
        k.kwity().Clear();
        row(9, c.typ, 300);
        k.AddKwit(ds);
        const auto& [key, kw] = *k.kwity().begin();
        EXPECT_EQ(kw[0].KwotaP, Currency()) << c.typ;
        EXPECT_EQ(kw[0].KwotaZ, c.kz) << c.typ;
        EXPECT_EQ(kw[0].Ods, c.ods) << c.typ;
        EXPECT_EQ(kw[0].Koszty, c.kos) << c.typ;
        // A refund keeps a positive total; only its kind "R" and the KW form tell it from a
        // payment.
        EXPECT_EQ(kw[0].Razem, gr(300)) << c.typ;
        EXPECT_EQ(kw[0].Rodzaj, c.rodzaj) << c.typ;
        EXPECT_EQ(key.Wzorzec, c.wzorzec) << c.typ;
    }
}

TEST_F(AddKwitT, ParameterRowsSumIntoOnePositionPerPaymentNumber) {
    // Three rows numbered 12 fall into one position, 100.00 + 2.50 + 11.00 = 113.50, each type in
    // its own field. Number 13 opens a second receipt, so here the payment number does separate
    // receipts.
    k.AddKwit(params(12, "W", 10000, "L"));
    k.AddKwit(params(12, "D", 250, "L"));
    k.AddKwit(params(12, "K", 1100, "L"));
    k.AddKwit(params(13, "W", 500, "L", 3));
    TKwity& m = k.kwity();
    ASSERT_EQ(m.size(), 2u);
    const TKwit& a = m.begin()->second;
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a.Nr, 12);
    EXPECT_EQ(a[0].KwotaP, gr(10000));
    EXPECT_EQ(a[0].Ods, gr(250));
    EXPECT_EQ(a[0].Koszty, gr(1100));
    EXPECT_EQ(a[0].Razem, gr(11350));
    EXPECT_EQ(a[0].IdZobow, 0);
    EXPECT_EQ(a[0].NazZob, "Łączne zobowiązanie pieniężne");
    // Instalment 0 becomes "1", while the 3 given for receipt 13 is kept.
    EXPECT_EQ(a[0].NrRaty, "1");
    EXPECT_EQ(std::next(m.begin())->second[0].NrRaty, "3");
}

TEST_F(AddKwitT, ParameterProlongationFeeIsPaidAsPrincipalToo) {
    k.AddKwit(params(4, "C", 5000, "L"));
    const TKwit& kw = k.kwity().begin()->second;
    EXPECT_EQ(kw[0].Prolongata, gr(5000));
    // The fee is counted once: the total is 50.00, not 100.00.
    EXPECT_EQ(kw[0].Razem, gr(5000));
    EXPECT_EQ(kw.Suma(), gr(5000));
}

TEST_F(AddKwitT, ParameterEmptyTypeFailsWithThePrefix) {
    try {
        k.AddKwit(params(4, "", 5000, "L"));
        // Reached only when AddKwit did not throw, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const std::exception& e) {
        // rfind with position 0 can match only at the start, so this is a prefix check; whatever
        // follows the carriage return is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Błąd przy przygotowaniu kwitu wpłaty bieżącej\r", 0), 0u);
    }
}

TEST_F(AddKwitT, ProcedureStyleMembersGroupByLiabilityAndKeepInstalmentZero) {
    data::Params proc;
    // The receipt number comes from NR_WPL, so a.Nr is 77 although every row carries payment
    // number 1.
    proc.CreateParam("NR_WPL").SetAsInteger(77);
    proc.CreateParam("KWOTA_WPL").SetAsCurrency(gr(400));
    // An interest row takes its amount from KWOTA_WPL, 4.00, and not the 9.00 in the row. The "W"
    // row below does use its own 9.00.
    row(1, "D", 900, 0, 16);
    k.AddKwit(proc, ds);
    row(1, "W", 900, 0, 17);
    k.AddKwit(proc, ds);
    row(1, "Z", 900, 0, 17);
    k.AddKwit(proc, ds);
    TKwity& m = k.kwity();
    ASSERT_EQ(m.size(), 2u);
    const TKwit& a = m.begin()->second;
    // The key's Nr holds the liability, 16 or 17, whereas the receipt's own Nr holds the payment
    // number.
    EXPECT_EQ(m.begin()->first.Nr, 16);
    EXPECT_EQ(a.Nr, 77);
    EXPECT_EQ(a[0].Ods, gr(400));
    EXPECT_EQ(a[0].KwotaP, Currency());
    EXPECT_EQ(a[0].NrRaty, "0");
    const TKwit& b = std::next(m.begin())->second;
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].KwotaP, gr(900));
    EXPECT_EQ(b[1].Rodzaj, "P");   // never "R" here
    try {
        // With no NR_WPL the call has to throw, and with the arrears prefix rather than the
        // current-payment one.
        data::Params bezNumeru;
        k.AddKwit(bezNumeru, ds);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Błąd przy przygotowaniu kwitu wpłaty zaległej\r", 0), 0u);
    }
}
