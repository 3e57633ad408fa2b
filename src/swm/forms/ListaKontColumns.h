#pragma once
// The columns of a system's account list, loaded from its own description in place of the
// base's: pending charges in green, the named columns hidden.
#include <initializer_list>

namespace ui {
class DBGrid;
}

namespace swm {

void listaKontColumnsLoaded(ui::DBGrid& grid, std::initializer_list<const char*> hidden = {});

}  // namespace swm
