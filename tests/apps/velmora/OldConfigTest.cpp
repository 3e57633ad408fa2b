// The older build's database-path file turned into the configuration at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PROGMAIN/TBaseConfig.h"
#include "Startup.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/SysID.h"
#include "manager/config/iotypes/ConfigurationIO.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"

namespace fs = std::filesystem;

namespace {

struct OldConfig : ::testing::Test {
    OldConfig()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_oldconfig" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        mng::Manager::getInstance().init(mng::SysID(512), 1, (folder / "errors_log.xml").string());
        std::ofstream(folder / "dbpath.sqn", std::ios::binary) << "Baza gminy|serwer:/dane/velmora.fdb\r\n";
    }
    ~OldConfig() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        fs::remove_all(folder);
    }
    mng::Configuration load()
    {
        mng::Configuration c;
        mng::ConfigurationIO((folder / "velmora.xml").string(), c).load();
        return c;
    }
    fs::path folder;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

}  // namespace

TEST_F(OldConfig, LinksAndOwnerGoToTheConfigurationThenTheOldFileGoes)
{
    ASSERT_TRUE(ZapiszSpecInfo((folder / "vk.sqn").string(), "1#Urząd#  Gmina Żółkiewka  #2006"));
    ASSERT_TRUE(velmora::convertOldConfiguration(folder.string()));
    EXPECT_FALSE(fs::exists(folder / "dbpath.sqn"));
    const mng::Configuration c = load();
    EXPECT_EQ(c.getTitle(), "Konfiguracja standardowa");
    EXPECT_EQ(c.getOwner(), "Gmina Żółkiewka");
    EXPECT_FALSE(velmora::convertOldConfiguration(folder.string())) << "nothing left to convert";
}

TEST_F(OldConfig, WithoutTheSpecialFileTheOwnerIsEmpty)
{
    hook.AnswerResult(ui::IDOK);
    ASSERT_TRUE(velmora::convertOldConfiguration(folder.string()));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Błąd otwarcia pliku " + (folder / "vk.sqn").string());
    EXPECT_EQ(load().getOwner(), "");
}

TEST_F(OldConfig, TheOldFileStaysWhenTheConfigurationCannotBeWritten)
{
    ASSERT_TRUE(ZapiszSpecInfo((folder / "vk.sqn").string(), "a#b#c"));
    fs::create_directory(folder / "velmora.xml");  // not writable as a file
    EXPECT_ANY_THROW(velmora::convertOldConfiguration(folder.string()));
    EXPECT_TRUE(fs::exists(folder / "dbpath.sqn"));
}
