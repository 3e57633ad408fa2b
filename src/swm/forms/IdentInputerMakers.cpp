#include "swm/forms/IdentInputerMakers.h"

#include "swm/Interfaces.h"
#include "swm/forms/TSWMFrmIdentInputerADM.h"
#include "swm/forms/TSWMFrmIdentInputerAQ.h"
#include "swm/forms/TSWMFrmIdentInputerKSG.h"
#include "swm/forms/TSWMFrmIdentInputerLE.h"
#include "swm/forms/TSWMFrmIdentInputerPU.h"
#include "swm/forms/cf/TSWMDisplayKontoCF.h"
#include "swm/forms/cf/TSWMFrmIdentInputerCF.h"
#include "swm/forms/tx/TSWMDisplayKontoTX.h"
#include "swm/forms/tx/TSWMFrmIdentInputerTX.h"
#include "swm/forms/vh/TSWMDisplayKontoVH.h"
#include "swm/forms/vh/TSWMFrmIdentInputerVH.h"

namespace swm {

namespace {

TSWMFrmIdentInputer* makeIdentInputerADM(mng::SysID) { return new TSWMFrmIdentInputerADM(nullptr); }

TSWMFrmIdentInputer* makeIdentInputerKSG(mng::SysID system) { return new TSWMFrmIdentInputerKSG(nullptr, system); }

void registerMaker(int system, IdentInputerMaker maker)
{
    if (!hasIdentInputerMaker(mng::SysID(system)))
        setIdentInputerMaker(mng::SysID(system), maker);
}

}  // namespace

void registerIdentInputerMakers()
{
    // Each system's identifier input adds its line: registerMaker(system, maker).
    registerMaker(1, makeIdentInputerADM);
    for (int system : {8, 33, 39})
        registerMaker(system, makeIdentInputerKSG);
    registerScreensLE();
    registerScreensPU();
    registerScreensAQ();
    registerMaker(24, [](mng::SysID) -> TSWMFrmIdentInputer* { return new TSWMFrmIdentInputerVH(nullptr); });
    registerMaker(4096, [](mng::SysID) -> TSWMFrmIdentInputer* { return new TSWMFrmIdentInputerTX(nullptr, false); });
    registerMaker(32, [](mng::SysID) -> TSWMFrmIdentInputer* { return new TSWMFrmIdentInputerTX(nullptr, true); });
    registerMaker(22, [](mng::SysID) -> TSWMFrmIdentInputer* { return new TSWMFrmIdentInputerCF(nullptr); });
    registerDisplayKontoVH();
    registerDisplayKontoTX();
    registerDisplayKontoCF();
}

}  // namespace swm
