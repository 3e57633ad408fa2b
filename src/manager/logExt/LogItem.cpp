/*
 * Builds a log entry; the constructor taking only a system replaces an undefined one with the
 * running system, the other stores its arguments unchanged.
 */
#include "manager/logExt/LogItem.h"

#include "manager/config/ManagerContext.h"

namespace mng {

LogItem::LogItem(SysID system) : system_(system) {
    if (!system_.isDefined()) system_ = ManagerContext::current().runningSystemID();
}

LogItem::LogItem(SysID system, int dataID, int operation, std::string description)
    : system_(system), dataID_(dataID), operation_(operation), description_(std::move(description)) {}

}  // namespace mng
