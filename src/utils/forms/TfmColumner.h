#pragma once
// "Edytor kolumn": moves, widens and re-fonts the columns of the report in the print
// preview. The rows are a working copy; "Zapisz" applies them to the column set.
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class DBGrid;
}

namespace kyutils {

class Kolumny;

class TfmColumner : public ui::Form {
public:
    TfmColumner(ui::Component* owner, Kolumny* columns);

    data::ClientDataSet cdsKols;
    data::DataSource dsKols{"dsKols", &cdsKols};
    ui::DBGrid* grKols = nullptr;

    void FormShow(ui::Component*);
    void FormClose(ui::Component*, ui::CloseAction&);
    void bbZmienClick(ui::Component*);
    void bbWriteClick(ui::Component*);

private:
    Kolumny* columns_;
};

}  // namespace kyutils
