// The tax-office search on the target's dictionary that our update script fills.
#include "NOMARIS/ConnectionNM.h"
#include "TrandorFixture.h"
#include "manager/db/StreamDB.h"
#include "transfer/TNMUrzedySkarbSelDlg.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"

using tt::Trandor;

TEST_F(Trandor, TaxOfficeSearchReturnsTheChosenCode) {
    ui::ModalHook hook;
    ASSERT_TRUE(open().isStarted());
    nms::ConnectionNM connection(window->targetConnection());
    nms::TNMUrzedySkarbSelDlg dlg(nullptr);

    // Voivodeship by prefix in any case; the first office of the town is current.
    int rows = -1;
    std::string townAfterShow = "?";
    hook.Answer([&](ui::Form&) {
        tt::shot(dlg, "TNMUrzedySkarbSelDlg");
        rows = dlg.stream()->dataSet().RecordCount();
        townAfterShow = dlg.edMiasto->Caption();
        dlg.bbSelect->Click();
    });
    EXPECT_EQ(dlg.selectKodUs(connection, "małopol", "kraKÓW"), "1206");
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(townAfterShow, "");
    EXPECT_FALSE(dlg.isBound());

    // "Wyszukaj": the code as typed, exact at four characters, else a prefix; a typed "%"
    // gets no second one.
    struct Case {
        const char* miasto;
        const char* kod;
        int rows;
    } cases[] = {{"", "14", 3}, {"", "1471", 1}, {"warsz%", "", 2}, {"", "12", 9}};
    for (const Case& c : cases) {
        hook.Answer([&](ui::Form&) {
            dlg.edMiasto->SetCaption(c.miasto);
            dlg.edKod->SetCaption(c.kod);
            dlg.bbSeek->Click();
            rows = dlg.stream()->dataSet().RecordCount();
            dlg.bbCancel->Click();
        });
        EXPECT_EQ(dlg.selectKodUs(connection, "", ""), "") << "Anuluj returns nothing";
        EXPECT_EQ(rows, c.rows) << c.miasto << c.kod;
    }

    // Neither given: nothing listed, the town edit has the focus.
    hook.Answer([&](ui::Form& f) {
        rows = dlg.stream()->isActive() ? dlg.stream()->dataSet().RecordCount() : 0;
        f.Close();
    });
    EXPECT_EQ(dlg.selectKodUs(connection, "", ""), "");
    EXPECT_EQ(rows, 0);
}
