#include "MenuHandlers.h"

#include "PROGMAIN/MenuActions.h"
#include "PROGMAIN/TStatystyki.h"
#include "PROGMAIN/T_UstawieniaFRM.h"

#include <memory>

namespace velmora {

namespace {

// A window made for one modal showing and destroyed when it closes.
template <class F> void showModal()
{
    auto form = std::make_unique<F>();
    form->ShowModal();
}

}  // namespace

void registerMenuHandlers()
{
    menu::set("Ustawieniaprogramu1", [] { showModal<T_UstawieniaFRM>(); });
    menu::set("acStatystyki", [] { showModal<TStatystyki>(); });
}

}  // namespace velmora
