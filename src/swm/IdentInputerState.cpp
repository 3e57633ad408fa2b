#include "swm/IdentInputerState.h"

#include <charconv>

#include "core/Convert.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/SysRegistry.h"

namespace swm {

namespace {

IdentInputerStateWriter& stateWriter() {
    static IdentInputerStateWriter writer;
    return writer;
}

const char* const kSection = "SWMIdentInputer";

}  // namespace

void saveIdentInputerState(mng::SysID registrySystem, const KontoID& konto, mng::SysID frameSystem) {
    try {
        if (stateWriter()) {
            stateWriter()(registrySystem, konto, frameSystem);
            return;
        }
        if (!frameSystem.isDefined()) frameSystem = konto.getSysID();
        mng::SysRegistry reg(registrySystem, kSection, true);
        reg.writeInteger("System", konto.getSysID().getID());
        reg.writeString("Ident", core::IntToStr(konto.getElementID()));
        reg.writeInteger("Frame", frameSystem.getID());
    } catch (...) {
    }
}

IdentInputerState loadIdentInputerState(mng::SysID registrySystem) {
    mng::SysRegistry reg(registrySystem, kSection, false);
    const int system = reg.readInteger("System", 0);
    const std::string text = core::Trim(reg.readString("Ident", ""));
    int ident = -1;
    const char* end = text.data() + text.size();
    if (auto [p, ec] = std::from_chars(text.data(), end, ident); text.empty() || ec != std::errc() || p != end)
        ident = -1;
    const int frame = reg.readInteger("Frame", system);
    return IdentInputerState(KontoID(mng::SysID(system), ident), mng::SysID(frame));
}

mng::SysID currentSystemID() { return mng::Manager::getInstance().getSystemID(); }

void setIdentInputerStateWriter(IdentInputerStateWriter writer) { stateWriter() = std::move(writer); }

}  // namespace swm
