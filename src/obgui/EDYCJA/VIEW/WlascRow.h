#pragma once
// The fields of one owner row, shared by the owner dialog's edit row and the account
// editor's owners list (the controllers copy between them by name).
#include <vector>

#include "data/Field.h"

namespace data {
class DataSet;
}

namespace obgui {

std::vector<data::FieldDef> polaWlasciciela();
// The account editor's sub-account list.
std::vector<data::FieldDef> polaKontK();

// Edit or insert mode for a change of the current row (browse mode puts it into edit).
void doEdycji(data::DataSet& ds);

}  // namespace obgui
