#pragma once
// The tick column WYBOR ("T" chosen, "N" not) of the title panes' grids.
namespace data {
class ClientDataSet;
}

namespace tytwybor {

// WYBOR := wybor on every row the dataset shows; the current row stays.
void ustawWszystkie(data::ClientDataSet& ds, const char* wybor);
// Turns WYBOR of the current row over; nothing on a closed or empty dataset.
void przelacz(data::ClientDataSet& ds);

}  // namespace tytwybor
