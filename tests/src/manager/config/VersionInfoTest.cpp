/*
 * Checks version data read from files, from the running program and from operating system texts.
 * Missing data is never an error here: it shows up as zeros or empty texts. The last test belongs
 * to the exception record and covers its construction while no exception is being handled.
 */
#include <gtest/gtest.h>

#include "manager/config/VersionInfo.h"
#include "manager/config/VKException.h"

using namespace mng;

TEST(VersionInfoTest, FileWithoutVersionData)
{
    // The file exists but holds no version data. The object then reports four zeros, whereas the
    // free function returns an empty text, the same as for a path that does not exist.
    VersionInfo v("/etc/hostname");
    EXPECT_EQ(v.versionText(), "0.0.0.0");
    EXPECT_EQ(v.getProductName(), "");
    EXPECT_EQ(fileVersionText("/etc/hostname"), "");
    EXPECT_EQ(fileVersionText("/brak/pliku"), "");
}

TEST(VersionInfoTest, RunningProgram)
{
    VersionInfo v(VersionInfo::exePath());
    // The program under test has to be built with version data, otherwise this and the product
    // checks below fail.
    EXPECT_NE(v.versionText(), "0.0.0.0");
    EXPECT_EQ(VersionInfo::exeVersionText(), v.versionText());
    EXPECT_FALSE(fileVersionText(VersionInfo::exePath()).empty());
    EXPECT_GE(OsVersion::majorVersion(), 1);
    // The build settings give the product data; the product version prefixes the text.
    EXPECT_EQ(v.getProductName(), "Velmora");
    EXPECT_FALSE(v.getCompanyName().empty());
    EXPECT_FALSE(v.getFileDescription().empty());
    EXPECT_FALSE(v.getLegalCopyright().empty());
    ASSERT_FALSE(v.getProductVersion().empty());
    // The dot in the prefix matters: with product version 1.2 a text starting "1.20" would not
    // pass.
    EXPECT_EQ(v.versionText().rfind(v.getProductVersion() + ".", 0), 0u) << v.versionText();
    EXPECT_EQ(v.versionText(), v.getProductVersion() + "." + fileVersionText(VersionInfo::exePath()));
}

TEST(VersionInfoTest, OsVersionFromKernelReleaseAndOsRelease)
{
    // The kernel text "6.1.0-13-amd64" splits into 6, 1 and 0; the number after the dash does not
    // count. The name comes from PRETTY_NAME although NAME is present too, and the quotes are
    // stripped.
    const OsVersion debian = OsVersion::fromTexts(
        "6.1.0-13-amd64", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    EXPECT_EQ(debian.kernelMajor(), 6);
    EXPECT_EQ(debian.kernelMinor(), 1);
    EXPECT_EQ(debian.kernelBuild(), 0);
    EXPECT_EQ(debian.distributionName(), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(debian.distributionVersionId(), "12");
    // NAME stands in for a missing PRETTY_NAME; nothing readable leaves zeros and empty texts.
    EXPECT_EQ(OsVersion::fromTexts("5.15.153.1-microsoft", "NAME='Alpine Linux'\n").distributionName(), "Alpine Linux");
    EXPECT_EQ(OsVersion::fromTexts("5.15.153.1-microsoft", "").kernelBuild(), 153);
    const OsVersion none = OsVersion::fromTexts("", "");
    EXPECT_EQ(none.kernelMajor(), 0);
    EXPECT_EQ(none.distributionName(), "");
    // The running system: os-release is there on any current distribution.
    EXPECT_FALSE(OsVersion::distribution().empty());
}

TEST(VersionInfoTest, RecordOutsideAHandlerIsUnknown)
{
    // With no exception in flight the record must still be usable, and gives the same class name
    // and description as a thrown value of an unrecognised type.
    VKException::Info info;
    EXPECT_EQ(info.getClassName(), "Unknown");
    EXPECT_EQ(info.getDescription(), "Błąd nieznanego rodzaju");
}
