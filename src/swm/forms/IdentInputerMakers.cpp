#include "swm/forms/IdentInputerMakers.h"

#include "swm/Interfaces.h"

namespace swm {

namespace {

void registerMaker(int system, IdentInputerMaker maker)
{
    if (!hasIdentInputerMaker(mng::SysID(system)))
        setIdentInputerMaker(mng::SysID(system), maker);
}

}  // namespace

void registerIdentInputerMakers()
{
    // Each system's identifier input adds its line: registerMaker(system, maker).
    (void)&registerMaker;
}

}  // namespace swm
