#include "MenuHandlers.h"

#include "PROGMAIN/MenuActions.h"

namespace velmora {

void registerMenuHandlers()
{
}

}  // namespace velmora
