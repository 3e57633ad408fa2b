#pragma once
// The stamp-duty program as one call: the settings' name, the application object, the
// framework for system 512 with the configuration, the platform (link, database, update,
// login, register), the edition's ledger, the main window and its event loop. `main` calls
// it plainly; the crawler adds its steps through the hooks, so that it walks the program
// exactly as it starts. Compiled for each edition.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TMenuForm;

namespace velmora {

struct ProgramHooks {
    // The configuration's arguments in place of the command line's.
    std::optional<std::vector<std::string>> args;
    // The application object made, before the framework starts.
    std::function<void()> applicationReady;
    // After the platform's start (and the ledger's), told whether the platform started;
    // false ends the run there, before the main window.
    std::function<bool(bool platformStarted)> started;
    // The main window made, before the events run.
    std::function<void(TMenuForm&)> mainWindow;
};

// Runs the program; the event loop's result (0 when the framework did not start).
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {});

}  // namespace velmora
