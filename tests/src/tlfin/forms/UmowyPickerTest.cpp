// The contracts picker: status, the task filter bound as a number (a text that reads as a
// number but is no SQL number), the date filters and their refusal, the annexes of the
// current contract, the search by number, and an annex giving its contract's number.
#include "PickerDb.h"

#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "tlfin/forms/TfmUmowyTL.h"
#include "tlfin/forms/TfmZadaniaTL.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/MaskEdit.h"

using tlfin::TfmUmowyTL;
using Texts = std::vector<std::string>;

namespace {
std::string dateText(int y, int m, int d) { return core::DateToStr(core::EncodeDate(y, m, d)); }
}  // namespace

TEST_F(PickerDb, ContractsOfATaskByItsNumber) {
    // "$5" reads as the number 5: only the open contracts that are sub-tasks of task 5 in 2010.
    for (const char* task : {"5", " $5 "}) {
        SCOPED_TRACE(task);
        TfmUmowyTL f(nullptr, budget());
        f.restrictToTask(task);
        hook.Answer([&](ui::Form&) {
            EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/11/2010"}));
            f.bbCancel->Click();
        });
        EXPECT_EQ(f.select(2010, 3), "");
    }
    for (const char* task : {"0", "-5", "AB", ""}) {
        SCOPED_TRACE(task);
        TfmUmowyTL f(nullptr, budget());
        f.restrictToTask(task);
        hook.Answer([&](ui::Form&) {
            EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/11/2010", "UM/12/2010", "ZL/14/2010"}));
            f.bbCancel->Click();
        });
        f.select(2010, 3);
    }
}

TEST_F(PickerDb, ContractsByStatusDatesAndTheirAnnexes) {
    TfmUmowyTL f(nullptr, budget());
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.Caption(), "Słownik umów");
        EXPECT_EQ(f.edDataOd->Caption(), dateText(2010, 1, 1));
        EXPECT_EQ(f.edDataDo->Caption(), dateText(2010, 12, 31));
        EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/11/2010", "UM/12/2010", "ZL/14/2010"}));
        // The first contract's annexes, the last one current.
        EXPECT_EQ(column(f.cdsAneksy, "ANEKS"), (Texts{"1", "2"}));
        EXPECT_EQ(f.cdsAneksy.RecNo(), 2);
        f.cdsUmowy.Last();
        EXPECT_TRUE(f.cdsAneksy.Active() ? f.cdsAneksy.IsEmpty() : true);

        f.ckDReal->SetChecked(true);
        f.sbFiltruj->Click();
        EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/11/2010", "UM/12/2010", "ZL/14/2010"}));
        EXPECT_EQ(f.cdsUmowy.RecNo(), 3);  // the same row number after a reload
        f.ckDDok->SetChecked(true);  // both dates of a contract inside the range
        f.sbFiltruj->Click();
        EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/11/2010", "UM/12/2010"}));
        EXPECT_EQ(f.cdsUmowy.RecNo(), 2);

        f.edDataDo->SetCaption("");
        hook.AnswerResult(ui::mrOk);
        f.sbFiltruj->Click();
        ASSERT_FALSE(hook.Shown().empty());
        EXPECT_EQ(hook.Shown().back().text, "Podany zakres dat jest błędny!");
        EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/11/2010", "UM/12/2010"}));  // unchanged

        f.ckDDok->SetChecked(false);
        f.ckDReal->SetChecked(false);
        f.sbZ->Click();
        EXPECT_EQ(f.status(), "Z");
        EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/13/2009"}));
        f.sbO->Click();
        EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"UM/11/2010", "UM/12/2010", "ZL/14/2010"}));

        // Search backward from the last contract; no match leaves the first one current.
        f.cdsUmowy.Last();
        f.sbPriorU->Click();
        f.edFindText->SetCaption("um/1");
        EXPECT_EQ(f.cdsUmowy.FieldByName("NR_UMOWY").AsString(), "UM/12/2010");
        int f3 = ui::VK_F3;
        f.edFindText->OnKeyDown(f.edFindText, f3, {});
        EXPECT_EQ(f.cdsUmowy.FieldByName("NR_UMOWY").AsString(), "UM/11/2010");
        f.edFindText->SetCaption("XX");
        EXPECT_EQ(f.cdsUmowy.RecNo(), 1);
        f.sbNextU->Click();
        f.edFindText->SetCaption("ZL");
        EXPECT_EQ(f.cdsUmowy.FieldByName("NR_UMOWY").AsString(), "ZL/14/2010");

        // An annex chosen gives its contract's number.
        f.cdsUmowy.First();
        if (const std::string png = shot("TfmUmowyTL"); !png.empty()) f.RenderToPng(png);
        f.cdsAneksy.First();
        f.dgrData->OnDblClick(f.dgrData);
    });
    EXPECT_EQ(f.select(2010, 3), "11");
}

TEST_F(PickerDb, ContractsTaskChosenInTheTaskPicker) {
    TfmUmowyTL f(nullptr, budget());
    hook.Answer([&](ui::Form&) {
        hook.Answer([](ui::Form& tasks) {
            auto& t = dynamic_cast<tlfin::TfmZadaniaTL&>(tasks);
            t.edZadanie->SetCaption("SZKOŁA");
            t.bbWrite->Click();
        });
        f.sbZadanieOd->Click();
        EXPECT_EQ(f.edZad->Caption(), "7");
        EXPECT_FALSE(f.ckZadanie->Checked());  // picking does not tick the filter
        f.ckZadanie->SetChecked(true);
        int enter = ui::VK_RETURN;
        f.edZad->OnKeyDown(f.edZad, enter, {});
        EXPECT_EQ(column(f.cdsUmowy, "NR_UMOWY"), (Texts{"ZL/14/2010"}));
        f.bbWrite->Click();
    });
    EXPECT_EQ(f.select(2010, 3), "14");
}
