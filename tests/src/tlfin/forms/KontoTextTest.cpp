// The account-number texts built from a row: the short form with its levels, the full
// form with the contractor after "/", absent ("0") and null segments, -1 and width.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "tlfin/KontoText.h"

namespace {

// One row of the debit and credit columns; nullopt is a null value.
struct KontoRow {
    data::ClientDataSet ds;
    explicit KontoRow(std::vector<std::optional<int>> debit, std::vector<std::optional<int>> credit = {}) {
        for (const char* prefix : {"", "p"}) {
            ds.AddField(std::string(prefix) + "konto", data::FieldType::ftInteger);
            for (int k = 1; k <= 9; ++k)
                ds.AddField(std::string(prefix) + "subkonto" + std::to_string(k), data::FieldType::ftInteger);
        }
        ds.CreateDataSet();
        std::vector<core::Variant> values;
        for (const auto* side : {&debit, &credit})
            for (std::size_t i = 0; i < 10; ++i) {
                const std::optional<int> v = i < side->size() ? (*side)[i] : std::optional<int>(0);
                values.push_back(v ? core::Variant(*v) : core::Variant());
            }
        ds.AppendRecord(values);
    }
};

}  // namespace

TEST(KontoText, ShortAndFullFormsOfOneRow) {
    const std::optional<int> null;
    struct Case {
        std::vector<std::optional<int>> row;
        int levels;
        int width;
        const char* shortText;
        const char* fullText;
    } cases[] = {
        {{5, 1, 0, 7, 0, 0, 0, 0, 0, 1234}, 10, 3, "005-1", "005-1-7/1234"},
        {{5, 1, 2, 0, 4, 5, 6, 7, 8, 9}, 10, 3, "005-1-2", "005-1-2-4-5-6-7-8/9"},
        {{5, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 3, "005-1-2-3-4-5-6-7-8-9", "005-1-2-3-4-5-6-7-8/9"},
        {{5, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 3, "005-1-2-3-4-5-6-7-8", "005-1-2-3-4-5-6-7-8/9"},
        {{5, 1, 2, 3}, 1, 3, "005", "005-1-2-3"},
        {{5, 1, 2, 3}, 0, 3, "", "005-1-2-3"},
        {{5, 1, 2, 3}, -4, 3, "", "005-1-2-3"},
        {{-1, 1, 2}, 10, 3, "", ""},
        {{12345, 1}, 10, 3, "12345-1", "12345-1"},
        {{5, 1}, 10, 0, "5-1", "5-1"},
        {{201, 1, 5, 0, 0, 0, 0, 0, 0, 123}, 9, 3, "201-1-5", "201-1-5/123"},
        // A null segment is not "0": a separator with nothing after it; a null account
        // is not -1: zeros up to the width.
        {{5, null, 7}, 10, 3, "005--7", "005--7"},
        {{5, 1, 0, 0, 0, 0, 0, 0, 0, null}, 10, 3, "005-1", "005-1/"},
        {{null, 1}, 10, 3, "000-1", "000-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullText);
        KontoRow debit(c.row);
        EXPECT_EQ(tlfin::kontoText(debit.ds, c.levels, c.width), c.shortText);
        EXPECT_EQ(tlfin::formatKontoFull(debit.ds, c.width,
                                         {"konto", "subkonto1", "subkonto2", "subkonto3", "subkonto4", "subkonto5",
                                          "subkonto6", "subkonto7", "subkonto8", "subkonto9"}),
                  c.fullText);
        KontoRow credit({0}, c.row);
        EXPECT_EQ(tlfin::pkontoText(credit.ds, c.levels, c.width), c.shortText);
        EXPECT_EQ(tlfin::pkontoTextFull(credit.ds, c.width), c.fullText);
    }
}
