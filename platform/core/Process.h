#pragma once
// Opening documents and addresses with their associated program, and starting programs,
// behind a replaceable runner so that tests record what would have been started. Programs
// get their arguments as a list and are never run through a shell, so no text of a setting
// or a document name can change what is executed.
#include <memory>
#include <string>
#include <vector>

namespace core {

// How a started window should show; the desktop may ignore it.
enum class ShowMode { Normal, Maximized, Minimized, MinimizedNoActivate, Hidden };

struct ProcessResult {
    bool started = false;  // false: the program could not be started
    bool timedOut = false; // the time limit passed; the process was ended
    int exitCode = -1;
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Opens a file, folder or address (http, https, mailto, file) with its associated
    // program, without waiting. False when no opener could be started.
    virtual bool open(const std::string& target, ShowMode mode) = 0;
    // Starts a program without waiting. workingDir "" keeps the current folder.
    virtual bool start(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingDir, ShowMode mode) = 0;
    // Runs a program and waits; timeoutMs < 0 waits without a limit.
    virtual ProcessResult run(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir, int timeoutMs) = 0;

    // The runner in force (the innermost ProcessRunnerOverride, else the system one).
    static ProcessRunner& current();
    static ProcessRunner& system();
};

// Puts a runner in force for its lifetime (process-wide); nests. The runner must outlive it.
class ProcessRunnerOverride {
public:
    explicit ProcessRunnerOverride(ProcessRunner& runner);
    ~ProcessRunnerOverride();
    ProcessRunnerOverride(const ProcessRunnerOverride&) = delete;
    ProcessRunnerOverride& operator=(const ProcessRunnerOverride&) = delete;

private:
    ProcessRunner* previous_;
};

// A runner for tests: records every call and starts nothing.
class RecordingProcessRunner : public ProcessRunner {
public:
    struct Call {
        std::string kind; // "open", "start", "run"
        std::string program;
        std::vector<std::string> args;
        std::string workingDir;
        ShowMode mode = ShowMode::Normal;
        int timeoutMs = -1;
    };
    bool open(const std::string& target, ShowMode mode) override;
    bool start(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir,
               ShowMode mode) override;
    ProcessResult run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir, int timeoutMs) override;

    std::vector<Call> calls;
    bool succeed = true;
    int exitCode = 0;
};

// Shortcuts over the runner in force.
bool ShellOpen(const std::string& target, ShowMode mode = ShowMode::Normal);
bool StartProcess(const std::string& program, const std::vector<std::string>& args = {},
                  const std::string& workingDir = {}, ShowMode mode = ShowMode::Normal);
ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& args = {},
                         int timeoutMs = -1, const std::string& workingDir = {});
// Splits a Windows-style command line into program and arguments (double quotes group,
// "" or \" inside quotes is a quote). The first element is the program.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// The help document installed for a help file name such as "HELP\velmora.hlp": the same
// name in the program folder (else the current folder) with the extension .pdf, .html,
// .htm or as written; "" when none is installed.
std::string findHelpDocument(const std::string& helpFile);
// The calculator program: the environment variable VELMORA_CALCULATOR when set, else the
// first of the usual desktop calculators found on the PATH ("" when none).
std::string calculatorCommand();

} // namespace core
