#pragma once
// The Manager of system 512 connected to a fresh database made from the project's scripts,
// operators with rights logged in through the login dialog, the settings file beside the
// test program, and the modal hook that answers dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "PROGMAIN/MenuActions.h"
#include "TestDatabase.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "manager/user/AccountChecks.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Application.h"
#include "ui/ModalHook.h"

struct ProgramDb : ::testing::Test {
    ProgramDb()
    {
        buildSchema(db);
        mng::Manager& m = mng::Manager::getInstance();
        m.init(mng::SysID(512), 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        mng::installUserServices();
        connectManagerToTestLink(m, db);
    }
    ~ProgramDb() override
    {
        std::filesystem::remove(settings);
        menu::clear();
        ui::Application::instance().ResetTerminated();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
    }
    // A new operator with the rights (system, code) logged in through the login dialog.
    void loginWith(const std::vector<std::pair<int, std::string>>& rights)
    {
        const std::string name = "OPER" + std::to_string(++lastId);
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (" + std::to_string(100 + lastId) +
                ", '" + name + "', 'haslo', 'A')");
        for (const auto& [system, code] : rights)
            db.exec("insert into OP_OPFUN values (" + std::to_string(100 + lastId) + ", " + std::to_string(system) +
                    ", '" + code + "')");
        hook.Answer([name](ui::Form& f) {
            f.Find<ui::ComboBox>("cbOperator")->SetCaption(name);
            f.Find<ui::Edit>("edPassw")->SetCaption("haslo");
            f.Find<ui::Button>("bbLogin")->Click();
        });
        ASSERT_TRUE(mng::Manager::getInstance().login());
    }
    void queueSetting(const char* value)
    {
        std::ofstream(settings) << "[PLIKI]\r\nZapisDoKolejki=" << value << "\r\n";
    }

    TestDatabase db;
    const std::filesystem::path settings = std::filesystem::path(core::programFolder()) / "VELMORA.INI";
    int lastId = 0;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};
