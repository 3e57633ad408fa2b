// Storing a title: the question, the three tables and the reminders taken over in one
// transaction, the counters' values confirmed or given back; the count of active titles.
#include <gtest/gtest.h>

#include "Obligon/TYTULY/TytCounter.h"
#include "Obligon/TYTULY/TytulMan.h"
#include "TytulyDb.h"
#include "konta/TIdK.h"
#include "manager/config/VKException.h"
#include "ui/Types.h"

namespace {

// The same day stands as the text 2011-03-15 in upomnienie() and in the DATA_ODS check on
// OB_TYT2KSIEG, so a change here has to be made there too.
const core::TDateTime kTermin = core::EncodeDate(2011, 3, 15);

class TytulManTest : public TytulyDb {
protected:
    TytulManTest()
    {
        // Reminders of account 1234: one holding posting 55 of 2010 (101's earlier key), one
        // holding 102, a cancelled one holding 103; and another account's reminder of 101.
        upomnienie(2010, 1, 1234, "O", 2010, 55);
        upomnienie(2011, 2, 1234, "O", 2011, 102);
        upomnienie(2011, 3, 1234, "A", 2011, 103);
        upomnienie(2011, 4, 999, "O", 2011, 101);
    }

    // Writes a reminder header and one posting under it, joined by kind, year and number. A
    // posting is known by year and id together, so rokKsg 2010 with idKsg 55 is a different
    // posting from 55 of 2011. Numbers must differ even between years, because stanyUpomnien()
    // looks a reminder up by number alone.
    void upomnienie(int rok, int numer, int konto, const char* stan, int rokKsg, int idKsg)
    {
        exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS) VALUES ('U', " + std::to_string(rok) +
             ", " + std::to_string(numer) + ", 8, " + std::to_string(konto) + ", '" + stan + "')");
        exec("INSERT INTO OB_ZALUP (ID_ZALUP, RODZAJ, ROK, NUMER, ID_KSG, DATA_ODS, RATA, KWOTA, ODSETKI, "
             "ID_SYSTEMU, ROK_KSG) VALUES (" +
             std::to_string(numer) + ", 'U', " + std::to_string(rok) + ", " + std::to_string(numer) + ", " +
             std::to_string(idKsg) + ", '2011-03-15', 1, 10, 0, 8, " + std::to_string(rokKsg) + ")");
    }

    // Three joint-liability postings due on one date, the main owner, a chosen and an
    // unchosen co-owner; signed by the main maker.
    Tytul tytul()
    {
        Tytul t;
        t.setId(TytulID(8, 1234, 2011, core::EncodeDate(2011, 4, 1)));
        t.setDataWyst(core::EncodeDate(2011, 4, 1));
        t.setStatus("D");
        t.setKoszty(gr(1160));
        t.setLzp(true);
        for (int n = 0; n < 3; ++n) {
            // All three items share date, instalment and the joint mark, so in memory they add up
            // to one entry, while the list keeps them apart. The amounts differ by one grosz, so a
            // lost or doubled item shows in the stored sums.
            TytulItem i = pozycja(n == 0 ? 12 : 15, kTermin, 1, 10000 + n, 123 + n, "L");
            i.setIdKsg(101 + n);
            i.setRok(2011);
            // Posting 101 also carries its key from 2010. Reminder 1 knows it as 55 of 2010, so it
            // can be found through these two fields but not through 101 of 2011.
            if (n == 0) {
                i.setRokObr(2010);
                i.setOldIdKsg(55);
            }
            t.addItem(i);
        }
        // Person, role and choice; the address id is the person's plus 100. Person 2 is the one
        // co-owner expected in OB_TYT2OS: 1 is the main debtor and 3 was not chosen.
        for (auto [osoba, rola, wybor] : {std::tuple{1, "G", "T"}, {2, "I", "T"}, {3, "I", "N"}}) {
            TytulPodmiot p;
            p.setPodmiotID(mng::PodmiotID(osoba, osoba + 100));
            p.setStatus(rola);
            p.setWybor(wybor);
            t.addPodmiot(p);
        }
        t.setPodmiot(t.getPodmiotAt(0));
        // The maker needs system, account and year from the id, so the signature is added to a
        // copy of the finished id and set back. Making it reserves a value of the signature
        // counter before save() is reached; that is what the tests later see kept, confirmed or
        // given back.
        TytulID id = t.getId();
        id.setSygnatura(SygnMakerFctry::get().make(2011, id));
        t.setId(id);
        return t;
    }

    // Joins status and title signature of reminders 1 to 4, such as "O;O;A;O;" before a title and
    // "T8/1234/2011/1;" for one taken over. COALESCE is needed because joining a NULL signature
    // would turn the status into NULL as well.
    std::string stanyUpomnien()
    {
        std::string s;
        for (int n = 1; n <= 4; ++n)
            s += scalar("SELECT STATUS || COALESCE(TYT_NUMER, '') FROM OB_REJUP WHERE NUMER = " + std::to_string(n))
                     .toString() +
                 ";";
        return s;
    }
    // Row counts cannot be negative, so a sum of 0 proves that all three title tables are empty.
    long long zapisane()
    {
        return count("OB_TYTWYK") + count("OB_TYT2OS") + count("OB_TYT2KSIEG");
    }
};

TEST_F(TytulManTest, NoWritesNothingAndKeepsTheReservedValues)
{
    const Tytul t = tytul();
    // The answer must be in place before save(), which asks its question during the call.
    hook.AnswerResult(ui::mrNo);
    TytulMan::instance().save(t);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Czy zatwierdzić wystawiony tytuł?");
    EXPECT_EQ(hook.Shown()[0].caption, "ZATWIERDZANIE TYTUŁU");
    EXPECT_EQ(zapisane(), 0);
    EXPECT_EQ(stanyUpomnien(), "O;O;A;O;");
    // Refusing neither returns nor confirms the signature value. The counter still holds it as
    // reserved, so asking again below yields the same 1.
    EXPECT_EQ(count("LK_ODDANE"), 0);
    EXPECT_EQ(count("LK_LICZNIKI", "ZATWIERDZONA IS NOT NULL"), 0);
    EXPECT_EQ(t.getId().getSygnatura(), "8/1234/2011/1");
    EXPECT_EQ(TytCounter::instance().getSygn(2011, 8), 1);
}

TEST_F(TytulManTest, YesStoresTheTitleItsChosenCoDebtorsEveryItemAndTakesTheRemindersOver)
{
    const Tytul t = tytul();
    hook.AnswerResult(ui::mrYes);
    TytulMan::instance().save(t);
    // The caller's title is const and stays without a number; number 1 appears in the stored row
    // only.
    EXPECT_EQ(t.getId().getNumer(), -1);
    // One string compares the whole row. The date becomes a number, 2011 * 10000 + 4 * 100 + 1 =
    // 20110401, and costs become grosze, 11.60 giving 1160, so no date or decimal format matters.
    // The liability is 0 because the items belong to both 12 and 15.
    EXPECT_EQ(scalar("SELECT ID_SYSTEMU || '|' || ID_KONTA_W || '|' || NUMER || '|' || ROK || '|' || ID_ZOBOW || "
                     "'|' || CAST(EXTRACT(YEAR FROM DATA_WYST) * 10000 + EXTRACT(MONTH FROM DATA_WYST) * 100 + "
                     "EXTRACT(DAY FROM DATA_WYST) AS INTEGER) || '|' || ID_OSOBY || '|' || ID_ADRESU || '|' || CAST(KOSZTY * 100 AS INTEGER) || '|' || STATUS || "
                     "'|' || SYGNATURA FROM OB_TYTWYK")
                  .toString(),
              "8|1234|1|2011|0|20110401|1|101|1160|D|8/1234/2011/1");
    EXPECT_EQ(count("OB_TYT2OS"), 1);
    EXPECT_EQ(count("OB_TYT2OS", "ID_OSOBY = 2 AND ID_ADRESU = 102 AND STATUS = 'I' AND NUMER = 1 AND ROK = 2011"),
              1);
    EXPECT_EQ(count("OB_TYT2KSIEG", "NUMER = 1 AND ROK_TYT = 2011 AND ROK_KSG = 2011 AND ID_SYSTEMU = 8 AND "
                                    "ID_KONTA_W = 1234 AND DATA_ODS = '2011-03-15' AND STATUS = '0'"),
              3);
    // Amounts 100.00 + 100.01 + 100.02 make 300.03 and interest 1.23 + 1.24 + 1.25 makes 3.72. The
    // interest is stored as it came, since nothing here called roundOdsetki().
    EXPECT_EQ(scalar("SELECT CAST(SUM(KWOTA) * 100 AS INTEGER) || '|' || CAST(SUM(ODSETKI) * 100 AS INTEGER) FROM "
                     "OB_TYT2KSIEG")
                  .toString(),
              "30003|372");
    // Reminder 1 was matched by the earlier key and 2 by the current one. The cancelled reminder 3
    // and reminder 4 of another account stay untouched although they hold postings of this title.
    EXPECT_EQ(stanyUpomnien(), "T8/1234/2011/1;T8/1234/2011/1;A;O;");
    EXPECT_EQ(scalar("SELECT ZATWIERDZONA FROM LK_LICZNIKI WHERE KOD_LICZNIKA = 'OBLTYT'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT ZATWIERDZONA FROM LK_LICZNIKI WHERE KOD_LICZNIKA = 'OBLTST'").toInt(), 1);

    // A title of one item names its liability.
    Tytul jeden;
    jeden.setId(TytulID(8, 1234, 2011, core::EncodeDate(2011, 5, 1)));
    jeden.addItem(pozycja(15, kTermin, 2, 500, 0));
    hook.AnswerResult(ui::mrYes);
    TytulMan::instance().save(jeden);
    EXPECT_EQ(scalar("SELECT ID_ZOBOW FROM OB_TYTWYK WHERE NUMER = 2").toInt(), 15);
}

TEST_F(TytulManTest, AFailedItemLeavesNothingAndGivesBothValuesBack)
{
    // The engine keeps a table's triggers while a prepared statement uses it: a generator
    // switches the refusal.
    exec("CREATE GENERATOR G_TYT_BLOKADA");
    exec("SET GENERATOR G_TYT_BLOKADA TO 1");
    exec("CREATE EXCEPTION E_TYT_TEST 'pozycja odrzucona'");
    // GEN_ID with step 0 reads the switch without moving it. Posting 103 is the last of the three
    // items, so the refusal comes from within the item list rather than from the title's own row.
    exec("CREATE TRIGGER OB_TYT2KSIEG_TEST FOR OB_TYT2KSIEG BEFORE INSERT AS BEGIN "
         "IF (GEN_ID(G_TYT_BLOKADA, 0) = 1 AND NEW.ID_KSG = 103) THEN EXCEPTION E_TYT_TEST; END");
    const Tytul t = tytul();
    // Reserves title number 1 beforehand; the signature value was already reserved by tytul().
    // Both must turn up in LK_ODDANE after the failure.
    TytCounter::instance().getNumer(2011, 8);
    hook.AnswerResult(ui::mrYes);
    try {
        TytulMan::instance().save(t);
        FAIL() << "no error";
    } catch (const mng::VKEDefault& e) {
        // Each level adds its own signature on the way out, the inner saveZal first and save last,
        // while getFunction() names the outermost one.
        const std::string koniec =
            "\rvoid TytulMan::saveZal ( const Tytul& _Tytul )\rvoid TytulMan::save ( const Tytul& _Tytul )";
        EXPECT_NE(e.message().find("pozycja odrzucona"), std::string::npos) << e.message();
        // Has to stop the test when the message is too short, because the unsigned subtraction in
        // the next check would wrap around and substr would throw.
        ASSERT_GE(e.message().size(), koniec.size());
        EXPECT_EQ(e.message().substr(e.message().size() - koniec.size()), koniec);
        EXPECT_EQ(e.getFunction(), "TytulMan::save");
    }
    EXPECT_EQ(zapisane(), 0);
    EXPECT_EQ(stanyUpomnien(), "O;O;A;O;");
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'OBLTYT' AND WARTOSC = 1"), 1);
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'OBLTST' AND WARTOSC = 1"), 1);
    EXPECT_EQ(count("LK_LICZNIKI", "ZATWIERDZONA IS NOT NULL"), 0);

    exec("SET GENERATOR G_TYT_BLOKADA TO 0");
    hook.AnswerResult(ui::mrYes);
    TytulMan::instance().save(tytul());  // the values given back number the next title
    EXPECT_EQ(scalar("SELECT NUMER || ' ' || SYGNATURA FROM OB_TYTWYK").toString(), "1 8/1234/2011/1");
}

TEST_F(TytulManTest, AStoredTitleKeepsItsValuesWhenTheirConfirmationFails)
{
    exec("CREATE GENERATOR G_TYT_BLOKADA");
    exec("SET GENERATOR G_TYT_BLOKADA TO 1");
    exec("CREATE EXCEPTION E_TYT_TEST 'zatwierdzenie odrzucone'");
    // The trigger refuses an update only when ZATWIERDZONA changes, so other updates of the
    // counter's row still pass and the failure falls on the confirmation alone.
    exec("CREATE TRIGGER LK_TEST_ZATW FOR LK_LICZNIKI BEFORE UPDATE AS BEGIN "
         "IF (GEN_ID(G_TYT_BLOKADA, 0) = 1 AND NEW.ZATWIERDZONA IS DISTINCT FROM OLD.ZATWIERDZONA) THEN "
         "EXCEPTION E_TYT_TEST; END");
    hook.AnswerResult(ui::mrYes);
    try {
        TytulMan::instance().save(tytul());
        FAIL() << "no error";
    } catch (const mng::VKEDefault& e) {
        // The message has to carry number and signature: the user sees an error although the title
        // is in the database.
        EXPECT_NE(e.message().find("Tytuł wykonawczy numer 1 z roku 2011, sygnatura \"8/1234/2011/1\", został "
                                   "zapisany"),
                  std::string::npos)
            << e.message();
    }
    EXPECT_EQ(count("OB_TYTWYK"), 1);
    // Giving the values back here would let a second title receive number 1 and the same
    // signature. The counters therefore go on to 2.
    EXPECT_EQ(count("LK_ODDANE"), 0);
    exec("SET GENERATOR G_TYT_BLOKADA TO 0");
    EXPECT_EQ(TytCounter::instance().getNumer(2011, 8), 2);
    EXPECT_EQ(TytCounter::instance().getSygn(2011, 8), 2);
}

TEST_F(TytulManTest, OnlyWDOAndZTitlesAreActive)
{
    const konta::TIdKW konto(8, 1234);
    EXPECT_FALSE(TytulMan::instance().countActive(konto));
    int numer = 0;
    // Rows 1 and 2 are the account's own titles in states that do not count; row 9 below is in a
    // counting state but belongs to account 999.
    for (const char* stan : {"A", "P"})
        exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, STATUS) VALUES (8, 1234, " +
             std::to_string(++numer) + ", 2011, '" + stan + "')");
    exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, STATUS) VALUES (8, 999, 9, 2011, 'W')");
    EXPECT_FALSE(TytulMan::instance().countActive(konto));
    for (const char* stan : {"W", "D", "O", "Z"}) {
        SCOPED_TRACE(stan);
        // Row 3 is replaced on every pass, so each state has to make the account active by itself
        // and not through the row of the pass before.
        exec("DELETE FROM OB_TYTWYK WHERE NUMER = 3");
        exec(std::string("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, STATUS) VALUES (8, 1234, 3, "
                         "2011, '") +
             stan + "')");
        EXPECT_TRUE(TytulMan::instance().countActive(konto));
    }
}

}  // namespace
