// Address completion lists, the change log of register events and the platform's use count.
#include <gtest/gtest.h>

#include "NomarisDb.h"
#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/EventLog.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/Slowniki.h"
#include "NOMARIS/VKExceptionNM.h"

using namespace nms;

// Three address spellings feed these lists: "GDAŃSK" and "Gdańsk" stay separate towns, while the
// lower-case "sopot" is shown as "Sopot".
TEST(Slowniki, TownsStreetsAndPostOffices) {
    NomarisDb db;
    db.addFiz(1, "A", "B", "", "", 10, "Gdańsk", "NULL");
    db.addAdres(11, 1, "GDAŃSK", "Długa");
    db.addAdres(12, 1, "sopot", "  ");
    db.exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, KOD, POCZTA) values (13, 1, 'Gdańsk', 'Ogarna', '80-001', '')");
    db.exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, KOD, POCZTA) values (14, 1, 'Gdańsk', '', '80-001', 'GDAŃSK')");
    ConnectionNM c(db.man());
    MiastaSlw towns(&c);
    towns.load();
    EXPECT_EQ(towns.items(), (std::vector<std::string>{"GDAŃSK", "Gdańsk", "Sopot"}));
    ParamsNM p;
    p.setUseUpperCase(true);
    c.setParams(p);
    // The upper-case setting takes effect only on a new load. Spellings are told apart before
    // conversion, so "GDAŃSK" appears twice instead of being merged.
    towns.load();
    EXPECT_EQ(towns.items(), (std::vector<std::string>{"GDAŃSK", "GDAŃSK", "SOPOT"}));
    c.setParams(ParamsNM());

    UliceSlw streets(&c);
    // The town is matched without regard to case: "gdańsk" finds Długa stored under "GDAŃSK" and
    // Ogarna under "Gdańsk".
    EXPECT_TRUE(streets.setMiasto("gdańsk"));
    EXPECT_EQ(streets.items(), (std::vector<std::string>{"Długa", "Ogarna"}));
    EXPECT_FALSE(streets.setMiasto("GDAŃSK"));  // same town, no reload
    EXPECT_TRUE(streets.setMiasto(""));
    EXPECT_EQ(streets.items().size(), 2u);      // blanks-only and empty streets left out

    // Postcode 80-001 is stored once with an empty office and once with "GDAŃSK"; the filled one
    // must win. An unknown code gives an empty string, not an error.
    KodyPocztoweSlw codes(&c);
    codes.load();
    EXPECT_EQ(codes.getPoczta("80-001"), "GDAŃSK");
    EXPECT_EQ(codes.getPoczta("00-950"), "Warszawa");
    EXPECT_EQ(codes.getPoczta("99-999"), "");
}

TEST(EventLogTest, WritesDefinedItemsInOneTransaction) {
    NomarisDb db;
    db.addOperator(5, "JAN", "$NMAM");
    ASSERT_TRUE(db.login("JAN"));
    ConnectionNM c(db.man());
    EventLog log(&c);
    log.write();  // nothing to do
    log.add(13, 1, "JAN -> ADAM");
    // An operation code of -1 marks an undefined item. It is dropped without an error, so three
    // additions give two rows.
    log.add(-1, 2, "pominięte");
    log.add(14, 10, "JAN -> ADAM");
    log.write();
    EXPECT_TRUE(log.items().empty());
    EXPECT_EQ(db.count("LZ_LOG", "ID_SYSTEMU = 9999 and KOD_OPERATORA = 5"), 2);
    EXPECT_EQ(db.text("select KOD_OPERACJI from LZ_LOG where ID_DANYCH = 10"), "14");
    // A failing row leaves no row of the batch and keeps the items; the error is reported.
    log.add(13, 3, "dobry");
    log.add(14, 4, std::string(1200, 'x'));  // longer than OPIS
    EXPECT_ANY_THROW(log.write());
    // Both items stay in the list, the valid one included, because the batch is written or rolled
    // back as a whole.
    EXPECT_EQ(log.items().size(), 2u);
    EXPECT_EQ(db.count("LZ_LOG", "ID_DANYCH = 3"), 0);
}

TEST(PlatformTest, UseCountAndSecurityParameter) {
    NomarisDb db;
    Platform& p = Platform::instance();
    ParamsNM first;
    first.setShowDetails(true);
    p.start(db.man(), first, false);
    p.start(db.man(), ParamsNM(), false);
    EXPECT_TRUE(p.isStarted());
    // Two starts need two stops: the first only lowers the use count, the second clears the
    // manager. A further stop leaves the count at 0 instead of going negative.
    p.stop();
    EXPECT_TRUE(p.isStarted());
    p.stop();
    EXPECT_FALSE(p.isStarted());
    EXPECT_EQ(p.getManager(), nullptr);
    p.stop();
    EXPECT_EQ(p.getUseCount(), 0);

    ParamsNM s;
    applySecurityParameter(s, "TRUE");
    EXPECT_TRUE(s.security());
    // An empty value keeps the current setting, so the earlier TRUE survives. A filled value other
    // than TRUE, such as "tak", switches it off.
    applySecurityParameter(s, "");
    EXPECT_TRUE(s.security());
    applySecurityParameter(s, "tak");
    EXPECT_FALSE(s.security());
    // This relies on the stops above: the load runs with no platform started and must throw.
    EXPECT_THROW(nms::load(mng::PodmiotID(1), false), VKExceptionNM);
}
