/*
 * Starts other programs without a shell, and locates a help document or a calculator to start.
 * ShellOpen, StartProcess and RunAndWait pass their arguments to ProcessRunner::current(), which
 * is the system runner unless a ProcessRunnerOverride has set another, such as the recording one
 * that launches nothing. The system runner goes through spawn; open and start then leave the child
 * to a detached thread, while run waits for it. The runner in force is one pointer for the whole
 * process, not one per thread.
 */
#include "core/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <thread>

#include "core/Files.h"
#include "core/TerminationSignals.h"

extern char** environ;

namespace core {

namespace {

// Null stands for the system runner. Only a pointer is kept, so a runner must outlive the override
// that set it.
std::atomic<ProcessRunner*> gCurrentRunner{nullptr};

// Spawns without a shell; the child gets /dev/null as input. Returns the pid or -1.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir,
            bool quiet)
{
    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvStore, so they are taken once it is complete; a
    // later push_back could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (auto& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    }
    std::string dir = workingDir.empty() ? std::string() : nativePath(workingDir);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    // The child changes directory before it executes the program, and the parent's own directory
    // is not touched. Where the condition above is not met, the child starts in the parent's
    // directory.
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
#endif
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that a time-out can end the whole tree; SIGTERM and SIGINT
    // not blocked, as they are in the program.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // Zero makes the child the leader of a new group numbered by its own pid, which run relies on
    // when it signals -pid.
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t mask;
    childSignalMask(mask);
    posix_spawnattr_setsigmask(&attr, &mask);
    pid_t pid = -1;
    // A bare name is left as it is, for posix_spawnp to search in PATH; a slash or backslash marks
    // a path, which is converted.
    const std::string prog = program.find('/') != std::string::npos || program.find('\\') != std::string::npos
                                 ? nativePath(program)
                                 : program;
    // Failure is reported as an error number in the result, not through errno.
    const int rc = posix_spawnp(&pid, prog.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

// Reaps a child that is not waited for, so that it does not stay a zombie.
void reapLater(pid_t pid)
{
    // The thread sleeps in waitpid until the child ends, and the exit status is dropped.
    std::thread([pid] {
        int status;
        ::waitpid(pid, &status, 0);
    }).detach();
}

class SystemRunner : public ProcessRunner {
public:
    bool open(const std::string& target, ShowMode) override
    {
        // Addresses go to xdg-open unchanged, other targets as native paths. The rfind from
        // position 0 is a prefix test. A true result means that xdg-open was launched, not that
        // the target opened.
        const bool isAddress = target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
        const std::string what = isAddress ? target : nativePath(target);
        const pid_t pid = spawn("xdg-open", {what}, {}, true);
        if (pid < 0)
            return false;
        reapLater(pid);
        return true;
    }

    bool start(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir,
               ShowMode) override
    {
        const pid_t pid = spawn(program, args, workingDir, false);
        if (pid < 0)
            return false;
        reapLater(pid);
        return true;
    }

    ProcessResult run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workingDir, int timeoutMs) override
    {
        ProcessResult r;
        const pid_t pid = spawn(program, args, workingDir, false);
        if (pid < 0)
            return r;
        r.started = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
        int status = 0;
        for (;;) {
            // A negative limit blocks here until the child ends, and the deadline plays no part.
            // Otherwise the child is polled about every 10 ms, before the clock is read, so a
            // program that has just ended at the limit counts as finished. A limit of 0 polls once
            // and then kills.
            const pid_t w = ::waitpid(pid, &status, timeoutMs < 0 ? 0 : WNOHANG);
            if (w == pid)
                break;
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return r;
            }
            // The negative pid addresses the whole process group, so the program's own children
            // end too, unless they have moved to another group. The waitpid after it reaps the
            // killed child.
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(-pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                r.timedOut = true;
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A program ended by a signal has no exit code, and the result keeps its initial one.
        if (WIFEXITED(status))
            r.exitCode = WEXITSTATUS(status);
        // A program that could not be executed in the child exits with 127.
        return r;
    }
};

} // namespace

ProcessRunner& ProcessRunner::system()
{
    static SystemRunner instance;
    return instance;
}

ProcessRunner& ProcessRunner::current()
{
    ProcessRunner* r = gCurrentRunner.load();
    return r ? *r : system();
}

// The exchange stores the new runner and fetches the old one in a single step. Overrides must end
// in the reverse order of their creation, across threads as well, or a destructor restores the
// wrong runner.
ProcessRunnerOverride::ProcessRunnerOverride(ProcessRunner& runner) : previous_(gCurrentRunner.exchange(&runner)) {}

ProcessRunnerOverride::~ProcessRunnerOverride() { gCurrentRunner.store(previous_); }

bool RecordingProcessRunner::open(const std::string& target, ShowMode mode)
{
    calls.push_back({"open", target, {}, {}, mode, -1});
    return succeed;
}

bool RecordingProcessRunner::start(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& workingDir, ShowMode mode)
{
    calls.push_back({"start", program, args, workingDir, mode, -1});
    return succeed;
}

ProcessResult RecordingProcessRunner::run(const std::string& program, const std::vector<std::string>& args,
                                          const std::string& workingDir, int timeoutMs)
{
    // run takes no ShowMode, so Normal is recorded; open and start in turn record -1 as the time
    // limit.
    calls.push_back({"run", program, args, workingDir, ShowMode::Normal, timeoutMs});
    ProcessResult r;
    r.started = succeed;
    r.exitCode = succeed ? exitCode : -1;
    return r;
}

bool ShellOpen(const std::string& target, ShowMode mode) { return ProcessRunner::current().open(target, mode); }

bool StartProcess(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir,
                  ShowMode mode)
{
    return ProcessRunner::current().start(program, args, workingDir, mode);
}

ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& args, int timeoutMs,
                         const std::string& workingDir)
{
    // The time limit and the directory change places here, because run takes them in the other
    // order.
    return ProcessRunner::current().run(program, args, workingDir, timeoutMs);
}

std::string findHelpDocument(const std::string& helpFile)
{
    if (helpFile.empty())
        return {};
    const std::string base = ChangeFileExt(helpFile, "");
    // The folder is the outer loop, so a match in the program folder wins over one in the current
    // directory. For "manual.hlp" each folder is searched for manual.pdf, manual.html, manual.htm
    // and then manual.hlp. Folder and name are joined without a separator, so both folders must
    // end with one.
    for (const std::string& folder : {programFolder(), IncludeTrailingPathDelimiter(GetCurrentDir())}) {
        for (const char* ext : {".pdf", ".html", ".htm", ""}) {
            const std::string name = *ext ? base + ext : helpFile;
            const std::string candidate = folder + nativePath(name);
            if (FileExists(candidate))
                return nativePath(candidate);
        }
    }
    return {};
}

std::string calculatorCommand()
{
    // A setting that is not empty is returned as it stands, without a check that such a program
    // exists.
    if (const char* c = std::getenv("VELMORA_CALCULATOR"); c && *c)
        return c;
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    // The order of this list outranks the order of PATH: a later name is tried only when no
    // directory has the earlier one. The name is returned without its directory.
    for (const char* calc : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        std::size_t p = 0;
        while (p <= dirs.size()) {
            std::size_t e = dirs.find(':', p);
            if (e == std::string::npos)
                e = dirs.size();
            const std::string candidate = dirs.substr(p, e - p) + "/" + calc;
            if (::access(candidate.c_str(), X_OK) == 0)
                return calc;
            p = e + 1;
        }
    }
    return {};
}

// Splits at blanks and tabs outside quotes. Quotes are removed, so "" on its own gives an empty
// argument; a doubled quote inside quotes, or \" in either state, gives a literal quote. Other
// backslashes stay, which leaves C:\dir whole. The text a "b c" d\"e yields three arguments: a,
// then b c, then d"e. An unclosed quote runs to the end.
std::vector<std::string> splitCommandLine(const std::string& s)
{
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        if (i >= s.size())
            break;
        std::string arg;
        bool inQuotes = false;
        while (i < s.size() && (inQuotes || (s[i] != ' ' && s[i] != '\t'))) {
            if (s[i] == '"') {
                if (inQuotes && i + 1 < s.size() && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                ++i;
            } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '"') {
                arg += '"';
                i += 2;
            } else {
                arg += s[i++];
            }
        }
        r.push_back(arg);
    }
    return r;
}

} // namespace core
