/*
 * Checks how printer settings are read from an INI file, corrected, saved and copied between
 * objects. Settings files are built in a temporary folder, and saved values are read back through
 * a separate IniFile, so the text on disk is checked as well as the getters. The fixture counts
 * error dialogs, which tells a silent fallback from a reported one.
 */
#include "printing/PrinterSetup.h"

#include "../../platform/print/PrintTestSupport.h"
#include "core/IniFile.h"
#include "manager/Manager.h"

#include <gtest/gtest.h>

using prn::PrinterSetup;

namespace {

struct SetupFile : ::testing::Test {
    SetupFile()
    {
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info&, const std::string*, const std::string*) { ++reported; });
    }
    // The manager is a singleton that outlives the test and its handler captures this, so the
    // handler has to be cleared here.
    ~SetupFile() override { mng::Manager::getInstance().setErrorDialog({}); }
    std::string write(const std::string& body)
    {
        const std::string path = tmp.file("PrinterVK.INI");
        std::ofstream(path, std::ios::binary) << "[Main]\r\n" << body;
        return path;
    }
    PrintTemp tmp;
    int reported = 0;
};

TEST_F(SetupFile, ValuesAreNormalisedOnReadingAndWriting)
{
    const std::string path = write("LptPortNo=7\r\nLinesPerInch=8x\r\nCharsPerInch=0\r\nOutputCodePg=pl_win\r\n"
                                   "Portrait=0\r\nWordWrap=5\r\n");
    PrinterSetup s(path);
    EXPECT_EQ(s.getPort(), 1);
    EXPECT_EQ(s.getLinesPerInch(), 56);
    EXPECT_EQ(s.getCharsPerInch(), 0);
    EXPECT_EQ(s.getOutputCodePage(), 1);   // names are matched case-sensitively
    EXPECT_FALSE(s.getPortrait());
    EXPECT_TRUE(s.getWordWrap());
    EXPECT_EQ(s.getTempDir(), tmp.file("PrinterTemp"));
    EXPECT_EQ(s.getInputCodePage(), 5);

    s.setPort(-1);
    s.setLinesPerInch(48);
    s.setOutputCodePage(9);
    s.save();
    const core::IniFile ini(path);
    EXPECT_EQ(ini.readString("Main", "LptPortNo", ""), "-1");
    // LinesPerInch is stored as a code: 48 is saved as 0 and comes back as 48 through the second
    // PrinterSetup.
    EXPECT_EQ(ini.readString("Main", "LinesPerInch", ""), "0");
    EXPECT_EQ(ini.readString("Main", "CharsPerInch", ""), "0");
    EXPECT_EQ(ini.readString("Main", "OutputCodePg", ""), "PL_MAZ");
    EXPECT_EQ(ini.readString("Main", "Portrait", ""), "0");
    EXPECT_FALSE(ini.valueExists("Main", "InputCodePg"));
    PrinterSetup again(path);
    EXPECT_EQ(again.getPort(), -1);
    EXPECT_EQ(again.getLinesPerInch(), 48);
    EXPECT_EQ(reported, 0);
}

TEST_F(SetupFile, EmptyLinesPerInchStopsReadingThere)
{
    const std::string path = write("LptPortNo=3\r\nLinesPerInch=\r\nCharsPerInch=4\r\nWordWrap=0\r\n");
    PrinterSetup s(path);
    EXPECT_EQ(s.getPort(), 3);
    // The empty value ends the reading: port 3 stands before it and is kept, while CharsPerInch=4
    // and WordWrap=0 after it have no effect.
    EXPECT_EQ(s.getCharsPerInch(), 2);
    EXPECT_TRUE(s.getWordWrap());
    EXPECT_EQ(reported, 1);
}

TEST_F(SetupFile, MissingFileGivesDefaultsAndOtherNamesAreNotWritten)
{
    const std::string other = tmp.file("Other.ini");
    PrinterSetup s(other);
    EXPECT_EQ(s.getPort(), 1);
    EXPECT_EQ(s.getLinesPerInch(), 56);
    EXPECT_EQ(s.getOutputCodePage(), 5);
    EXPECT_EQ(s.getPrnDefsFile(), ".\\dravik.dru");
    s.save();
    EXPECT_FALSE(std::filesystem::exists(other));
}

TEST_F(SetupFile, AssignTakesTheTemporaryFolderFromTheSettingsFile)
{
    PrinterSetup from(write("TempDir=/somewhere/else\r\nLptPrnName=Epson\r\n"));
    EXPECT_EQ(from.getTempDir(), "/somewhere/else");
    PrinterSetup to(tmp.file("x/PrinterVK.INI"));
    to.setTempDir("/elsewhere");
    to.assign(from);
    EXPECT_EQ(to.getLptPrnName(), "Epson");
    // The result is the folder of the source's INI file, neither its TempDir value nor the folder
    // set on the target.
    EXPECT_EQ(to.getTempDir(), std::filesystem::path(tmp.file("PrinterVK.INI")).parent_path().string());
}

}  // namespace
