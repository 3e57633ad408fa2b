#include "Obligon/TYTULY/GUI/TytWybor.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"

namespace tytwybor {

void ustawWszystkie(data::ClientDataSet& ds, const char* wybor)
{
    ds.CheckBrowseMode();
    const data::Bookmark poz = ds.GetBookmark();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("WYBOR").SetAsString(wybor);
        ds.Post();
    }
    if (poz.valid() && ds.BookmarkValid(poz)) ds.GotoBookmark(poz);
    ds.EnableControls();
}

void przelacz(data::ClientDataSet& ds)
{
    if (!ds.Active() || ds.IsEmpty()) return;
    ds.Edit();
    data::Field& w = ds.FieldByName("WYBOR");
    w.SetAsString(w.AsString() == "T" ? "N" : "T");
    ds.Post();
}

}  // namespace tytwybor
