#pragma once
// What the main window's functions open, registered once at start. Compiled for each
// edition: the reduced edition opens the entity register's grid for the payers.
namespace velmora {

void registerMenuHandlers();

}  // namespace velmora
