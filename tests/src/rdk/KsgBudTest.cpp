// The register's budget side over the program's database and the budget ledger's; built
// for both editions (the reduced one without the booking).
#include <string>
#include <vector>

#include "EntryDb.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "rdk/KsgBud.h"
#include "tlfin/TLMng.h"
#ifndef VELMORA_REDUCED
#include "tlfin/forms/TfmKsiegaWeTL.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/MaskEdit.h"
#endif

using core::Currency;
using rdk::KsgBud;

class BudgetSide : public EntryDb {
protected:
    void SetUp() override {
        EntryDb::SetUp();
        KsgBud::instance().reset();
    }
    void TearDown() override {
        KsgBud::instance().reset();
        EntryDb::TearDown();
    }
    static rdk::Detail posting() {
        rdk::Detail d;
        d.setKontoWn("130");
        d.setKontoMa("201-1/5");
        d.setOpis("przelew");
        d.setKwota(Currency::fromRaw(1234500));
        d.setDzial(750);
        d.setRozdzial(75023);
        d.setParagraf(690);
        d.setPodparagraf(3);
        d.setDokZr("WB");
        d.setDokDw("W");
        d.setDokWzp("Z");
        d.setDokBp("B");
        d.setZadanie(17);
        d.setUmowa(4);
        d.setKontrah("KTH-9");
        d.setIdJedn(3);
        d.setRez1(11);
        d.setRez3("r3");
        return d;
    }
};

TEST_F(BudgetSide, TitleTestWithoutLookUpOpensNothingWhateverTheConfiguration) {
    KsgBud& k = KsgBud::instance();
    EXPECT_EQ(&k, &KsgBud::instance());
    EXPECT_EQ(&k.manager(), &KsgBud::instance().manager());
    const std::string missing = main_->folder() + "/brak.fdb";
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0) budgetLinks({budget_->path(), main_->path()});  // would ask which one
        if (variant == 1) budgetLinks({missing});
        if (variant == 2) budgetLinks({});
        EXPECT_TRUE(k.hasBudgetMarker("przelew ==2010_3_1457== czynsz", false));
        for (const char* t : {"==2010_3==", "==2010_3_14_57==", "==2010_x_1457==", "==0_3_1457==",
                              "==2010_3_-5==", "a==b ==2010_3_1457==", "=="})
            EXPECT_FALSE(k.hasBudgetMarker(t, false)) << t;
        // Read as the statement import reads numbers: blanks and a sign before the digits.
        EXPECT_TRUE(k.hasBudgetMarker("== 2010_+3_1457==", false));
        EXPECT_FALSE(k.manager().isInitialised());
    }
}

TEST_F(BudgetSide, LookUpFindsTheLedgerRowAndLinkErrorsReachTheCaller) {
    KsgBud& k = KsgBud::instance();
    budgetLinks({});
    for (int i = 0; i < 2; ++i) {
        try {
            k.hasBudgetMarker("==2010_3_1457==", true);
            ADD_FAILURE() << "no error";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.message(), "Lista łącz do bazy danych jest pusta (id systemu: 128)");
        }
    }
    budgetLinks({budget_->path()});
    EXPECT_TRUE(k.hasBudgetMarker("przelew ==2010_3_1457== czynsz", true));
    EXPECT_FALSE(k.hasBudgetMarker("przelew ==2010_3_1458== czynsz", true));
    EXPECT_FALSE(k.hasBudgetMarker("przelew ==2010_3== czynsz", true));
    EXPECT_TRUE(k.manager().ownsConnection());
}

TEST_F(BudgetSide, ConversionsCarryTheFourteenFields) {
    const rdk::Detail d = posting();
    const tlfin::TLDekret e = KsgBud::toDekret(d);
    EXPECT_EQ(e.kontoWn + "|" + e.kontoMa + "|" + e.tresc, "130|201-1/5|przelew");
    EXPECT_EQ(e.kwota, Currency::fromRaw(1234500));
    EXPECT_EQ(e.pozycja, 3);     // PODPARAGRAF
    EXPECT_EQ(e.podzadanie, 4);  // UMOWA
    EXPECT_EQ(e.dokZrodlo + e.dokDw + e.dokWzp + e.dokBp, "WBWZB");
    EXPECT_EQ(e.dataOper, core::Date());
    EXPECT_EQ(e.nrKontrah, 0);

    tlfin::TLDekret changed = e;
    changed.pozycja = 8;
    changed.podzadanie = 21;
    changed.kwotaVat = Currency::fromInt(5);
    const rdk::Detail back = KsgBud::toDetail(changed, &d);
    EXPECT_EQ(back.getPodparagraf(), 8);
    EXPECT_EQ(back.getUmowa(), 21);
    EXPECT_EQ(back.getKontrah() + std::to_string(back.getIdJedn()) + "|" + std::to_string(back.getRez1()) +
                  back.getRez3(),
              "KTH-93|11r3");
    const rdk::Detail fresh = KsgBud::toDetail(changed);
    EXPECT_EQ(fresh.getKontrah(), "");
    EXPECT_EQ(fresh.getIdDetail(), -1);
    EXPECT_EQ(fresh.getZadanie(), 17);
}

#ifndef VELMORA_REDUCED
TEST_F(BudgetSide, BookKeepsTheFieldsWithoutCounterpart) {
    KsgBud& k = KsgBud::instance();
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save);
        rdk::Detail d = posting();
        hook.Answer([save](ui::Form& f) {
            auto& form = dynamic_cast<tlfin::TfmKsiegaWeTL&>(f);
            form.edPoz->SetCaption("9");
            form.edPodzad->SetCaption("33");
            form.edKontoWn->SetCaption("131");
            (save ? form.bbWrite : form.bbCancel)->Click();
        });
        EXPECT_EQ(k.book(d, 2010), save);
        EXPECT_EQ(d.getKontrah(), "KTH-9");
        EXPECT_EQ(d.getIdJedn(), 3);
        EXPECT_EQ(d.getRez1(), 11);
        EXPECT_EQ(d.getPodparagraf(), save ? 9 : 3);
        EXPECT_EQ(d.getUmowa(), save ? 33 : 4);
        EXPECT_EQ(d.getKontoWn(), save ? "131" : "130");
    }
    // The marker's posting without a form.
    rdk::Detail d = posting();
    d.setOpis("==2010_3_1457==");
    EXPECT_TRUE(k.bookSimple(d));
    EXPECT_EQ(d.getKontoWn(), "201-1-5/123");
    EXPECT_EQ(d.getKwota(), Currency::fromRaw(1234500));  // the posting's own amount stays
    EXPECT_EQ(d.getPodparagraf(), 1);
    EXPECT_EQ(d.getDokZr(), "W");
    EXPECT_EQ(d.getRez1(), 11);
}
#endif
