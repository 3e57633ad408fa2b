#pragma once
// Trandor as one call: the application object, the framework's switches for the transfer
// tool, the main window and its event loop, then the framework stopped. `main` calls it
// plainly; the crawler adds its steps through the hooks, so that it walks the program
// exactly as it starts.
#include <functional>

class T_MainFRM;

namespace trandor {

struct ProgramHooks {
    // The application object made and the switches set, before the main window.
    std::function<void()> applicationReady;
    // The main window made, before the events run.
    std::function<void(T_MainFRM&)> mainWindow;
};

// Runs the program; the event loop's result.
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {});

}  // namespace trandor
