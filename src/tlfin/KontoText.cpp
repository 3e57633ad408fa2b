/*
 * Assembles account numbers from ten columns of a row, with one routine that stops at the first
 * absent segment or the level limit and another that skips absent segments. Both take the padded
 * account from the same helper and give an empty text when it reports none. The debit and credit
 * functions differ only in the column table they pass.
 */
#ifndef VELMORA_REDUCED
#include "tlfin/KontoText.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace tlfin {

namespace {

constexpr KontoColumns kDebit = {"konto",      "subkonto1", "subkonto2", "subkonto3", "subkonto4",
                                 "subkonto5",  "subkonto6", "subkonto7", "subkonto8", "subkonto9"};
constexpr KontoColumns kCredit = {"pkonto",      "psubkonto1", "psubkonto2", "psubkonto3", "psubkonto4",
                                  "psubkonto5",  "psubkonto6", "psubkonto7", "psubkonto8", "psubkonto9"};

std::string trimmedText(const data::DataSet& row, const char* column) {
    return core::Trim(row.FieldByName(column).AsString());
}

// The account part, or nothing when the account is -1 (a null account reads as 0).
bool accountPart(const data::DataSet& row, int width, const char* column, std::string& out) {
    const data::Field& f = row.FieldByName(column);
    if (!f.IsNull() && f.AsInteger() == -1) return false;
    out = core::Trim(f.AsString());
    // The subtraction is signed so that an account longer than the width gives a negative number
    // and no padding; unsigned arithmetic would wrap to a huge count. With width 3, "7" becomes
    // "007" and "1234" stays as it is.
    const long missing = long(width) - long(core::charLength(out));
    if (missing > 0) out.insert(0, std::size_t(missing), '0');
    return true;
}

}  // namespace

std::string formatKonto(const data::DataSet& row, int levels, int width, const KontoColumns& columns) {
    std::string text;
    if (levels < 1 || !accountPart(row, width, columns[0], text)) return {};
    for (int k = 1; k <= 9; ++k) {
        const std::string segment = trimmedText(row, columns[std::size_t(k)]);
        // The account counts as the first level: with levels 3 and width 3, account 11 and
        // segments 2, 5, 7 give "011-2-5", because k = 3 stops the loop.
        if (segment == "0" || k >= levels) break;
        text += "-" + segment;
    }
    return text;
}

std::string formatKontoFull(const data::DataSet& row, int width, const KontoColumns& columns) {
    std::string text;
    if (!accountPart(row, width, columns[0], text)) return {};
    for (int k = 1; k <= 9; ++k) {
        const std::string segment = trimmedText(row, columns[std::size_t(k)]);
        // A gap does not end the text: account 11 with segments 1 = 2, 2 = 0, 3 = 4, 9 = 57 and
        // the rest 0 gives "011-2-4/57" at width 3.
        if (segment != "0") text += (k == 9 ? "/" : "-") + segment;
    }
    return text;
}

std::string kontoText(const data::DataSet& row, int levels, int width) {
    return formatKonto(row, levels, width, kDebit);
}

std::string pkontoText(const data::DataSet& row, int levels, int width) {
    return formatKonto(row, levels, width, kCredit);
}

std::string pkontoTextFull(const data::DataSet& row, int width) {
    return formatKontoFull(row, width, kCredit);
}

}  // namespace tlfin
#endif
