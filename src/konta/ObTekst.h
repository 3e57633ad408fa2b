#pragma once
// Text helpers of the ledger's printouts: breaking a text at a fixed width, and the
// currency display of a numeric field.
#include <string>
#include <string_view>

namespace data {
class Field;
}

namespace konta {

// Inserts the separator before the character that follows each run of `width` characters.
// Runs count from the start of the text and, after a break, from the start of the inserted
// separator (its characters take part of the next run). Widths count characters; no
// separator is put at the end of the text. `limit` caps the number of breaks (negative:
// any number). Unlike core::wrapText, it does not look for blanks.
std::string wrapText(std::string_view text, std::string_view separator, int width, int limit);

// A BCD, floating or FMT-BCD field shown as currency (on) or as a plain number (off);
// other fields are left alone.
void setCurrencyField(data::Field& field, bool on);

}  // namespace konta
