/*
 * Reports the making of a database step by step: start shows the window, script is called before
 * each script, and finishing fills the bar. Each step ends by processing waiting messages, as the
 * work itself holds up the event loop.
 */
#include "TfmTworzenieBazy.h"

#include "core/Files.h"
#include "ui/Application.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/StatusBar.h"

VELMORA_FORM(TfmTworzenieBazy);

namespace velmora {

TfmTworzenieBazy::TfmTworzenieBazy(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(laBaza, "laBaza").member(laSkrypt, "laSkrypt").member(pbPostep, "pbPostep");
    ui::LoadForm(*this, velmora_forms::TfmTworzenieBazy, b);
}

void TfmTworzenieBazy::start(const std::string& path)
{
    laBaza->SetCaption("Tworzenie bazy danych " + path);
    Show();
    repaint();
}

void TfmTworzenieBazy::script(const std::string& path, int number, int count)
{
    laSkrypt->SetCaption("Skrypt " + core::ExtractFileName(path) + " (" + std::to_string(number) + " z " +
                         std::to_string(count) + ")");
    pbPostep->SetMax(count);
    // Counts the scripts already done, not the one named: number 3 of 10 puts the bar at 2, and
    // only finishing brings it to 10.
    pbPostep->SetPosition(number - 1);
    repaint();
}

void TfmTworzenieBazy::finishing()
{
    laSkrypt->SetCaption("Zapisywanie bazy danych na dysku");
    pbPostep->SetPosition(pbPostep->Max());
    repaint();
}

// The scripts run on this thread: the window is painted between them.
void TfmTworzenieBazy::repaint()
{
    ui::Application::instance().ProcessMessages();
}

}  // namespace velmora
