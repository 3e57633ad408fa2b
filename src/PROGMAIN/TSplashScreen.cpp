/*
 * Loads the splash window's controls and fills in the system name and version from the manager.
 */
#include "TSplashScreen.h"

#include "manager/Manager.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TSplashScreen);

TSplashScreen::TSplashScreen(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paImage, "paImage").member(laSysName, "laSysName").member(Version, "Version");
    ui::LoadForm(*this, velmora_forms::TSplashScreen, b);
    mng::Manager& m = mng::Manager::getInstance();
    // The splash may be created before the manager is ready; the captions from the form then stay.
    if (m.isInitialised()) {
        SetCaption(m.getSystemName());
        laSysName->SetCaption(m.getSystemName());
        Version->SetCaption(m.getProgramVersion());
    }
}
