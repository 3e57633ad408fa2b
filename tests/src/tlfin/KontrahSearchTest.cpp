// The contractor record, the tax-number condition and the search statement, the latter run
// on the budget ledger's contractors.
#include <gtest/gtest.h>

#include <vector>

#include "BudgetDb.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "tlfin/TLKontrahent.h"

namespace {

using Numbers = std::vector<int>;

// Checks the contractor search first as SQL text and then by its results. The NipCondition tests
// compare generated conditions without a connection, while the KontrahSearch tests fill in
// criteria, run the resulting statement on the budget ledger and compare contractor numbers.
// numbersOf joins the two halves: it returns the numbers in row order, so the expected lists also
// fix the sorting, and no rows give an empty list. The last test follows a row into a TLKontrahent
// record and reads the group memberships.
Numbers numbersOf(mng::ConnectionMan* connection, const std::string& sql) {
    mng::StreamDB rows(connection->createQuery());
    rows.openSQL(sql);
    Numbers found;
    for (rows.first(); !rows.isEof(); rows.next()) found.push_back(rows.fieldByName("NR_KONTRAH").AsInteger());
    return found;
}

}  // namespace

TEST(NipCondition, FormsOfTheTypedNumber) {
    // Separators are dropped and the digits regrouped as 3-3-2-2 and 3-2-2-3. Ten digits are
    // compared for equality, fewer as a prefix: 1234567 gives 123-456-7% and 123-45-67%. Up to
    // three characters need no dash, so one condition is left. Beyond ten, the dashed forms use
    // the first ten digits. Blanks alone give no condition, but dashes alone give LIKE '%'.
    const struct {
        const char* typed;
        const char* condition;
    } cases[] = {
        {"123-456-78-90", "((NIP = '1234567890') OR (NIP = '123-456-78-90') OR (NIP = '123-45-67-890'))"},
        {" 1234567890 ", "((NIP = '1234567890') OR (NIP = '123-456-78-90') OR (NIP = '123-45-67-890'))"},
        {"123-45", "((NIP LIKE '12345%') OR (NIP LIKE '123-45%') OR (NIP LIKE '123-45%'))"},
        {"1234567", "((NIP LIKE '1234567%') OR (NIP LIKE '123-456-7%') OR (NIP LIKE '123-45-67%'))"},
        {"12_3", "((NIP LIKE '123%'))"},
        {"--", "((NIP LIKE '%'))"},
        {"1'2", "((NIP LIKE '1''2%'))"},
        {"123456789012", "((NIP LIKE '123456789012%') OR (NIP = '123-456-78-90') OR (NIP = '123-45-67-890'))"},
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tlfin::nipCondition(nullptr, c.typed, "NIP"), c.condition) << c.typed;
}

TEST(NipCondition, OrderColumnAndQuoting) {
    EXPECT_EQ(tlfin::quoteText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(tlfin::safeOrderColumn("nazwa"), "NAZWA");
    // A column name goes into ORDER BY unquoted, so text that is not a known column is replaced by
    // NR_KONTRAH instead of being escaped.
    EXPECT_EQ(tlfin::safeOrderColumn("NAZWA; DROP TABLE B_KONTRA"), "NR_KONTRAH");
    EXPECT_EQ(tlfin::safeOrderColumn(""), "NR_KONTRAH");
}

// The fixture has the same name as the criteria type, which is therefore written
// tlfin::KontrahSearch in the tests.
class KontrahSearch : public BudgetDb {};

TEST_F(KontrahSearch, FieldsFindTheirContractors) {
    struct Case {
        const char* what;
        tlfin::KontrahSearch search;
        Numbers expected;
    };
    // Starts from default criteria, so only what the case sets can narrow the search.
    auto with = [](auto set) {
        tlfin::KontrahSearch s;
        set(s);
        return s;
    };
    // Conditions are joined with AND: the NIP alone finds 1 to 4 and G3 finds 2 and 5, so together
    // they leave 2. Two dashes become LIKE '%', which is not true for NULL, so contractor 6 drops
    // out. The preset "ło" does not find ŁÓDŹ, because Ó is not O.
    const Case cases[] = {
        {"nothing: all but number 0", {}, {1, 2, 3, 4, 5, 6}},
        {"NIP in its three stored forms and contained", with([](auto& s) { s.nip = "1234567890"; }), {1, 2, 3, 4}},
        {"NIP with dashes: not contained in PL1234567890", with([](auto& s) { s.nip = "123-456-78-90"; }), {1, 2, 3}},
        {"NIP begun: digits and both forms", with([](auto& s) { s.nip = "123-45"; }), {1, 2, 3}},
        {"NIP of two dashes: every NIP", with([](auto& s) { s.nip = "--"; }), {1, 2, 3, 4, 5}},
        {"name anywhere, any case", with([](auto& s) { s.nazwa = "ab"; }), {1, 2}},
        {"Polish letters upper-cased", with([](auto& s) { s.miejscowosc = "łódź"; }), {1}},
        {"a quote is data", with([](auto& s) { s.nazwa = " o'b "; }), {3}},
        {"short name", with([](auto& s) { s.nazwaKrotka = "abc"; }), {1}},
        {"street", with([](auto& s) { s.ulica = "DŁU"; }), {2}},
        {"number", with([](auto& s) { s.hasNumber = true; s.number = 3; }), {3}},
        {"number 0 never", with([](auto& s) { s.hasNumber = true; s.number = 0; }), {}},
        {"group", with([](auto& s) { s.groupCode = "G3"; }), {2, 5}},
        {"conditions together", with([](auto& s) { s.nip = "1234567890"; s.nazwa = "a"; s.groupCode = "G3"; }), {2}},
        {"preset column", with([](auto& s) { s.presetColumn = "MIEJSCOWOSC"; s.presetValue = "ło"; }), {3}},
        {"name order", with([](auto& s) { s.orderColumn = "NAZWA"; }), {1, 6, 4, 2, 3, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbersOf(budget(), tlfin::contractorSearchSQL(c.search)), c.expected) << c.what;
}

TEST_F(KontrahSearch, RecordFromARowIsTrimmedAndGroupsComeWithTheirDescriptions) {
    mng::StreamDB rows(budget()->createQuery());
    // Puts blanks around the stored name so that there is something to trim.
    budget_->exec("update B_KONTRA set NAZWA_KROTKA = '  ABC  ' where NR_KONTRAH = 1");
    rows.openSQL("SELECT * FROM B_KONTRA WHERE NR_KONTRAH IN (1, 6) ORDER BY NR_KONTRAH");
    tlfin::TLKontrahent k;
    k.fromDataSet(rows.dataSet());
    EXPECT_EQ(k.nrKontrah, 1);
    EXPECT_EQ(k.nazwaKrotka, "ABC");
    EXPECT_EQ(k.typid, "1");
    EXPECT_EQ(k.kontoBank, "11 1020 0000");
    rows.next();
    // The same record is filled again: the empty nip below shows that nothing is left over from
    // contractor 1.
    k.fromDataSet(rows.dataSet());
    EXPECT_EQ(k.nrKontrah, 6);
    EXPECT_EQ(k.nip, "");
    tlfin::TLKontrahent copy = k;
    EXPECT_EQ(copy.nazwa, "Bez NIP");

    mng::StreamDB groups(budget()->createQuery());
    groups.openSQL(tlfin::groupMembershipSQL(2));
    EXPECT_EQ(groups.fieldByName("KOD").AsString(), "G3");
    EXPECT_EQ(groups.fieldByName("OPIS").AsString(), "Dostawcy");
}
