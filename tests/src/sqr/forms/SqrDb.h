#pragma once
// The Manager of system 512 on a fresh database made from the project's scripts, an
// operator with chosen rights logged in, a table of months for the dictionaries, folders
// for scripts and outputs, and the modal hook that answers dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "core/CodePage.h"
#include "manager/Manager.h"
#include "manager/user/AccountChecks.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

struct SqrDb : ::testing::Test {
    SqrDb()
    {
        buildSchema(db);
        mng::Manager& m = mng::Manager::getInstance();
        m.init(mng::SysID(512), 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        mng::installUserServices();
        connectManagerToTestLink(m, db);
        db.exec("create table T_MIESIACE (KOD varchar(2), NAZWA varchar(20), KWARTAL integer)");
        const char* rows[][3] = {{"01", "Styczeń", "1"}, {"02", "Luty", "1"}, {"07", "Lipiec", "3"}};
        for (const auto& r : rows)
            db.exec(std::string("insert into T_MIESIACE values ('") + r[0] + "', '" + r[1] + "', " + r[2] + ")");
        std::filesystem::create_directories(scripts);
        std::filesystem::create_directories(work);
    }
    ~SqrDb() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
    }
    // A new operator with the rights (system, code), logged in through the login dialog.
    void loginWith(const std::vector<std::pair<int, std::string>>& rights, const std::string& description = "")
    {
        const std::string name = "OPER" + std::to_string(++lastId);
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS, OPIS) values (" + std::to_string(100 + lastId) +
                ", '" + name + "', 'haslo', 'A', '" + description + "')");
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
    // A script file below the script folder, written in Windows-1250 as the format is.
    void writeScript(const std::string& relative, const std::string& utf8)
    {
        const auto p = scripts / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << core::toCp1250(utf8);
    }

    // With VELMORA_SQR_SHOTS set, the window as a picture, for a person to look at.
    static void shot(ui::Form& f, const std::string& name)
    {
        if (const char* dir = std::getenv("VELMORA_SQR_SHOTS"))
        {
            std::filesystem::create_directories(dir);
            f.RenderToPng((std::filesystem::path(dir) / (name + ".png")).string());
        }
    }

    TestDatabase db;
    const std::filesystem::path scripts = std::filesystem::path(db.folder()) / "SQR";
    const std::filesystem::path work = std::filesystem::path(db.folder()) / "work";
    int lastId = 0;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};
