// The budget marker parse shared by statement import and the budget-ledger manager.
#include <gtest/gtest.h>

#include "tlfin/marker/BudgetMarker.h"

using tlfin::BudgetMarker;
using tlfin::parseBudgetMarker;

TEST(BudgetMarker, TitlesAndTheirNumbers) {
    struct Case {
        const char* title;
        bool marked;
        BudgetMarker m;
    };
    const Case cases[] = {
        {"przelew ==2010_3_1457== czynsz", true, {2010, 3, 1457}},
        {"==2010_3==", false, {}},
        {"==2010_3_14_57==", false, {}},
        {"==2010_x_1457==", false, {}},
        {"==0_3_1457==", false, {}},
        {"==2010_3_-5==", false, {}},
        {"a==b ==2010_3_1457==", false, {}},  // only the first "==" opens a marker
        {"==", false, {}},
        {"==2010_3_1457", false, {}},  // no closing "=="
        {"", false, {}},
        {"=====", false, {}},
        {"==2010__1457==", false, {}},
        // The pieces read as StrToIntDef reads them: leading blanks, a sign, "$" hexadecimal.
        {"== 2010_ 3_+1457==", true, {2010, 3, 1457}},
        {"==$7DA_3_$10==", true, {2010, 3, 16}},
        {"==2010 _3_1457==", false, {}},
        {"==2010_3_1457 ==", false, {}},
        {"x ==2010_3_1457==2011_4_5==", true, {2010, 3, 1457}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        BudgetMarker m{-7, -7, -7};
        EXPECT_EQ(parseBudgetMarker(c.title, &m), c.marked);
        if (c.marked) {
            EXPECT_EQ(m.rok, c.m.rok);
            EXPECT_EQ(m.kodJedn, c.m.kodJedn);
            EXPECT_EQ(m.idPrzel, c.m.idPrzel);
        } else {
            EXPECT_EQ(m.rok, -7);  // untouched
        }
        EXPECT_EQ(parseBudgetMarker(c.title), c.marked);
    }
}
