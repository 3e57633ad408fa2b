/*
 * Asks for a table's size in two number fields, which rows() and columns() read directly, so call
 * them while the dialog exists.
 */
#include "printing/TwpTable.h"

#include "ui/FormLoader.h"
#include "ui/SpinEdit.h"

VELMORA_FORM(TwpTable);

namespace prn {

TwpTable::TwpTable(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(edRows, "edRows").member(edCols, "edCols");
    ui::LoadForm(*this, velmora_forms::TwpTable, b);
}

int TwpTable::rows() const { return edRows->Value(); }
int TwpTable::columns() const { return edCols->Value(); }

}  // namespace prn
