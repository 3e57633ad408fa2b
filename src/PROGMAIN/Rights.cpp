#include "Rights.h"

#include "manager/Manager.h"
#include "manager/config/SysID.h"

namespace rights {

bool has(std::string_view code) { return has(Prawo{kSystem, code}); }

bool has(const Prawo& prawo)
{
    const mng::Manager& m = mng::Manager::getInstance();
    return m.isInitialised() && m.isUserLogged() && m.hasSystemRight(mng::SysID(prawo.system), std::string(prawo.kod));
}

}  // namespace rights
