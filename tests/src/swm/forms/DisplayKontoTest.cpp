// The account preview base and the selection dialog's preview button, over a system that
// the test stands in the registry: its account interface shows a preview of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/formatki/TMessageDlg.h"
#include "data/Params.h"
#include "swm/Exceptions.h"
#include "swm/InterfacesMan.h"
#include "swm/Wymiar.h"
#include "swm/forms/TSWMDisplayKonto.h"
#include "swm/forms/TSWMFrmListaKont.h"
#include "swm/forms/TSWMFrmQueryBuilder.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"
#include "ui/PageControl.h"

namespace {

constexpr int kSys = 77;
// Loading this account fails.
constexpr int kBroken = 13;

std::vector<swm::KontoID> gLoaded;

class Preview77 : public swm::TSWMDisplayKonto {
public:
    using TSWMDisplayKonto::TSWMDisplayKonto;
    void loadKonto(const swm::KontoID& konto) override
    {
        gLoaded.push_back(konto);
        if (konto.getElementID() == kBroken)
            throw mng::VKEDefault("Brak umowy", "", "test", "Preview77::loadKonto", 1);
        SetCaption(captionStart("Testowa", konto) + ")");
        auto* page = new ui::TabSheet(this, pcPages);
        page->SetCaption("Raty");
    }
};

class Wymiar77 : public swm::WymiarIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSys); }
    swm::KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    void open(const swm::KontoID& konto) override { konto_ = konto; }
    void close() override { konto_ = swm::KontoID(mng::SysID(kSys)); }
    swm::Wlasciciele readWlasc(int) override { return {}; }
    void display() override
    {
        Preview77 dlg;
        dlg.showKonto(konto_);
    }
    void displayDoc() override {}
    swm::Adres readAdres() override { return {}; }
    std::string readSpecialTrait() override { return {}; }

private:
    swm::KontoID konto_{mng::SysID(kSys)};
};

class Factory77 : public swm::InterfaceFactory {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSys); }
    std::string getSysName() const override { return "TESTOWA"; }
    std::unique_ptr<swm::WymiarIntf> createWymiarIntf() const override { return std::make_unique<Wymiar77>(); }
    std::unique_ptr<swm::DocReaderIntf> createDocReaderIntf() const override { return nullptr; }
    std::unique_ptr<swm::WlascReaderIntf> createWlascReaderIntf() const override { return nullptr; }
    std::unique_ptr<swm::KontaLoaderIntf> createKontaLoader() const override { return nullptr; }
    swm::TSWMFrmIdentInputer* createIdentInputer() const override { return nullptr; }
};

class Lista77 : public swm::TSWMFrmListaKont {
public:
    using TSWMFrmListaKont::TSWMFrmListaKont;
    mng::SysID getSysID() const override { return mng::SysID(kSys); }
};

// Every account of system 77.
class Search77 : public swm::TSWMFrmQueryBuilder {
public:
    using TSWMFrmQueryBuilder::TSWMFrmQueryBuilder;
    void focusFirst() override {}
    void setSearchText(const std::string&) override {}
    void showNotFound() override {}
    mng::Query buildQuery() override
    {
        mng::Query q("VK_KONTA_W k", "k.ID_KONTA_W, cast('' as varchar(13)) as NIP");
        q.setWhere(new mng::ExplicitPredicate("k.ID_SYSTEMU = 77"));
        q.setOrderBy("k.ID_KONTA_W");
        return q;
    }
};

struct ErrorTitles {
    std::vector<std::string> titles;
    ErrorTitles()
    {
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info&, const std::string* title, const std::string*) {
                titles.push_back(title ? *title : "");
            });
    }
    ~ErrorTitles() { mng::Manager::getInstance().setErrorDialog({}); }
};

class DisplayKontoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        for (int id : {5, kBroken})
            db_->exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (77, " + std::to_string(id) +
                      ", 'A')");
    }
    static void TearDownTestSuite() { db_.reset(); }

    void SetUp() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *db_);
        swm::InterfacesMan::instance().replaceFactory(std::make_unique<Factory77>());
        gLoaded.clear();
    }
    void TearDown() override
    {
        swm::InterfacesMan::instance().removeFactory(mng::SysID(kSys));
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0)
            mdb.done();
    }

    static std::unique_ptr<TestDatabase> db_;
};

std::unique_ptr<TestDatabase> DisplayKontoTest::db_;

TEST(DisplayKontoTexts, BindParamsReplacesEveryOccurrenceAsDigits)
{
    const swm::KontoID k(mng::SysID(33), 1205);
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"where id_systemu=:ID_SYSTEMU and id_konta_w=:ID_KONTA_W",
         "where id_systemu=33 and id_konta_w=1205"},
        {":ID_SYSTEMU or :ID_SYSTEMU; :ID_KONTA_W,:ID_KONTA_W", "33 or 33; 1205,1205"},
        // Case-sensitive: a lower-case name stays.
        {":id_systemu :ID_KONTA_Wx", ":id_systemu 1205x"},
        {"no parameters", "no parameters"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swm::TSWMDisplayKonto::bindParams(c.sql, k), c.expected) << c.sql;
    EXPECT_EQ(swm::TSWMDisplayKonto::captionStart("Lendara", swm::KontoID(mng::SysID(18), 17)) + ")",
              "Podgląd konta z systemu Lendara (id: 17)");
}

TEST_F(DisplayKontoTest, ShowKontoShowsTheLoadedAccountOrReportsAFailedLoad)
{
    ErrorTitles errors;
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Podgląd konta z systemu Testowa (id: 5)");
        auto* pages = f.Find<ui::PageControl>("pcPages");
        ASSERT_EQ(pages->PageCount(), 1);
        EXPECT_EQ(pages->Pages(0)->Caption(), "Raty");
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(shots) + "/TSWMDisplayKonto_konto.png");
        f.Find<ui::Button>("bbClose")->Click();
    });
    Preview77 ok;
    ok.showKonto(swm::KontoID(mng::SysID(kSys), 5));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_TRUE(errors.titles.empty());

    // A failed load: the error reported with the preview's message, nothing shown, no raise.
    Preview77 broken;
    EXPECT_NO_THROW(broken.showKonto(swm::KontoID(mng::SysID(kSys), kBroken)));
    EXPECT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(errors.titles, std::vector<std::string>{"Błąd podczas wczytywania danych konta wymiarowego"});
}

TEST_F(DisplayKontoTest, ThePreviewButtonOpensTheCurrentAccountThroughItsSystem)
{
    ErrorTitles errors;
    swm::TSWMSelectKontoDlg dlg;
    auto* search = new Search77(&dlg);
    dlg.setQueryBuilder(search);
    dlg.setListaKont(new Lista77(&dlg), true);

    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    hook.Answer([&](ui::Form& f) {
        search->bbSeekClick(nullptr);
        auto* info = f.Find<ui::SpeedButton>("sbInfo");
        ASSERT_TRUE(info->Enabled());
        // First row: account 5's preview, closed; then account 13, whose load fails.
        info->Click();
        dlg.listaKont()->dataSet().Next();
        info->Click();
        f.Find<ui::Button>("bbCancel")->Click();
    });
    hook.Answer([](ui::Form& preview) {
        EXPECT_EQ(preview.Caption(), "Podgląd konta z systemu Testowa (id: 5)");
        preview.Find<ui::Button>("bbClose")->Click();
    });
    EXPECT_FALSE(dlg.execute("").isDefined());

    EXPECT_EQ(gLoaded, (std::vector<swm::KontoID>{swm::KontoID(mng::SysID(kSys), 5),
                                                  swm::KontoID(mng::SysID(kSys), kBroken)}));
    EXPECT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(errors.titles, std::vector<std::string>{"Błąd podczas wczytywania danych konta wymiarowego"});
}

}  // namespace
