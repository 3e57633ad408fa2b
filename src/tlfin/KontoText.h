#pragma once
// The text of a budget account number read from a dataset row: the account, then its
// segments 1 to 8 after "-", the contractor number (segment 9) after "/" in the full form.
// A segment whose trimmed text is "0" is absent.
#include <array>
#include <string>

namespace data {
class DataSet;
}

namespace tlfin {

// The account column, then the columns of segments 1 to 9.
using KontoColumns = std::array<const char*, 10>;

// At most `levels` parts (account and segments, the contractor one counted like the
// others and joined with "-"); the first absent segment ends the text. The account is
// padded with "0" on the left up to `width`; an account of -1 gives an empty text.
std::string formatKonto(const data::DataSet& row, int levels, int width, const KontoColumns& columns);
// Every present segment, the contractor number after "/".
std::string formatKontoFull(const data::DataSet& row, int width, const KontoColumns& columns);

// The debit side (`konto`, `subkonto1`...) and the credit side (`pkonto`, `psubkonto1`...).
std::string kontoText(const data::DataSet& row, int levels, int width);
std::string pkontoText(const data::DataSet& row, int levels, int width);
std::string pkontoTextFull(const data::DataSet& row, int width);

}  // namespace tlfin
