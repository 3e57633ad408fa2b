/*
 * Checks that the manager singleton counts init and done calls: the first init sets the system
 * (512 stays after init with 8), and only the last matching done ends it.
 */
#include <gtest/gtest.h>

#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"

using namespace mng;

TEST(ManagerTest, FacadeCountsItsInitialisations)
{
    Manager& m = Manager::getInstance();
    EXPECT_EQ(&m, &Manager::getInstance());
    EXPECT_FALSE(m.isInitialised());
    EXPECT_EQ(m.getSystemID(), SysID(0));
    EXPECT_EQ(m.getSystemName(), "");
    try {
        m.getSystemInfo();
        FAIL();
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getDescription(), "Biblioteka zoDoradav nie została zainicjowana");
    }
    m.init(512, 1, "");
    m.init(8, 1, "");
    EXPECT_EQ(m.getSystemInfo()->getSysID(), SysID(512));
    m.done();
    EXPECT_TRUE(m.isInitialised());
    m.done();
    EXPECT_FALSE(m.isInitialised());
    // A surplus done must pass without harm.
    m.done();
    EXPECT_EQ(Manager::getLibVersion(), "4.31");
    EXPECT_FALSE(Manager::getExeVersionText().empty());
}
