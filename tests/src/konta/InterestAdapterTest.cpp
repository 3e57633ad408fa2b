// Rate tables read from the database and the ledger's interest adapter over them.
#include <gtest/gtest.h>

#include "LedgerDb.h"
#include "kalk/StopyProc.h"
#include "kalk/TStopyProcDM.h"
#include "data/ClientDataSet.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/config/VKException.h"

namespace {

// Runs interest calculation and rate editing against rate tables and liabilities stored in a test
// database. The fixture seeds them, and each liability names its table by code. The adapter looks
// up the liability, loads its table and keeps it until another is needed, which the tests prove by
// deleting the stored rates between calls. The editable set works the other way round: changes
// gather in a cache and reach the database together through applyUpdates.
core::TDateTime d(int y, int m, int dd) { return core::EncodeDate(y, m, dd); }
core::Currency zl(const char* t) { return core::Currency::parse(t); }

// Tables 5 and 8 hold yearly rates and table 7 a daily one. Liabilities 31 and 32 share table 5,
// 33 has code 0 and so no table, and 34 uses table 8 with ZAOKR 0. A table is inserted before its
// rates because stopa copies the scale from the table's row.
class Odsetki : public LedgerDb {
protected:
    Odsetki() {
        tabela(5, "'R', 'N', 365");
        stopa(5, "2009-01-01", "13");
        stopa(5, "2010-07-01", "10");
        tabela(7, "'D', 'N', 365");
        stopa(7, "2009-01-01", "0.05");
        tabela(8, "'R', 'T', 365");
        stopa(8, "2000-01-01", "8");
        zobow(31, 5, 2);
        zobow(32, 5, 2);
        zobow(33, 0, 2);
        zobow(34, 8, 0);
    }
    ~Odsetki() override { fkdict::SlZob::zwolnij(); }

    // skalaRok is spliced in as three ready SQL values, for SKALA, ROK_ST and ROK_DLG, so it must
    // bring its own quotes and commas.
    void tabela(int kod, const std::string& skalaRok) {
        exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (" + std::to_string(kod) +
             ", 'T" + std::to_string(kod) + "', " + skalaRok + ")");
    }
    // The default "NULL" does not store a null: it makes the insert select the table's own SKALA.
    // Another value goes into the SQL as it stands, so a letter must come quoted, as in "'R'".
    void stopa(int kod, const std::string& data, const std::string& procent, const std::string& skala = "NULL") {
        exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (" + std::to_string(kod) + ", '" + data +
             "', " + procent + ", " + (skala == "NULL" ? "(select SKALA from VK_SLW_ODSETEK where KOD = " +
                                                             std::to_string(kod) + ")"
                                                       : skala) +
             ")");
    }
    void zobow(int id, int kod, int zaokr) {
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI) values (" + std::to_string(id) +
             ", 'Z" + std::to_string(id) + "', 'Zobowiązanie', " + std::to_string(zaokr) + ", " +
             std::to_string(kod) + ")");
    }
};

TEST_F(Odsetki, RateTablesAsStored) {
    stopa(5, "2010-07-01", "99", "'R'");  // the same date again: one rate
    exec("update VK_SLW_ODSETEK set ROK_ST = 'T', ROK_DLG = 0, MIES_ST = 'T', MIES_DLG = 30, "
         "ZMST_ZAOKR = 'T', SKALA = 'r' where KOD = 5");
    const kalk::StopyProc t = kalk::czytajStopyProc(5);
    EXPECT_EQ(t.getKod(), 5);
    EXPECT_EQ(t.getNazwa(), "T5");
    EXPECT_EQ(t.getSkala(), 'R');
    // A ROK_ST of 'T' with length 0 reads as -1, while the month length of 30 below is kept under
    // the same flag.
    EXPECT_EQ(t.getUstawienia().getRokDlg(), -1);
    EXPECT_EQ(t.getUstawienia().getMiesDlg(), 30);
    EXPECT_TRUE(t.getUstawienia().getZmstZaokr());
    EXPECT_EQ(std::distance(t.begin(), t.end()), 2);
    // Of the two rates dated 1 July 2010 the 10 inserted first holds, not the 99, and is given as
    // the fraction 0.10.
    EXPECT_NEAR(t.getStopa(d(2011, 1, 1))->stopa, 0.10, 1e-12);
    // A rate runs until the day before the next one starts, so 30 June still finds the 2009 rate.
    EXPECT_EQ(t.getStopa(d(2010, 6, 30))->data, d(2009, 1, 1));

    // An unknown code gives an empty table with code -1 and does not throw.
    const kalk::StopyProc brak = kalk::czytajStopyProc(404);
    EXPECT_EQ(brak.getKod(), -1);
    EXPECT_TRUE(brak.isEmpty());
}

TEST_F(Odsetki, TheAdapterReadsATableOnlyWhenTheLiabilitysTableChanges) {
    kalk::KalkOdsetekKsg a;
    const auto licz = [&](int zob, int wym = 0) {
        return a.getOdsetki(zl("1234.56"), d(2010, 3, 15), d(2010, 9, 14), zob, wym, false).getKwota();
    };
    // Both end days count: 108 days at 13 % and 76 at 10 %. 1234.56 x (108 x 0.13 + 76 x 0.10) /
    // 365 = 73.19.
    EXPECT_EQ(licz(31), zl("73.19"));
    exec("delete from VK_STOPY_PROC where KOD = 5");  // what is loaded stays loaded
    EXPECT_EQ(licz(31), zl("73.19"));
    EXPECT_EQ(licz(32), zl("73.19"));  // another liability of the same table
    EXPECT_EQ(licz(0), zl("73.19"));   // no liability: the loaded table
    EXPECT_EQ(licz(31, 7), zl("113.58"));  // forced daily table: 184 days x 0.05 %
    EXPECT_EQ(a.getKodBiezacy(), 7);
    // The forced table 7 took the place of table 5, so going back reads the database, where the
    // rates were deleted above.
    EXPECT_TRUE(licz(31).isZero());  // looked up again, table 5 read again: now empty
}

TEST_F(Odsetki, ALiabilityNamingNoTableBearsNoInterest) {
    kalk::KalkOdsetekKsg a;
    EXPECT_EQ(a.getOdsetki(zl("1234.56"), d(2010, 3, 15), d(2010, 9, 14), 31, 0, false).getKwota(), zl("73.19"));
    EXPECT_TRUE(a.getOdsetki(zl("1234.56"), d(2010, 3, 15), d(2010, 9, 14), 33, 0, false).getKwota().isZero());
    EXPECT_THROW(a.getOdsetki(zl("1"), d(2010, 3, 15), d(2010, 9, 14), 404, 0, false), mng::VKEDefault);
    // Neither the liability without a table nor the failed lookup of 404 displaced table 5.
    EXPECT_EQ(a.getKodBiezacy(), 5);
}

// A liability whose table code is below zero names no table either: no interest, and the
// table loaded for another liability stays loaded (not read again).
TEST_F(Odsetki, ANegativeTableCodeBearsNoInterestAndKeepsTheLoadedTable) {
    zobow(35, -1, 2);
    kalk::KalkOdsetekKsg a;
    const auto licz = [&](int zob) {
        return a.getOdsetki(zl("1234.56"), d(2010, 3, 15), d(2010, 9, 14), zob, 0, false).getKwota();
    };
    EXPECT_EQ(licz(31), zl("73.19"));
    EXPECT_TRUE(licz(35).isZero());
    EXPECT_EQ(a.getKodBiezacy(), 5);
    // With the stored rates gone, 73.19 can come just from the table still in memory.
    exec("delete from VK_STOPY_PROC where KOD = 5");
    EXPECT_EQ(licz(31), zl("73.19"));
}

TEST_F(Odsetki, BelowWholeGroszeTheCallerRoundsOnce) {
    kalk::KalkOdsetekKsg a;
    // 156.19 x 8 % over 365 days: 12.4952, which the caller rounds to 12 for ZAOKR 0.
    EXPECT_EQ(a.getOdsetki(zl("156.19"), d(2021, 1, 1), d(2021, 12, 31), 34, 0, false).getKwota(), zl("12.4952"));
    // The rounding follows liability 32 with its two places, though the rates come from the forced
    // table 8.
    EXPECT_EQ(a.getOdsetki(zl("156.19"), d(2021, 1, 1), d(2021, 12, 31), 32, 8, false).getKwota(), zl("12.50"));
}

TEST_F(Odsetki, RateTablesAsOneEditableSetWithNestedRatesNewestFirst) {
    kalk::TStopyProcDM dm;
    dm.open();
    std::vector<std::string> nazwy;
    ASSERT_TRUE(dm.getNazwy(nazwy));
    EXPECT_EQ(nazwy, (std::vector<std::string>{"T5", "T7", "T8"}));
    // Positions count from 1 in the order of the names above, so with three tables 0 and 4 are
    // refused.
    ASSERT_TRUE(dm.gotoSlownik(1));
    EXPECT_EQ(dm.cdsStopy().RecordCount(), 2);
    dm.cdsStopy().First();
    EXPECT_EQ(dm.fieldByName(2, "DATA").AsDateTime(), d(2010, 7, 1));  // newest first
    kalk::StopyProc t;
    ASSERT_TRUE(dm.readStopyProc(t));
    EXPECT_EQ(t.getKod(), 5);
    EXPECT_EQ(std::distance(t.begin(), t.end()), 2);
    EXPECT_FALSE(dm.gotoSlownik(0));
    EXPECT_FALSE(dm.gotoSlownik(4));

    ASSERT_TRUE(dm.gotoSlownik(2));  // the daily table
    // Level 1 is the rate tables and level 2 the rates of the current one; a new rate starts with
    // the scale of its table, here 'D'.
    dm.insert(2);
    EXPECT_EQ(dm.fieldByName(2, "SKALA").AsString(), "D");
    dm.fieldByName(2, "DATA").SetAsDateTime(d(2024, 1, 1));
    dm.fieldByName(2, "PROCENT").SetAsFloat(0.04);
    dm.post(2);
    dm.insert(1);
    for (auto [pole, wartosc] : std::vector<std::pair<const char*, const char*>>{
             {"SKALA", "R"}, {"ROK_ST", "N"}, {"ROK_DLG", "365"}, {"MIES_ST", "N"}, {"MIES_DLG", "30"}, {"ZMST_ZAOKR", "N"}})
        EXPECT_EQ(dm.fieldByName(1, pole).AsString(), wartosc) << pole;
    dm.fieldByName(1, "KOD").SetAsInteger(9);
    dm.fieldByName(1, "NAZWA").SetAsString("Umowne");
    // The table is posted before its rate is inserted. The rate is never given a KOD, yet is
    // stored under 9, taken from the table it was added to.
    dm.post(1);
    dm.insert(2);
    dm.fieldByName(2, "DATA").SetAsDateTime(d(2024, 2, 1));
    dm.fieldByName(2, "PROCENT").SetAsFloat(12);
    dm.post(2);
    EXPECT_TRUE(dm.isModified());
    dm.applyUpdates();
    EXPECT_FALSE(dm.isModified());
    EXPECT_EQ(count("VK_SLW_ODSETEK", "KOD = 9"), 1);
    EXPECT_EQ(count("VK_STOPY_PROC", "KOD = 9"), 1);
    EXPECT_EQ(count("VK_STOPY_PROC", "KOD = 7"), 2);
}

TEST_F(Odsetki, ARefusedChangeRaisesCommitsNothingAndKeepsTheCache) {
    kalk::TStopyProcDM dm;
    dm.open();
    ASSERT_TRUE(dm.gotoSlownik(1));
    dm.edit(1);
    dm.fieldByName(1, "NAZWA").SetAsString("Zmieniona");
    dm.post(1);
    dm.insert(1);
    dm.fieldByName(1, "KOD").SetAsInteger(7);  // taken
    // The taken code passes post, which touches just the cache, and is refused when the updates
    // are applied.
    dm.post(1);
    EXPECT_THROW(dm.applyUpdates(), mng::VKEDefault);
    // The rename was valid by itself, but it was sent with the refused insert, so neither is
    // stored. Both stay pending until cancelUpdates drops them.
    EXPECT_EQ(scalar("select NAZWA from VK_SLW_ODSETEK where KOD = 5").toString(), "T5");
    EXPECT_TRUE(dm.isModified());
    dm.cancelUpdates();
    EXPECT_FALSE(dm.isModified());
}

}  // namespace
