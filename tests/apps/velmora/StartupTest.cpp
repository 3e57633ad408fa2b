// The program's start-up road offscreen: the embedded default configuration, a new
// database with the administrator's password, the connection and the login.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Startup.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/VKException.h"
#include "manager/user/AccountChecks.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace fs = std::filesystem;

namespace {

struct StartupRoad : ::testing::Test {
    StartupRoad()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_app" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("VELMORA_SCRIPTS", (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "db" / "SPT").c_str(), 1);
        config = (folder / "velmora.xml").string();
        mng::Manager& m = mng::Manager::getInstance();
        m.init(mng::SysID(512), 1, (folder / "errors_log.xml").string());
        mng::installUserServices();
    }
    ~StartupRoad() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        fs::remove_all(folder);
    }
    void answerNewDatabase(const std::string& password, const std::string& retyped)
    {
        hook.Answer([=](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "Nowa baza danych");
            f.Find<ui::Edit>("edPassword")->SetCaption(password);
            f.Find<ui::Edit>("edRetype")->SetCaption(retyped);
            f.Find<ui::Button>("bbOK")->Click();
            if (f.ModalResult() == ui::mrNone)
                f.Find<ui::Button>("bbCancel")->Click();
        });
    }
    fs::path folder;
    std::string config;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

}  // namespace

TEST_F(StartupRoad, ANewInstallationCreatesItsDatabaseAndLogsTheAdministratorIn)
{
    answerNewDatabase("Start#2026", "Start#2026");
    hook.Answer([](ui::Form& f) {
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    velmora::startUp({"velmora", config});

    mng::Manager& m = mng::Manager::getInstance();
    EXPECT_TRUE(core::FileExists((folder / "velmora.fdb").string()));
    EXPECT_TRUE(m.isUserLogged());
    EXPECT_EQ(m.getUserName(), "ADMIN");
    EXPECT_EQ(m.getSystemInfo()->getConnectionInfo().getAlias(), (folder / "velmora.fdb").string());
    EXPECT_EQ(hook.Pending(), 0u);
}

TEST_F(StartupRoad, NoDatabaseIsCreatedWithoutAnAgreedPassword)
{
    answerNewDatabase("jedno", "drugie");
    hook.AnswerResult(ui::mrOk);  // "Hasło i jego potwierdzenie nie są zgodne."
    try {
        velmora::startUp({"velmora", config});
        FAIL() << "the start-up went on without a database";
    } catch (const mng::VKEDefault& e) {
        EXPECT_EQ(e.getDetails(), "Nie utworzono bazy danych " + (folder / "velmora.fdb").string());
    }
    EXPECT_FALSE(core::FileExists((folder / "velmora.fdb").string()));
    ASSERT_GE(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Hasło i jego potwierdzenie nie są zgodne.");
}

TEST_F(StartupRoad, AnInvalidCipherKeySettingStopsTheStartBeforeAnyFileIsTouched)
{
    for (const char* key : {"krotki", "0=x>[?Q}|zs(eC/R{TcO*grbE@ZJ~7S:M!v^f&)kVn,+1qdhHaj'9YB2oN8PA] lK<mX5G.pywW_$-3i%`uDILF6t#4"}) {
        setenv("VELMORA_CIPHER_KEY", key, 1);
        try {
            velmora::startUp({"velmora", config});
            ADD_FAILURE() << "started with the key " << key;
        } catch (const mng::VKEDefault& e) {
            EXPECT_EQ(e.getMessage(), "Nieprawidłowe ustawienie klucza szyfru haseł");
            EXPECT_NE(e.getDetails().find("VELMORA_CIPHER_KEY"), std::string::npos);
            EXPECT_EQ(e.getDetails().find(key), std::string::npos) << "the key is shown";
        }
    }
    unsetenv("VELMORA_CIPHER_KEY");
    EXPECT_FALSE(core::FileExists(config));
}
