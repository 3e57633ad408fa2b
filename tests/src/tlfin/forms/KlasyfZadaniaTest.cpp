// The classification picker (caption and rows by kind, the zero-filled search, title order,
// the chosen record or a cancelled one) and the task picker (tasks only, never their
// contracts; the search over five columns with F5/F6).
#include "PickerDb.h"

#include "data/ClientDataSet.h"
#include "manager/db/StreamDB.h"
#include "tlfin/forms/TfmKlasyfTL.h"
#include "tlfin/forms/TfmZadaniaTL.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"

using tlfin::TfmKlasyfTL;
using tlfin::TfmZadaniaTL;
using Texts = std::vector<std::string>;

namespace {
std::string klasyfRow(TfmKlasyfTL& f) { return TfmKlasyfTL::rowText(f.stream().dataSet()).substr(0, 16); }
}  // namespace

TEST_F(PickerDb, ClassificationOfEachKindAndItsCaption) {
    struct Case {
        const char* kind;
        const char* caption;
        Texts rows;
    } cases[] = {
        {"W", "Słownik klasyfikacji wydatków", {"0100101043000000", "0100102042100000", "6006001660500000",
                                                "7507502340100000"}},
        {"D", "Słownik klasyfikacji dochodów", {"7567561503100000"}},
        {"N", "Słownik klasyfikacji niezwiązanych", {"9009000100000000"}},
        {"X", "Słownik klasyfikacji ", {"0010000200030004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TfmKlasyfTL f(nullptr, budget());
        hook.Answer([&](ui::Form&) {
            EXPECT_EQ(f.Caption(), c.caption);
            Texts rows;
            data::ClientDataSet& ds = f.stream().dataSet();
            for (ds.First(); !ds.Eof(); ds.Next()) rows.push_back(klasyfRow(f));
            EXPECT_EQ(rows, c.rows);  // never the all-zero row nor the closed one
            f.bbCancel->Click();
        });
        const TfmKlasyfTL::Klasyf k = f.select(2010, 3, c.kind);
        EXPECT_TRUE(k.cancelled);
        EXPECT_EQ(k.dzial, 0);
    }
}

TEST_F(PickerDb, ClassificationSearchOrderAndChoice) {
    TfmKlasyfTL f(nullptr, budget());
    hook.Answer([&](ui::Form&) {
        data::ClientDataSet& ds = f.stream().dataSet();
        EXPECT_EQ(ds.FieldByName("ROZDZIAL").DisplayText(), "01010");
        f.edKlasyf->SetCaption("01020");  // chapter 1020, zero-filled
        EXPECT_EQ(ds.FieldByName("ROZDZIAL").AsInteger(), 1020);
        f.edKlasyf->SetCaption("75");  // the first row holding 75: section 750
        EXPECT_EQ(ds.FieldByName("DZIAL").AsInteger(), 750);
        f.edKlasyf->SetCaption("materiał");  // in a name, either case
        EXPECT_EQ(ds.FieldByName("ROZDZIAL").AsInteger(), 1020);
        int f3 = ui::VK_F3;
        f.edKlasyf->OnKeyDown(f.edKlasyf, f3, {});
        EXPECT_EQ(ds.FieldByName("ROZDZIAL").AsInteger(), 1020);  // no further match
        f.edKlasyf->SetCaption("0");
        f.sbNext->Click();
        EXPECT_EQ(ds.RecNo(), 2);
        int f4 = ui::VK_F4;
        f.edKlasyf->OnKeyDown(f.edKlasyf, f4, {});
        EXPECT_EQ(ds.RecNo(), 1);

        f.dgrData->ClickTitle(5);  // "Nazwa"
        EXPECT_EQ(column(ds, "NAZWA"), (Texts{"Drogi gminne", "Melioracje", "Rolnictwo", "Urzędy gmin"}));
        if (const std::string png = shot("TfmKlasyfTL"); !png.empty()) f.RenderToPng(png);
        ds.First();  // "Drogi gminne"
        f.dgrData->OnDblClick(f.dgrData);
    });
    const TfmKlasyfTL::Klasyf k = f.select(2010, 3, "W");
    EXPECT_FALSE(k.cancelled);
    EXPECT_EQ(k.dzial, 600);
    EXPECT_EQ(k.rozdzial, 60016);
    EXPECT_EQ(k.paragraf, 6050);
    EXPECT_EQ(k.pozycja, 0);
    EXPECT_EQ(k.bp, "P");
    EXPECT_EQ(k.dw, "W");
}

TEST_F(PickerDb, ClassificationClosedByItsCloseBoxIsCancelled) {
    TfmKlasyfTL f(nullptr, budget());
    hook.Answer([&](ui::Form& form) { form.Close(); });
    EXPECT_TRUE(f.select(2010, 3, "D").cancelled);
}

TEST_F(PickerDb, TasksOnlyAndTheirSearch) {
    TfmZadaniaTL f(nullptr, budget());
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.Caption(), "Słownik zadań");
        data::ClientDataSet& ds = f.stream().dataSet();
        // Tasks of the year and unit in name order; no contract (PODZADANIE above 0), no task 0.
        EXPECT_EQ(column(ds, "ZADANIE"), (Texts{"9", "5", "7"}));
        EXPECT_FALSE(f.dgrData->FindColumn("PODZADANIE")->Visible);
        f.edZadanie->SetCaption("9");  // already the current row's task: stays
        EXPECT_EQ(ds.RecNo(), 1);
        int f6 = ui::VK_F6;
        f.OnKeyDown(&f, f6, {});
        EXPECT_EQ(f6, 0);
        EXPECT_EQ(ds.RecNo(), 1);  // nothing before the first row
        f.edZadanie->SetCaption("szko");  // "Boisko przy szkole", upper-cased
        EXPECT_EQ(ds.FieldByName("ZADANIE").AsInteger(), 9);
        int f5 = ui::VK_F5;
        f.OnKeyDown(&f, f5, {});
        EXPECT_EQ(ds.FieldByName("ZADANIE").AsInteger(), 7);
        f.sbPrior->Click();
        EXPECT_EQ(ds.FieldByName("ZADANIE").AsInteger(), 9);

        f.dgrData->ClickTitle(0);  // "ID": the task number
        EXPECT_EQ(column(ds, "ZADANIE"), (Texts{"5", "7", "9"}));
        if (const std::string png = shot("TfmZadaniaTL"); !png.empty()) f.RenderToPng(png);
        ds.First();
        char32_t enter = U'\r';
        f.dgrData->OnKeyPress(f.dgrData, enter);
        EXPECT_EQ(enter, U'\0');
    });
    EXPECT_EQ(f.select(2010, 3), "5");

    TfmZadaniaTL g(nullptr, budget());
    hook.Answer([&](ui::Form&) { g.bbCancel->Click(); });
    EXPECT_EQ(g.select(2010, 3), "");
}
