// Title numbers and signatures on the database's own counter procedures.
#include <gtest/gtest.h>

#include "Obligon/TYTULY/TytCounter.h"
#include "TytulyDb.h"
#include "core/Exception.h"

namespace {

class TytCounterTest : public TytulyDb {
protected:
    long long wartosc(int system, int rok, const char* kod)
    {
        return scalar("SELECT WARTOSC FROM LK_LICZNIKI WHERE ID_SYSTEMU = " + std::to_string(system) +
                      " AND ROK = " + std::to_string(rok) + " AND KOD_LICZNIKA = '" + kod + "'")
            .toInt64();
    }
    long long oddane(const char* kod) { return count("LK_ODDANE", std::string("KOD_LICZNIKA = '") + kod + "'"); }
};

TEST_F(TytCounterTest, NumbersRunOnAcrossYearsOneSequencePerSystem)
{
    TytCounter& c = TytCounter::instance();
    const int grudzien = c.getNumer(2010, 8);
    EXPECT_EQ(c.getNumer(2010, 8), grudzien);  // reserved once
    c.apply();
    EXPECT_EQ(c.getNumer(2011, 8), grudzien + 1);
    c.apply();
    EXPECT_EQ(c.getNumer(2011, 33), 1);
    c.apply();
    EXPECT_EQ(wartosc(8, 1, "OBLTYT"), grudzien + 1);
    EXPECT_EQ(count("LK_LICZNIKI", "KOD_LICZNIKA = 'OBLTYT' AND ROK <> 1"), 0);
    c.apply();  // nothing reserved: nothing done
    c.cancel();
    EXPECT_EQ(oddane("OBLTYT"), 0);
}

TEST_F(TytCounterTest, AValueIsReusedOnlyUnderTheSystemAndYearItWasDrawnUnder)
{
    TytCounter& c = TytCounter::instance();
    const int numer8 = c.getNumer(2011, 8);
    const int numer33 = c.getNumer(2011, 33);  // the value of 8 goes back to its sequence
    EXPECT_EQ(numer33, 1);
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'OBLTYT' AND ID_SYSTEMU = 8 AND WARTOSC = " +
                                     std::to_string(numer8)),
              1);
    c.cancel();
    EXPECT_EQ(c.getNumer(2011, 8), numer8);
    c.apply();
    EXPECT_EQ(c.getNumer(2011, 33), numer33);
    c.apply();
    EXPECT_EQ(oddane("OBLTYT"), 0);

    const int sygn2011 = c.getSygn(2011, 8);
    EXPECT_EQ(c.getSygn(2012, 8), 1);
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'OBLTST' AND ROK = 2011 AND WARTOSC = " + std::to_string(sygn2011)),
              1);
    EXPECT_EQ(c.getSygn(2012, 33), 1);  // 8's value of 2012 back, 33's own sequence
    EXPECT_EQ(oddane("OBLTST"), 2);
}

TEST_F(TytCounterTest, TheSettingChoosesTheSignature)
{
    struct Przypadek {
        const char* ustawienie;  // nullptr: no key
        int rokTytulu;
        const char* sygnatura;
    };
    const Przypadek przypadki[] = {
        {nullptr, 2011, "8/1234/2011/57"}, {"0", 2011, "8/1234/2011/57"}, {"5", 2011, "8/1234/2011/57"},
        {"-1", 2011, "8/1234/2011/57"},    {"0", 2010, "8/1234/2010/57"}, {"1", 2011, ""},
        {"2", 2011, "57"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.ustawienie ? p.ustawienie : "none");
        exec("DELETE FROM LK_LICZNIKI WHERE KOD_LICZNIKA = 'OBLTST'");
        exec("DELETE FROM LK_ODDANE");
        // The next signature value is 57 in system 8 and in the shared sequence of system 1.
        exec("INSERT INTO LK_LICZNIKI (ID_SYSTEMU, ROK, KOD_LICZNIKA, WARTOSC) VALUES (8, 2011, 'OBLTST', 56)");
        exec("INSERT INTO LK_LICZNIKI (ID_SYSTEMU, ROK, KOD_LICZNIKA, WARTOSC) VALUES (1, 2011, 'OBLTST', 56)");
        if (p.ustawienie)
            ini("TYT EDITOR", "Własna sygnatura", p.ustawienie);
        else
            ini("TYT EDITOR", "Inny", "0");
        const TytulID id(8, 1234, p.rokTytulu, core::EncodeDate(2011, 4, 1));
        EXPECT_EQ(SygnMakerFctry::get().make(2011, id), p.sygnatura);
        TytCounter::instance().apply();
        const bool prosta = p.ustawienie && std::string(p.ustawienie) == "2";
        const bool pusta = p.ustawienie && std::string(p.ustawienie) == "1";
        EXPECT_EQ(wartosc(8, 2011, "OBLTST"), pusta || prosta ? 56 : 57);
        EXPECT_EQ(wartosc(1, 2011, "OBLTST"), prosta ? 57 : 56);
        EXPECT_EQ(count("LK_LICZNIKI", "KOD_LICZNIKA = 'OBLTST'"), 2);
    }
}

TEST_F(TytCounterTest, AValueNotDeliveredIsNotHeld)
{
    // The engine keeps a table's triggers while a prepared statement uses it: a generator
    // switches the refusal.
    exec("CREATE GENERATOR G_TYT_BLOKADA");
    exec("CREATE EXCEPTION E_TYT_TEST 'licznik zablokowany'");
    exec("CREATE TRIGGER LK_TEST_BLOKADA FOR LK_LICZNIKI BEFORE UPDATE AS BEGIN "
         "IF (GEN_ID(G_TYT_BLOKADA, 0) = 1 AND NEW.WARTOSC <> OLD.WARTOSC) THEN EXCEPTION E_TYT_TEST; END");
    TytCounter& c = TytCounter::instance();
    c.getNumer(2011, 8);
    c.apply();
    exec("SET GENERATOR G_TYT_BLOKADA TO 1");
    EXPECT_THROW(c.getNumer(2011, 8), core::Exception);
    EXPECT_THROW(c.getSygn(2011, 8), core::Exception);
    exec("SET GENERATOR G_TYT_BLOKADA TO 0");
    c.apply();  // nothing was reserved: nothing confirmed
    EXPECT_EQ(scalar("SELECT ZATWIERDZONA FROM LK_LICZNIKI WHERE KOD_LICZNIKA = 'OBLTYT'").toInt(), 1);
    EXPECT_EQ(c.getNumer(2011, 8), 2);
}

}  // namespace
