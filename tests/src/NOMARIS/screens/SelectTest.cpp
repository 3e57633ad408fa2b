// The register's public selection through the installed screens: no right, nothing found,
// one found (confirmation), several found (the grid).
#include <gtest/gtest.h>

#include "ScreensDb.h"
#include "NOMARIS/Messenger.h"
#include "NOMARIS/screens/TNMGridSelect.h"
#include "NOMARIS/screens/TNMSelectDlg.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Menu.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "ui/ModalHook.h"

using namespace nms;

namespace {

class SelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.db.addFiz(1, "Kowalski", "Jan", "44051401359", "1234563218", 10, "Łódź");
        s.db.addPrw(4, "Zakład Łączności", "", "610188201", 40, "Łódź");
        s.db.addAdres(41, 4, "Kraków", "Wawelska");
    }
    static Messenger byName(const std::string& name) {
        Messenger m('N');
        m.setNazwa(name);
        return m;
    }
    ScreensDb s;
};

}  // namespace

TEST_F(SelectTest, OneFoundIsConfirmedWithoutTheGrid) {
    ui::ModalHook hook;
    hook.Answer([](ui::Form& f) {
        auto& d = dynamic_cast<TNMSelectDlg&>(f);
        EXPECT_EQ(d.edNazwa->Caption(), "Kowalski Jan");
        EXPECT_EQ(d.edNip->Caption(), "1234563218");
        EXPECT_EQ(d.edAdres->Caption(), "00-950 Warszawa, Łódź, Długa 1");
        d.bbSelect->Click();
    });
    const Podmiot p = nms::select(byName("kowal"), 'N', false, Defines::rsNazwa);
    ASSERT_TRUE(p.isDefined());
    EXPECT_EQ(p.getPodmiotID(), mng::PodmiotID(1, 10));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Potwierdzenie wyboru osoby fizycznej");

    hook.AnswerResult(ui::mrCancel);
    EXPECT_FALSE(nms::select(byName("kowal"), 'N', false, Defines::rsNazwa).isDefined());
    EXPECT_EQ(hook.Shown().size(), 2u);  // no grid after a refused confirmation
}

TEST_F(SelectTest, TwoAddressesShowTheGridWithTheCountInItsCaption) {
    ui::ModalHook hook;
    hook.Answer([](ui::Form& f) {
        auto& g = dynamic_cast<TNMGridSelect&>(f);
        EXPECT_EQ(g.Caption(), "Wybór podmiotu (liczba odczytanych rekordów: 2)");
        EXPECT_FALSE(g.isQueryFrameVisible());
        EXPECT_TRUE(g.bbSelect->Enabled());
        g.bbSelect->Click();
    });
    const Podmiot p = nms::select(byName("zakład"), 'N', false, Defines::rsNazwa);
    ASSERT_TRUE(p.isDefined());
    EXPECT_EQ(p.getOsobaId().getValue(), 4);
}

TEST_F(SelectTest, NothingFoundOffersANewKindOrAnEmptyGrid) {
    ui::ModalHook hook;
    hook.Answer([](ui::Form& f) {
        auto& d = dynamic_cast<TNMAppendDlg&>(f);
        EXPECT_FALSE(d.miOsobaFiz->Enabled());
        EXPECT_TRUE(d.miOsobaPrw->Enabled());
        d.bbReturn->Click();
    });
    Messenger prw('P');
    prw.setNazwa("nikt");
    EXPECT_FALSE(nms::select(prw, 'P', true, Defines::rsNazwa).isDefined());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Nomaris");

    hook.Answer([](ui::Form& f) {
        auto& g = dynamic_cast<TNMGridSelect&>(f);
        EXPECT_EQ(g.getRecordCount(), 0);
        EXPECT_FALSE(g.bbSelect->Enabled());
        g.bbCancel->Click();
    });
    EXPECT_FALSE(nms::select(byName("nikt"), 'N', false, Defines::rsNazwa).isDefined());
    EXPECT_EQ(hook.Shown().size(), 2u);
}

TEST_F(SelectTest, AppendDialogWithOneAllowedKindReturnsItAtOnce) {
    ui::ModalHook hook;
    hook.Answer([](ui::Form& f) { dynamic_cast<TNMAppendDlg&>(f).bbAppend->Click(); });
    EXPECT_EQ(chooseNewKind('P'), 'P');
}

TEST(SelectRights, WithoutTheViewRightNothingIsShown) {
    ScreensDb s("");
    s.db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Łódź");
    ui::ModalHook hook;
    hook.AnswerResult(ui::mrOk);  // the rights message
    EXPECT_FALSE(nms::selectKind('N', true).isDefined());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");
}
