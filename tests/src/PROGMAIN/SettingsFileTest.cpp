// One settings file for the whole program: the settings window's keys, the window layouts
// and news panel of TMyIni and the statement readers' switches meet in one file, found in
// whatever letter case it exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ImportManager/ImportFact.h"
#include "ImportManager/ImportSTAMBR.h"
#include "ImportManager/ImportSTAPKO.h"
#include "PROGMAIN/TPARAMS.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "utils/kyutils/TMyIni.h"

namespace fs = std::filesystem;

namespace {

struct ProgramSettingsFolder : ::testing::Test {
    ProgramSettingsFolder()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "progmain_settings" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        vxl::ImportIni::setFileName({});
    }
    ~ProgramSettingsFolder() override { core::SetProgramSettings({}); }

    std::vector<std::string> files() const
    {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(folder))
            r.push_back(e.path().filename().string());
        return r;
    }

    fs::path folder;
};

}  // namespace

TEST_F(ProgramSettingsFolder, EveryRoadReadsAndWritesTheOneFileInItsLetterCase)
{
    // A switch written by hand into a file spelt in lower case.
    std::ofstream(folder / "velmora.ini") << "[WYCIAGI]\r\nSTA=3\r\n";
    vxl::ImportFact full(false);
    EXPECT_NE(dynamic_cast<vxl::ImportSTAPKO*>(full.create("/wyciagi/x.sta")), nullptr);

    // The settings window's road and TMyIni's write into it: no second file appears.
    TPARAMS params;
    ASSERT_TRUE(params.read());
    params.KodWyciagu = 7;
    ASSERT_TRUE(params.write());
    kyutils::TMyIni().writeInteger("RSS", "ACTIVE", 0);
    EXPECT_EQ(files(), std::vector<std::string>{"velmora.ini"});

    const core::IniFile ini((folder / "velmora.ini").string());
    EXPECT_EQ(ini.readInteger("WYCIAGI", "STA", -1), 3);
    EXPECT_EQ(ini.readInteger("PLIKI", "KodWyciagu", -1), 7);
    EXPECT_EQ(ini.readInteger("RSS", "ACTIVE", -1), 0);

    // A switch written through TMyIni changes the readers' choice, in both editions.
    kyutils::TMyIni().writeInteger("WYCIAGI", "STA", 4);
    EXPECT_EQ(full.create("/wyciagi/x.sta"), nullptr) << "4 is the reduced edition's reader only";
    vxl::ImportFact reduced(true);
    EXPECT_NE(dynamic_cast<vxl::ImportSTAMBR*>(reduced.create("/wyciagi/x.sta")), nullptr);
    TPARAMS again;
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.KodWyciagu, 7);
}

TEST_F(ProgramSettingsFolder, ANewFileGetsTheProgramsSpellingWhicheverRoadWritesFirst)
{
    kyutils::TMyIni().writeInteger("WYCIAGI", "STA", 3);
    TPARAMS params;
    ASSERT_TRUE(params.write());
    EXPECT_EQ(files(), std::vector<std::string>{"VELMORA.INI"});
    EXPECT_NE(dynamic_cast<vxl::ImportSTAPKO*>(vxl::ImportFact().create("a.STA")), nullptr);
}
