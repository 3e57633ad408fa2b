// Several programs on one embedded database: the engine runs in SuperClassic from the root
// beside the program, so a second process opens the file this one holds open.
#include "EnginePeer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string rowsSeenHere(TestDatabase& t)
{
    return t.scalar("SELECT LIST(WHO, ',') FROM (SELECT WHO FROM R ORDER BY WHO)").toString();
}

TEST(EngineSharing, TwoProcessesWriteOneEmbeddedDatabaseAndSeeEachOthersRows)
{
    TestDatabase t; // attached here for the whole test
    t.exec("CREATE TABLE R (WHO VARCHAR(10))");
    t.exec("INSERT INTO R VALUES ('A1')");

    EnginePeer peer(t.path());
    ASSERT_EQ(peer.ask("r"), "A1");
    ASSERT_EQ(peer.ask("w B1"), "ok");
    EXPECT_EQ(rowsSeenHere(t), "A1,B1");
    t.exec("INSERT INTO R VALUES ('A2')");
    EXPECT_EQ(peer.ask("r"), "A1,A2,B1");

    // A second peer beside the first.
    EnginePeer third(t.path());
    EXPECT_EQ(third.ask("w C1"), "ok");
    EXPECT_EQ(peer.ask("r"), "A1,A2,B1,C1");
    EXPECT_EQ(rowsSeenHere(t), "A1,A2,B1,C1");
}

} // namespace
