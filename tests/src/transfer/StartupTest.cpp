// Trandor's start-up: configuration, both links, the registration of system 512 and the
// target's update script.
#include <fstream>

#include "TrandorFixture.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/TfmError.h"
#include "ui/Label.h"
#include "transfer/SimilarPdm.h"
#include "ui/ModalHook.h"

using tt::Trandor;

TEST_F(Trandor, StartsRegistersAndPreparesTheTarget) {
    src->exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA) values (1, 'P', 'Firma')");
    src->exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (10, 1, 'Kraków')");
    src->exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO) values (11, 1, 'Tarnów')");
    dst->exec("delete from VK_REJESTR where ID_SYSTEMU = 512");
    ui::ModalHook hook;
    T_MainFRM& w = open();
    ASSERT_TRUE(w.isStarted());
    EXPECT_TRUE(hook.Shown().empty()) << "the ambiguous-column warning of dialect 1 is no error";
    EXPECT_EQ(w.sourceStream()->dataSet().RecordCount(), 2);
    EXPECT_EQ(dst->scalar("select OPIS from VK_REJESTR where ID_SYSTEMU = 512").toString(), "Velmora");
    EXPECT_EQ(dst->scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU = 512").toString(), "100519");
    EXPECT_EQ(count(*dst, "NM_MAIN_PRZENIES"), 0);
    EXPECT_EQ(count(*dst, "RDB$GENERATORS", "RDB$GENERATOR_NAME in ('GEN_ID_VM', 'GEN_ID_RZL', 'GEN_ID_SLVM')"), 3);
    EXPECT_EQ(w.similar()->getThreshold(), nms::SimilarPdm::kDefaultThreshold);
    EXPECT_EQ(count(*src, "VK_REJESTR", "ID_SYSTEMU = 512 and DBVERSION = '100519'"), 0) << "nothing written there";
}

TEST_F(Trandor, SecondStartKeepsTheRowAndRunsTheScriptAgain) {
    dst->exec("update VK_REJESTR set DBVERSION = '000031', OPIS = 'Stary opis' where ID_SYSTEMU = 512");
    writeConfig(true, "<parameter key=\"progPodobienstwa\" value=\"95\"/>");
    for (int run = 0; run < 2; ++run) {
        ui::ModalHook hook;
        window.reset();
        T_MainFRM& w = open();
        ASSERT_TRUE(w.isStarted()) << run;
        EXPECT_EQ(w.similar()->getThreshold(), 95);
    }
    EXPECT_EQ(dst->scalar("select OPIS from VK_REJESTR where ID_SYSTEMU = 512").toString(), "Stary opis");
    EXPECT_EQ(count(*dst, "VK_REJESTR", "ID_SYSTEMU = 512"), 1);
    EXPECT_EQ(count(*dst, "NM_URZEDY_SKB", "KOD_US = '1471'"), 1);
}

TEST_F(Trandor, FailedStartUpStopsWithAMessageAndNoStepRuns) {
    struct Case {
        const char* what;
        std::function<void(Trandor&)> spoil;
        const char* shown;  // part of the text or caption shown
    } cases[] = {
        {"no application 512", [](Trandor& t) {
             std::ofstream(t.dir / "test.xml", std::ios::trunc)
                 << "<configuration title=\"T\" owner=\"G\" version=\"3.0\"><glbLinks/><applications/></configuration>";
         }, "512"},
        {"one link", [](Trandor& t) { t.writeConfig(false); }, "dwa łącza"},
        {"target missing", [](Trandor& t) { t.writeConfig(true, {}, t.dst->path() + ".brak"); }, ""},
        {"bad script line", [](Trandor& t) {
             std::ofstream(t.dir / "100520.spt", std::ios::trunc) << "CREATE TABLEX ZLE (A INTEGER)\n#C\n";
         }, "Błąd podczas aktualizacji bazy danych"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(*this);
        ui::ModalHook hook;
        std::string shown;
        hook.Answer([&](ui::Form& f) {  // the error dialog
            auto& e = dynamic_cast<mng::TfmError&>(f);
            shown = e.laTitle->Caption() + " / " + e.laDetails->Caption();
            f.Close();
        });
        hook.AnswerResult(ui::mrOk);  // the step refused
        T_MainFRM& w = open();
        EXPECT_FALSE(w.isStarted());
        ASSERT_GE(hook.Shown().size(), 1u);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        w.Button3Click(nullptr);
        ASSERT_EQ(hook.Shown().size(), 2u);
        EXPECT_NE(hook.Shown()[1].text.find("uruchomienie programu nie zakończyło się poprawnie"), std::string::npos);
        window.reset();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised()) m.done();
        std::filesystem::copy_file(std::filesystem::path(tt::sourceDir()) / "resources" / "100520.spt",
                                   dir / "100520.spt", std::filesystem::copy_options::overwrite_existing);
        writeConfig(true);
    }
}

TEST_F(Trandor, SampleConfigurationNamesSourceThenTarget) {
    mng::Manager& m = mng::Manager::getInstance();
    m.init(mng::SysID(512), 1, "");
    const auto sample = std::filesystem::path(tt::sourceDir()) / "resources" / "test.xml";
    std::filesystem::copy_file(sample, dir / "sample.xml");
    m.loadConfiguration("sample.xml");
    const auto& apps = m.getConfiguration().getApplications();
    const auto app = apps.find(mng::SysID(512));
    ASSERT_NE(app, apps.end());
    ASSERT_EQ(app->getLinks().count(), 2);
    EXPECT_EQ(app->getLinks().at(0).getConnectionInfo().getUser(), "SYSDBA");
    EXPECT_EQ(app->getLinks().at(1).getConnectionInfo().getAlias(), "/var/lib/velmora/kmt.fdb");
    EXPECT_EQ(app->getParameters().valueOf(T_MainFRM::kThresholdParam), "80");
}
