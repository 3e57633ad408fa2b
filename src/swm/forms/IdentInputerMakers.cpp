#include "swm/forms/IdentInputerMakers.h"

#include "swm/Interfaces.h"
#include "swm/forms/TSWMFrmIdentInputerADM.h"
#include "swm/forms/TSWMFrmIdentInputerAQ.h"
#include "swm/forms/TSWMFrmIdentInputerKSG.h"
#include "swm/forms/TSWMFrmIdentInputerLE.h"
#include "swm/forms/TSWMFrmIdentInputerPU.h"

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
}

}  // namespace swm
