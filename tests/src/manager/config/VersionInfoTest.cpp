#include <gtest/gtest.h>

#include "manager/config/VersionInfo.h"
#include "manager/config/VKException.h"

using namespace mng;

TEST(VersionInfoTest, FileWithoutVersionData)
{
    VersionInfo v("/etc/hostname");
    EXPECT_EQ(v.versionText(), "0.0.0.0");
    EXPECT_EQ(v.getProductName(), "");
    EXPECT_EQ(fileVersionText("/etc/hostname"), "");
    EXPECT_EQ(fileVersionText("/brak/pliku"), "");
}

TEST(VersionInfoTest, RunningProgram)
{
    VersionInfo v(VersionInfo::exePath());
    EXPECT_NE(v.versionText(), "0.0.0.0");
    EXPECT_EQ(VersionInfo::exeVersionText(), v.versionText());
    EXPECT_FALSE(fileVersionText(VersionInfo::exePath()).empty());
    EXPECT_GE(OsVersion::majorVersion(), 1);
}

TEST(VersionInfoTest, RecordOutsideAHandlerIsUnknown)
{
    VKException::Info info;
    EXPECT_EQ(info.getClassName(), "Unknown");
    EXPECT_EQ(info.getDescription(), "Błąd nieznanego rodzaju");
}
