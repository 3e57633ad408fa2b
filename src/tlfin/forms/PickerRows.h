#pragma once
// Row scans the budget pickers share: the search that keeps its starting row when nothing
// matches, and the type-ahead of a grid column.
#include <functional>
#include <string>

class T_FGRID;

namespace data {
class DataSet;
}

namespace tlfin {

// From the current row (included, or from its neighbour) towards the end or the beginning,
// the first row `match` accepts (the dataset's fields show the row tested), with the
// dataset's controls disabled. Ends on that row, or on the starting one when none matches.
void scanRows(data::DataSet& ds, bool forward, bool fromCurrent, const std::function<bool()>& match);

// Moves to the next row (unless at the end) and on to the first one whose `field`, trimmed,
// starts with the typed character; without one the list stays on its last row.
void typeAhead(data::DataSet& ds, const std::string& field, char32_t key);

// A picker's buttons: "Wybierz" and "Anuluj" shown, the editing ones hidden.
void showChoosingButtons(T_FGRID& form);

// F3 finds the next match, F4 the previous one; either key is taken.
void findOnKey(int& key, const std::function<void(bool forward)>& find);

}  // namespace tlfin
