/*
 * Checks the system identifiers and the dictionary behind them, including the two tables that
 * translate between ids and list indexes. An identifier normalises its number first and then takes
 * its code and name from the dictionary, so unknown and negative ids have to be told apart.
 */
#include <gtest/gtest.h>

#include "manager/config/SysID.h"
#include "manager/config/SystemDict.h"

using namespace mng;

TEST(SysIDTest, NegativeIdIsUndefinedButCodeOfKeepsIt)
{
    SysID s(-7);
    EXPECT_FALSE(s.isDefined());
    EXPECT_EQ(s, SysID(0));
    EXPECT_EQ(s.getCode(), "NIEZNANY");
    EXPECT_EQ(s.getName(), "NIEZNANY");
    // The static lookup works on the raw number, so -7 is simply not found. The object above has
    // already turned -7 into 0, whose row reads "NIEZNANY".
    EXPECT_EQ(SysID::codeOf(-7), "");
    EXPECT_EQ(SysID(3).getCode(), "");
    EXPECT_EQ(SysID(3).getName(), "");
    EXPECT_FALSE(SysID(512) < SysID(512));
    EXPECT_TRUE(SysID(8) < SysID(512));
}

TEST(SystemDictTest, KnownRows)
{
    EXPECT_EQ(SysID(512).getCode(), "VELMORA");
    EXPECT_EQ(SysID(512).getName(), "Velmora");
    EXPECT_EQ(SysID(1).getName(), "ADMIN");
    EXPECT_EQ(SysID(9999).getName(), "Zarządzanie Nomaris");
    auto& d = SystemDict::getInstance();
    EXPECT_EQ(d.items().size(), 48u);
    EXPECT_TRUE(d.requiresApplication(512));
    EXPECT_FALSE(d.requiresApplication(0));
    EXPECT_FALSE(d.requiresApplication(1));
    EXPECT_FALSE(d.requiresApplication(9999));
    EXPECT_FALSE(d.requiresApplication(3));
    // A missing id yields an empty item with id 0 and index -1, not an error.
    auto empty = d.find(100);
    EXPECT_EQ(empty.getID(), 0);
    EXPECT_EQ(empty.getIndex(), -1);
    // Strictly rising ids also rule out duplicates.
    for (std::size_t i = 1; i < d.items().size(); ++i)
        EXPECT_LT(d.items()[i - 1].getID(), d.items()[i].getID());
}

TEST(SystemDictTest, IndexTables)
{
    using I = SystemDict::SysItem;
    struct Case { int id; int index; };
    // The two directions are separate mappings and not inverses. Id 262144 has no index here, yet
    // index 23 leads to it below, and indexes 1 and 31 both lead to id 1.
    for (Case c : {Case{1, 1}, {9999, 2}, {2, 32}, {63, 93}, {64, 11}, {512, 14}, {131072, 22},
                   {8, 38}, {4096, 17}, {32, 62}, {262144, -1}, {100, -1}, {0, -1}, {-5, -1}})
        EXPECT_EQ(I::indexOfID(c.id), c.index) << c.id;
    struct Back { int index; int id; };
    for (Back b : {Back{14, 512}, {31, 1}, {1, 1}, {2, 9999}, {32, 2}, {94, 64}, {99, 69},
                   {11, 64}, {23, 262144}, {30, 33554432}, {100, 0}})
        EXPECT_EQ(I::idOfIndex(b.index), b.id) << b.index;
    EXPECT_EQ(SystemDict::getInstance().find(512).getIndex(), 14);
}
