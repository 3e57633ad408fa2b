// Ledger ids and the posting record: order, rows written and read, field codes.
#include <gtest/gtest.h>

#include <map>

#include "KontaFixtures.h"
#include "core/NumberFormat.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/ObKernel.h"
#include "konta/TIdK.h"

using namespace konta;

// Checks the ledger's id pairs, the posting record and the text helper for receipts. Ids are
// compared and used as map keys. A posting is written to a dataset row, read back from it, and
// shown or matched field by field through numeric codes. Rows are changed between Edit and Post,
// and a refused type leaves the record as it was.
TEST(LedgerIds, OrderByFirstThenSecondIdWithTheExactKey) {
    EXPECT_TRUE(TIdKK(1, 5) < TIdKK(1, 7));
    EXPECT_TRUE(TIdKK(1, 7) < TIdKK(2, 0));
    EXPECT_FALSE(TIdKK(2, 0) < TIdKK(1, 7));
    // (0, 99999999) and (1, -1) share the key: one map entry.
    std::map<TIdKK, int> m;
    m[TIdKK(0, 99999999)] = 1;
    // Neither key orders before the other, so this write lands on the entry made above and
    // replaces its 1 with 2.
    m[TIdKK(1, -1)] = 2;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.begin()->second, 2);
    TIdKW undefined;
    EXPECT_EQ(undefined.getId1(), -1);
    EXPECT_EQ(undefined.getId2(), -1);

    TLstIdKK l;
    EXPECT_EQ(l.FindKontaK(4), -1);
    l.push_back(TIdKK(3, 10));
    l.push_back(TIdKK(4, 11));
    l.push_back(TIdKK(4, 12));
    // Two pairs start with 4; the one added first answers, giving 11 and not 12.
    EXPECT_EQ(l.FindKontaK(4), 11);
    EXPECT_EQ(l.FindKontaK(5), -1);
}

TEST(PostingRecord, NewPostingWritesItsDefaultsAndNulls) {
    auto ds = kt::obKsieg();
    TKsiegowanie k;
    k.setIdKK(TIdKK(7, 100001));
    k.setIdKW(TIdKW(8, 3));
    k.setForma("   ");
    kt::dopisz(*ds, k);
    ds->First();
    EXPECT_EQ(ds->FieldByName("TYP").AsString(), "P");
    EXPECT_EQ(ds->FieldByName("BIEZACE").AsString(), "T");
    EXPECT_EQ(ds->FieldByName("STATUS").AsString(), "N");
    EXPECT_EQ(ds->FieldByName("KASA").AsString(), "N");
    EXPECT_EQ(ds->FieldByName("BUDZET").AsString(), "N");
    EXPECT_EQ(ds->FieldByName("OB_WYM").AsString(), "R");
    EXPECT_EQ(ds->FieldByName("RAZEM").AsString(), " ");
    for (const char* n : {"RODZAJ_PO", "FORMA", "DATA_RLZ", "POTWODB"}) EXPECT_TRUE(ds->FieldByName(n).IsNull()) << n;
    // Without an id of its own the column takes the first id of IdKK, 7, not the 8 of IdKW. Once
    // setIdZobowW is called, its 9 wins.
    EXPECT_EQ(ds->FieldByName("ID_ZOBOW_W").AsInteger(), 7);
    k.setIdZobowW(9);
    ds->Edit();
    k.ToDS(*ds);
    ds->Post();
    EXPECT_EQ(ds->FieldByName("ID_ZOBOW_W").AsInteger(), 9);

    // Read back: a NULL kind of notice reads 0, an empty VAT letter 'N'.
    ds->Edit();
    ds->FieldByName("STAWKA_VAT").SetAsString("");
    ds->Post();
    TKsiegowanie r(*ds);
    EXPECT_EQ(r.GetRodzajPO(), 0);
    EXPECT_EQ(r.getStawkaVat(), 'N');
    EXPECT_EQ(r.getIdKK(), TIdKK(7, 100001));
    EXPECT_EQ(r.getNazwaTypu(), "przypis");
}

TEST(PostingRecord, UnknownTypeIsRefusedAndAssignmentKeepsTheNameWithTheType) {
    TKsiegowanie k;
    k.setTyp('W');
    try {
        k.setTyp('X');
        FAIL();
    } catch (const EZlyTypKsg& e) {
        EXPECT_STREQ(e.what(), "Próba przypisania złego typu księgowania");
    }
    // The refused 'X' changed neither the letter nor its name.
    EXPECT_EQ(k.getTyp(), 'W');
    EXPECT_EQ(k.getNazwaTypu(), "wpłata");
    TKsiegowanie a;
    a = k;
    EXPECT_EQ(a.getNazwaTypu(), "wpłata");
    // A row whose type is unknown fails the read the same way.
    auto ds = kt::obKsieg();
    kt::dopisz(*ds, TKsiegowanie());
    ds->Edit();
    // The letter is put straight into the row, as setTyp would refuse it before it got there.
    ds->FieldByName("TYP").SetAsString("X");
    ds->Post();
    EXPECT_THROW(TKsiegowanie{*ds}, EZlyTypKsg);
}

TEST(PostingRecord, FieldCodes) {
    kt::NazwyZobow nazwy;
    TKsiegowanie k = kt::ksg(15, 'P', 1234.5, 3, kt::d(2024, 3, 15));
    k.SetDataKsg(0);
    struct Case {
        int code;
        std::string text;
    };
    const std::string kwota = core::FormatCurr("###,###,##0.00", kt::zl(1234.5)) + " zł";
    for (const Case& c : {Case{0, "15"}, Case{1, "PP"}, Case{2, "przypis"}, Case{4, "3"}, Case{6, kwota},
                          Case{9, "0"}, Case{10, "15.03.2024"}, Case{12, "Beżące"}, Case{13, "N"}, Case{14, ""}})
        EXPECT_EQ(k.TekstPola(c.code), c.text) << c.code;
    // Code 1 compares the text with the letter's code: "80" is 'P'.
    EXPECT_TRUE(k.PoleRowne(1, "80"));
    EXPECT_FALSE(k.PoleRowne(1, "79"));
    EXPECT_TRUE(k.PoleRowne(0, "15"));
    // Amounts are compared as values: the decimal comma is parsed and no currency suffix is
    // needed. Text that is no number throws instead of comparing unequal.
    EXPECT_TRUE(k.PoleRowne(6, "1234,5"));
    EXPECT_TRUE(k.PoleRowne(12, "1"));
    // Code 14 has a null value, which matches nothing, not even the empty text TekstPola shows for
    // it.
    for (const char* t : {"", "0", "x"}) EXPECT_FALSE(k.PoleRowne(14, t));
    EXPECT_TRUE(k.WartoscPola(14).isNull());
    EXPECT_THROW(k.PoleRowne(6, "abc"), core::EConvertError);

    TKsiegowanie l = kt::ksg(16, 'W', 50, 1, kt::d(2024, 3, 15), true, 2);
    EXPECT_EQ(l.TekstPola(1), "ŁW");
    const TGridCols cols{{4, 10}, {1, 10}, {10, 10}, {6, 10}};
    // Fields come in the order of cols and each is followed by the separator, the last one too.
    // The 10 beside each code does not pad the text.
    EXPECT_EQ(k.Wiersz(cols, " ", ""), "3 PP 15.03.2024 " + kwota + " ");
    EXPECT_EQ(TekstKwoty(core::Currency()), "");
    EXPECT_EQ(TekstKwoty(kt::zl(1234.5)), kwota);
}

TEST(LedgerHelpers, WstawCoBreaksReceiptTexts) {
    const std::string s = WstawCo(std::string(130, 'a'), "\r\n", 60, -1);
    // The two characters of a break count towards the next 60, so the second piece holds 58
    // letters and 12 remain: 60 + 58 + 12 = 130.
    EXPECT_EQ(s, std::string(60, 'a') + "\r\n" + std::string(58, 'a') + "\r\n" + std::string(12, 'a'));
    // Width 2 counts letters, not their UTF-8 bytes. The last argument 1 stops after one break,
    // where -1 above sets as many as the text needs.
    EXPECT_EQ(WstawCo("ąęćżź", "|", 2, 1), "ąę|ćżź");
}
