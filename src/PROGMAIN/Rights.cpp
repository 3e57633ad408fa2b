#include "Rights.h"

#include "manager/Manager.h"
#include "manager/config/SysID.h"

namespace rights {

bool has(std::string_view code)
{
    const mng::Manager& m = mng::Manager::getInstance();
    return m.isInitialised() && m.isUserLogged() && m.hasSystemRight(mng::SysID(kSystem), std::string(code));
}

}  // namespace rights
