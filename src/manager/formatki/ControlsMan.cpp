/*
 * Pairs one DisableControls with exactly one EnableControls, even when enable is called and the
 * destructor follows.
 */
#include "manager/formatki/ControlsMan.h"

#include "data/DataSet.h"

namespace mng {

ControlsMan::ControlsMan(data::DataSet& dataSet) : dataSet_(dataSet)
{
    dataSet_.DisableControls();
}

ControlsMan::~ControlsMan() { enable(); }

void ControlsMan::enable()
{
    if (released_)
        return;
    released_ = true;
    dataSet_.EnableControls();
}

}  // namespace mng
