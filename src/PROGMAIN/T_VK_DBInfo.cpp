#include "T_VK_DBInfo.h"

#include "ui/FormLoader.h"
#include "ui/Label.h"

VELMORA_FORM(T_VK_DBInfo);

T_VK_DBInfo::T_VK_DBInfo(ui::Component* owner) : T_FEDITEXT(owner)
{
    ui::FormBinder b;
    b.member(laServer, "laServer")
        .member(lbBaza, "lbBaza")
        .member(lbServer, "lbServer")
        .member(lbUser, "lbUser")
        .handler("FormActivate", this, &T_VK_DBInfo::FormActivate);
    ui::LoadForm(*this, velmora_forms::T_VK_DBInfo, b);
    setViewOnly(true);
}

void T_VK_DBInfo::FormActivate(ui::Component*) {}
