#pragma once
// A clerk's text for a field, as the data-aware edits and the grid's cells take it: only
// the keys the field's kind allows, no more decimals than a money field keeps, and a text
// that still does not convert said plainly, naming the field (never the program-error box).
#include <string>

namespace data {
class Field;
}

namespace ui {
class Control;
}

namespace ui::detail {

// Decimals a money field keeps; -1 for other fields and for a decimal field whose scale is
// not known.
int moneyDecimals(const data::Field& f);

// Whether a typed key may go into the text: the field's kind takes it, and it leaves no more
// decimals than a money field keeps. `before` is the text, `after` the text with the key
// in place of the selection.
bool fieldTakesKey(const data::Field& f, char32_t key, const std::string& before, const std::string& after);

// Writes the text to the field. Returns what is wrong with a text that does not convert, as
// a sentence for the clerk (nothing written then), or an empty text once it is written.
std::string writeClerkText(data::Field& f, const std::string& text);

// The name of the field shown in the control: the caption of the label before the control,
// else the field's display label.
std::string fieldCaption(const Control& c, const data::Field& f);

// The plain warning "Pole „name”: problem".
void sayFieldProblem(const std::string& name, const std::string& problem);

// The text of a data-aware control written to its field; false when it does not convert:
// then said plainly, naming the field, and the focus back on the control.
bool writeOrSay(Control& c, data::Field& f, const std::string& text);

}  // namespace ui::detail
