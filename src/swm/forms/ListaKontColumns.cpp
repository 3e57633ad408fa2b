#include "swm/forms/ListaKontColumns.h"

#include "ui/DBGrid.h"

namespace swm {

void listaKontColumnsLoaded(ui::DBGrid& grid, std::initializer_list<const char*> hidden)
{
    if (ui::Column* c = grid.FindColumn("PRZYPISY_OCZ"))
        c->FontColor = ui::clGreen;
    for (const char* name : hidden)
        if (ui::Column* c = grid.FindColumn(name))
            c->Visible = false;
    grid.ColumnsChanged();
}

}  // namespace swm
