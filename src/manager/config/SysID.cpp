#include "manager/config/SysID.h"

#include "manager/config/SystemDict.h"

namespace mng {

std::string SysID::codeOf(int id)
{
    return SystemDict::getInstance().find(id).getCode();
}

std::string SysID::nameOf(int id)
{
    return SystemDict::getInstance().find(id).getName();
}

}  // namespace mng
