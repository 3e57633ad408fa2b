// The fuzz build has no database and no Manager: the virtual-account rule (switched off by
// the settings the fuzz target writes) never fires there.
#include "ImportManager/VirtAccCtrl.h"

#include "manager/db/QueryDB.h"
#include "manager/db/VirtAccountNum.h"

namespace vxl {

VirtAccCtrl::VirtAccCtrl() = default;
VirtAccCtrl::~VirtAccCtrl() = default;
void VirtAccCtrl::startRun() {}
void VirtAccCtrl::endRun() {}
void VirtAccCtrl::check(Przelew&, PrzelewDet&) {}

}  // namespace vxl
