// The write-off window over a real database: the remembered type, the sum of the chosen
// dues, the write closing the window, and an account without dues.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/OdpUmNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/T_OdpUmNalFRM.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "utils/kyutils/TMyIni.h"

namespace {

using OknoOdpisu = KsiegowyDb;

// The three dues come to 180.00, the sum shown at first. Unticking 100.00 and 50.00 leaves 30.00,
// so the one new ledger row settles the third due alone. Typ starts at 1 and is stored as 0, the
// index chosen before the write.
TEST_F(OknoOdpisu, TypeFromTheSettingSumAndWrite) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "50.00", "2024-03-15", 2, 14);
    przypis(3, "30.00", "2024-04-15", 3, 20);
    kyutils::TMyIni().writeInteger("OdpUmNalFRM", "Typ", 1);
    ksg.SetRodzajPO(-1);
    ksiegowy::OdpUmNalCtrl c;
    c.setKsg(ksg);
    // The answer is queued before execute(), since it runs while the window is being shown.
    hook.Answer([&](ui::Form&) {
        ksiegowy::T_OdpUmNalFRM& w = c.okno();
        EXPECT_EQ(w.m_TypCB->ItemIndex(), 1);
        EXPECT_EQ(w.m_SumaNalED->GetCurValue(), zl("180.00"));
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) w.RenderToPng(std::string(d) + "/T_OdpUmNalFRM.png");
        ksiegowy::T_ListaNalFRA& l = *w.m_ListaNalFRA;
        for (int i : {1, 2}) {  // the dues of 100.00 and 50.00 unticked in the list
            // The click handler works on the current record, so the record has to be selected
            // first.
            l.m_WplCD.SetRecNo(i);
            l.m_WplGR->OnCellClick(l.m_WplGR, *l.m_WplGR->FindColumn("WYBOR"));
        }
        EXPECT_EQ(w.m_SumaNalED->GetCurValue(), zl("30.00"));
        w.m_TypCB->SetItemIndex(0);
        w.bbWrite->Click();
    });
    EXPECT_EQ(c.execute(), 1);
    EXPECT_EQ(kyutils::TMyIni().readInteger("OdpUmNalFRM", "Typ", -1), 0);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 1);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG = 1000 and TYP = 'O' and KWOTA = 30 and KONTRKSG = 3 and DATA_WYK = '2024-04-15'"
                                " and RODZAJ_PO is null"),
              1);
}

TEST_F(OknoOdpisu, AccountWithoutDuesShowsTheWindowAndWritesNothing) {
    ksiegowy::OdpUmNalCtrl c;
    c.setKsg(ksg);
    hook.Answer([&](ui::Form&) { c.okno().bbWrite->Click(); });
    // The result is 1 here as well, so it does not tell whether a row was written.
    EXPECT_EQ(c.execute(), 1);
    EXPECT_EQ(count("OB_KSIEG"), 0);
    // The next number is still 1000, the id given to the first write in the other test, so closing
    // the window used up none.
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
}

}  // namespace
