#pragma once
// The preview dialogs live with the screens: each system's screens register how they show
// one account; an account interface's display goes through here (nothing registered:
// nothing shown).
#include "swm/Konto.h"

namespace swm {

using DisplayKontoMaker = void (*)(const KontoID& konto);
void setDisplayKontoMaker(mng::SysID system, DisplayKontoMaker maker);
bool hasDisplayKontoMaker(mng::SysID system);
// Shows the account through its system's maker; false when none is registered.
bool displayKonto(const KontoID& konto);

}  // namespace swm
