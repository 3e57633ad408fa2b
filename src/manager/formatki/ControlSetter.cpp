/*
 * Applies one mode or property to each control setter in turn.
 */
#include "manager/formatki/ControlSetter.h"

namespace mng {

void ControlSetterVec::setMode(char mode)
{
    const bool readOnly = mode != 'E';
    for (auto& s : *this)
    {
        s->setColor(readOnly ? ui::clInfoBk : ui::clWindow);
        if (!readOnly)
            s->setEnabled(true);
        // In view mode this call alone decides enabling: ControlSetterEN disables its control,
        // other setters leave it as it was.
        s->setReadOnly(readOnly);
        s->set3D(readOnly);
    }
}

void ControlSetterVec::setCharCase(ui::CharCase charCase)
{
    for (auto& s : *this)
        s->setCharCase(charCase);
}

void ControlSetterVec::setTabStop(bool tabStop)
{
    for (auto& s : *this)
        s->setTabStop(tabStop);
}

}  // namespace mng
