/*
 * Fetches the operator from the shared ManagerDB on every call.
 */
#include "manager/db/BaseConfig.h"

#include "manager/db/ManagerDB.h"

namespace mng {

User BaseConfig::getUser() const { return ManagerDB::instance().getUser(); }

}  // namespace mng
