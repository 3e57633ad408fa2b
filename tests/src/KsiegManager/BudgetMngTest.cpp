// The budget booking manager over three roles of two databases: the program's (statement
// tables, link rows, and the register's document, system 25 naming the same database) and
// the budget ledger's. The entry form is answered by the hook; what the budget ledger reports
// posted is saved and linked, nothing else.
#include <gtest/gtest.h>

#include <string>

#include "EntryDb.h"
#include "ImportManager/Wyciag.h"
#include "KsiegManager/KsiegMng.h"
#include "rdk/Interface.h"
#include "rdk/KsgBud.h"
#include "rdk/Master.h"
#include "tlfin/forms/TfmKsiegaWeTL.h"
#include "ui/Button.h"
#include "ui/Edit.h"

namespace {

class KsiegBudMng : public EntryDb {
protected:
    static void SetUpTestSuite() {
        EntryDb::SetUpTestSuite();
        main_->exec("insert into OP_OPFUN values (41, 512, 'VXLTL')");
        main_->exec("insert into VXL_WYCIAG (ID_WYCIAG, ID_DOK) values (2, 44)");
        main_->exec("insert into VXL_PRZELEW (ID_PRZELEW, ID_WYCIAG) values (3, 2)");
    }
    void SetUp() override {
        EntryDb::SetUp();
        mng::Configuration::Application app(25);
        auto* link = new mng::Configuration::Link();
        link->setId("R1");
        mng::ConnectionInfo ci = link->getConnectionInfo();
        ci.setKind(3);
        ci.setAlias(main_->path());
        ci.setUser("SYSDBA");
        link->setConnectionInfo(ci);
        app.getLinks().append(link);
        mng::Manager::getInstance().getConfiguration().getApplications().add(app);
        rdk::resetConnection();
        rdk::KsgBud::instance().reset();
        rdk::CurrentMaster::instance().get().setIdDok(7);
        line.setId(3);
        line.setNazwaAdresKontr("Firma Alfa");
        vxl::PrzelewDet det(vxl::kSysBudget, 'T');
        det.setId(66);
        det.setKwota(grosze(12345));
        line.addDet(det);
    }
    void TearDown() override {
        vxl::KsiegMngFact::zwolnij();
        rdk::CurrentMaster::instance().get().setIdDok(0);
        rdk::KsgBud::instance().reset();
        rdk::resetConnection();
        EntryDb::TearDown();
    }
    long long szczegoly() { return main_->scalar("select count(*) from RD_DETAIL").toInt64(); }
    long long linki() { return main_->scalar("select count(*) from VXL_PRZELEW2RDK").toInt64(); }

    vxl::Przelew line;
};

TEST_F(KsiegBudMng, TheEntryFormPostsOrNotAndOnlyAPostedEntryIsSavedAndLinked) {
    struct Przypadek {
        const char* nazwa;
        const char* tytul;
        const char* konto;
        bool zapisz;
    };
    // Without an account in the result, or with a marker the ledger does not know, the entry
    // form decides.
    const Przypadek przypadki[] = {
        {"bez konta, zapisane", "czynsz ==2010_3_1457==", "", true},
        {"bez konta, anulowane", "czynsz ==2010_3_1457==", "", false},
        {"nieznany znacznik, zapisane", "czynsz ==2010_3_9999==", "201-1", true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        line.setTytulem(p.tytul);
        const long long d0 = szczegoly(), l0 = linki();
        std::string opis;
        hook.Answer([&](ui::Form& f) {
            auto& form = dynamic_cast<tlfin::TfmKsiegaWeTL&>(f);
            opis = form.Caption();
            (p.zapisz ? form.bbWrite : form.bbCancel)->Click();
        });
        vxl::KsiegWynik w;
        w.konto = p.konto;
        vxl::KsiegMngFact::get(128)->ksieguj(line, 0, w);
        EXPECT_FALSE(w.zaksiegowano);   // the result's flag is the marker road's only
        EXPECT_EQ(szczegoly(), d0 + (p.zapisz ? 1 : 0));
        EXPECT_EQ(linki(), l0 + (p.zapisz ? 1 : 0));
        if (p.zapisz) {
            EXPECT_EQ(main_->scalar("select KWOTA from RD_DETAIL where ID_DETAIL = (select max(ID_DETAIL) from "
                                    "RD_DETAIL)").toCurrency(), grosze(12345));
            EXPECT_EQ(main_->scalar("select OPIS from RD_DETAIL where ID_DETAIL = (select max(ID_DETAIL) from "
                                    "RD_DETAIL)").toString(), std::string("Firma Alfa ") + p.tytul);
            // The link row names the budget split and the register link of the saved posting.
            EXPECT_EQ(main_->scalar("select count(*) from VXL_PRZELEW2RDK v join RD_LINK l on l.ID_LINK = v.ID_LINK "
                                    "where v.ID_PRZELEWDET = 66 and l.ID_LINK1 = (select max(ID_DETAIL) from "
                                    "RD_DETAIL) and l.ID_SYSTEMU = 128").toInt(), 1);
        }
    }
}

TEST_F(KsiegBudMng, AnAccountAndAKnownMarkerPostWithoutTheFormAndReportIt) {
    line.setTytulem("czynsz ==2010_3_1457==");
    const long long d0 = szczegoly(), l0 = linki();
    vxl::KsiegWynik w;
    w.konto = "201-1";
    vxl::KsiegMngFact::get(128)->ksieguj(line, 0, w);
    EXPECT_TRUE(w.zaksiegowano);
    EXPECT_EQ(szczegoly(), d0 + 1);
    EXPECT_EQ(linki(), l0 + 1);
    EXPECT_TRUE(hook.Shown().empty());

    // The ledger looks the description up, whose first marker (the payer's text) it does not
    // know: not posted, so nothing is saved or linked.
    line.setNazwaAdresKontr("==2010_3_9999== Firma Alfa");
    vxl::KsiegWynik w2;
    w2.konto = "201-1";
    w2.zaksiegowano = true;
    vxl::KsiegMngFact::get(128)->ksieguj(line, 0, w2);
    EXPECT_FALSE(w2.zaksiegowano);
    EXPECT_EQ(szczegoly(), d0 + 1);
    EXPECT_EQ(linki(), l0 + 1);
}

}  // namespace
