#pragma once
// The reminder check in the settlement writers' services: a writer makes one when it is
// built and runs it after a payment with a costs part. Header only, so that neither module
// links the other; the program (or a test) that links both calls the installer.
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "obgui/UPOM/T_CheckUpForm.h"

namespace konta {

class KontrolaUpomnienOkno : public ksiegowy::KontrolaUpomnien {
public:
    int execute(const konta::TIdKW& konto) override { return okno_.checkUp(konto); }

private:
    T_CheckUpForm okno_;
};

inline void instalujKontroleUpomnien()
{
    ksiegowy::uslugi().kontrola = [] { return std::make_unique<KontrolaUpomnienOkno>(); };
}

}  // namespace konta
