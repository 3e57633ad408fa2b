#pragma once
// The last identifier entered in the identifier input, kept per system in the operator's
// registry section "SWMIdentInputer": "System", "Ident" (decimal text) and "Frame".
#include <functional>

#include "swm/Konto.h"

namespace swm {

class IdentInputerState {
public:
    IdentInputerState(const KontoID& konto, mng::SysID frame) : konto_(konto), frame_(frame) {}
    const KontoID& getKontoID() const { return konto_; }
    mng::SysID getFrameSysID() const { return frame_; }

private:
    KontoID konto_;
    mng::SysID frame_;
};

// Never raises; an undefined frame system is saved as the account's.
void saveIdentInputerState(mng::SysID registrySystem, const KontoID& konto, mng::SysID frameSystem);
// Registry errors pass on (a first run finds no value).
IdentInputerState loadIdentInputerState(mng::SysID registrySystem);
// The system the application manager was started with.
mng::SysID currentSystemID();

using IdentInputerStateWriter = std::function<void(mng::SysID, const KontoID&, mng::SysID)>;
// Takes the calls as they come in place of the registry (tests); null puts it back.
void setIdentInputerStateWriter(IdentInputerStateWriter writer);

}  // namespace swm
