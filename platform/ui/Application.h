#pragma once
// The application object: title, main form, message loop, global hint and exception
// handlers, pending-event processing, GUI-thread sleeps.
#include "ui/Component.h"
#include "ui/Types.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace ui {

class Form;

class Application : public Component {
public:
    // Creates the window system's application object when the program has none yet
    // (programs call it first in main; test programs already have one).
    static void Initialize(int& argc, char** argv);
    static Application& instance();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    Form* MainForm() const { return mainForm_; }
    // The first form shown by Run when none was set.
    void SetMainForm(Form* form) { mainForm_ = form; }
    // Shows the main form and runs the message loop until Terminate or the main form
    // closes; returns the exit code.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // For tests that end the program: the next one in the same process starts afresh
    // (Run does the same).
    void ResetTerminated() { terminated_ = false; }

    // SIGTERM and SIGINT end the program through its loop: Terminate ends every modal loop
    // with mrCancel and the message loop, and Run (at once, when the signal came before it)
    // deletes the forms it owns, then runs `onSignal` on the GUI thread (it closes what
    // must be closed) and returns 0. See core/TerminationSignals.h.
    void WatchTerminationSignals(std::function<void(int signal)> onSignal);
    // Whether a termination signal is ending the program.
    bool EndingOnSignal() const { return signal_ != 0; }

    // Handles pending window events inside long work. Nested calls are not an error,
    // but work started from a handler should take a BusyGuard to refuse a second start.
    void ProcessMessages();
    // Sleeps on the GUI thread while keeping windows painted.
    void Sleep(int milliseconds);

    // The hint of the control under the mouse; OnHint feeds the status bar.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    NotifyEvent OnHint;

    // Called for exceptions that leave an event handler. Without a handler the error is
    // shown in an error message box ("Błąd !") and the program goes on.
    std::function<void(Component* sender, std::exception_ptr error)> OnException;
    void HandleException(Component* sender, std::exception_ptr error);
    // From a catch block: the exception being handled.
    void HandleException(Component* sender = nullptr);

    // The form that is active now (the top modal form while one runs).
    Form* ActiveForm() const { return activeForm_; }

    // Internal: forms report activation and destruction here.
    void setActiveForm(Form* form);
    void formDestroyed(Form* form);

private:
    Application();
    std::string title_;
    std::string hint_;
    Form* mainForm_ = nullptr;
    Form* activeForm_ = nullptr;
    bool terminated_ = false;
    int signal_ = 0;  // the termination signal taken, 0 while none
    std::function<void(int)> onSignal_;
};

// Refuses re-entry into one piece of long work (a second click while ProcessMessages
// runs): the second guard with the same key is not Acquired.
class BusyGuard {
public:
    explicit BusyGuard(std::string key);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool Acquired() const { return acquired_; }
    static bool IsBusy(const std::string& key);

private:
    std::string key_;
    bool acquired_;
};

}  // namespace ui
