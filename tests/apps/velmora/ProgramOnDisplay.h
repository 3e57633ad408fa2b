#pragma once
// The real program on a virtual X display (Xvfb), driven with xdotool: an installation (a
// database made from the update scripts, the administrator's rights), the program started
// on it and logged in, its windows found by title.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "manager/db/DatabaseCreator.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

extern char** environ;

namespace velmora_display {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const char* const kPassword = "Start2026";
inline const char* const kLoginTitle = "^Logowanie do systemu";
inline const char* const kMainTitle = "^Rejestr Velmora$";

inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd,
                   int* error = nullptr)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&fa, outFd, 1);
        posix_spawn_file_actions_adddup2(&fa, outFd, 2);
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (error)
        *error = rc;
    return rc == 0 ? pid : -1;
}

// The exit status, 1000 + signal when a signal ended it, -1 when still running after `wait`
// (it is then killed).
inline int waitExit(pid_t pid, std::chrono::milliseconds wait)
{
    const auto end = std::chrono::steady_clock::now() + wait;
    do {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Whether the program's GUI thread (the thread numbered as the process) is blocked in poll
// waiting for window events (with a timeout other than 0: a poll for what is pending
// only is part of work), and the processor time it has used so far, in clock ticks;
// from /proc.
inline bool waitingForEvents(pid_t pid, long long& ticks)
{
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    bool waiting = false;
    if (FILE* f = std::fopen((task + "/syscall").c_str(), "r")) {
        long long call = -1;
        unsigned long long fds = 0, count = 0, timeout = 0;
        const int n = std::fscanf(f, "%lld %llx %llx %llx", &call, &fds, &count, &timeout);
        waiting = (n == 4 && call == 7 && timeout != 0) || (n >= 1 && call == 271);  // poll, ppoll
        std::fclose(f);
    }
    ticks = -1;
    if (FILE* f = std::fopen((task + "/stat").c_str(), "r")) {
        long long user = 0, system = 0;
        if (std::fscanf(f, "%*d (%*[^)]) %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &user, &system) == 2)
            ticks = user + system;
        std::fclose(f);
    }
    return waiting && ticks >= 0;
}

// Whether the process is there and not ended (a zombie not yet waited for has ended).
inline bool running(pid_t pid)
{
    char state = 0;
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
        if (std::fscanf(f, "%*d (%*[^)]) %c", &state) != 1)
            state = 0;
        std::fclose(f);
    }
    return state != 0 && state != 'Z' && state != 'X';
}

// Waits until the program has handled what it was sent and waits for more: its GUI thread
// found in poll four times over 150 ms without using processor time meanwhile (a blinking
// caret or a timer wakes it for no measurable time). False when it has not settled within
// `wait` or has ended.
inline bool settled(pid_t pid, std::chrono::milliseconds wait = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + wait;
    long long before = -1;
    int quiet = 0;
    while (std::chrono::steady_clock::now() < end) {
        long long now = 0;
        const bool waiting = waitingForEvents(pid, now);
        quiet = waiting && now == before ? quiet + 1 : 0;
        if (quiet >= 3)
            return true;
        if (!running(pid))
            return false;
        before = waiting ? now : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// An X server of its own on a free display number.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                      "1280x1024x24"},
                     env, -1);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The connection to the database of the installation in `folder`.
inline sql::ConnectParams installationDatabase(const fs::path& folder)
{
    sql::ConnectParams p;
    p.database = (folder / "velmora.fdb").string();
    p.user = "SYSDBA";
    p.charset = "WIN1250";
    return p;
}

// The rows of a query on the installation's database: a row's values joined by "|", the rows
// by ";".
inline std::string queryRows(const fs::path& folder, const std::string& select)
{
    sql::Database db;
    db.attach(installationDatabase(folder));
    sql::Transaction tx(db);
    tx.start();
    std::string rows;
    {
        sql::Statement st(db, tx);
        st.prepare(select);
        st.open();
        for (bool first = true; st.fetch(); first = false) {
            rows += first ? "" : ";";
            for (std::size_t i = 0; i < st.columnCount(); ++i)
                rows += (i ? "|" : "") + st.value(i).toString();
        }
        st.close();
    }
    tx.commit();
    db.detach();
    return rows;
}

// An installation in `folder`: the database "velmora.fdb" made from the update scripts and
// the administrator (operator 1) given the rights (system, code), and the statement fees' kind.
inline void makeInstallation(const fs::path& folder, const std::vector<std::pair<int, std::string>>& rights)
{
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    mng::DatabaseCreator::create((folder / "velmora.fdb").string(),
                                 (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "db" / "SPT").string(), kPassword);
    sql::Database db;
    db.attach(installationDatabase(folder));
    sql::Transaction tx(db);
    tx.start();
    for (const auto& [system, code] : rights) {
        sql::Statement st(db, tx);
        st.prepare("insert into OP_OPFUN (KOD_OPER, KOD_SYSTEMU, KOD_FUNSYS) values (1, " + std::to_string(system) +
                   ", '" + code + "')");
        st.execute();
    }
    // The statement fees' kind ("Kod dla wyciągów", 5 unless set), as the first start writes it.
    sql::Statement kind(db, tx);
    kind.prepare("insert into VM_SLOW (ID_OPLATY, NAZ_OPLATY, KWOTA, ROZLICZ, WEKSEL) values (5, 'Wpłaty z wyciągów "
                 "bankowych', 0, 0, 0)");
    kind.execute();
    tx.commit();
    db.detach();
}

// Programs started on one installation and one display; those still running at the end are
// killed.
class Driver {
public:
    explicit Driver(fs::path folder) : folder_(std::move(folder)) {}
    ~Driver()
    {
        for (pid_t pid : programs_)
            waitExit(pid, 0ms);
    }
    const VirtualDisplay& display() const { return display_; }
    const fs::path& folder() const { return folder_; }

    // A started program's exit status (see waitExit).
    int ended(pid_t pid, std::chrono::milliseconds wait)
    {
        std::erase(programs_, pid);
        return waitExit(pid, wait);
    }

    // Waits until each program started here and still running has settled (see settled):
    // first a round trip to the X server, so that what was sent before has reached them.
    bool settle(std::chrono::milliseconds wait = std::chrono::seconds(60))
    {
        xdotool("getmouselocation");
        bool all = true;
        for (pid_t pid : programs_)
            all = settled(pid, wait) && all;
        return all;
    }
    bool settle(pid_t pid, std::chrono::milliseconds wait = std::chrono::seconds(60))
    {
        xdotool("getmouselocation");
        return settled(pid, wait);
    }

    // xdotool's output on the display, waiting at most `seconds`.
    std::string xdotool(const std::string& args, int seconds = 10)
    {
        const std::string command = "DISPLAY=" + display_.name() + " timeout " + std::to_string(seconds) +
                                    " xdotool " + args + " 2>/dev/null";
        std::string out;
        if (FILE* f = ::popen(command.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, f))
                out += buf;
            ::pclose(f);
        }
        return out;
    }
    // The first visible window of the program whose title matches; waiting for it at most
    // `seconds` when asked to wait. A search ends early when a window it looks at goes away
    // meanwhile: the waiting searches again.
    std::string window(pid_t pid, const std::string& title, bool wait, int seconds = 60)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::steady_clock::now());
            const std::string found =
                xdotool(std::string("search ") + (wait ? "--sync " : "") + "--all --onlyvisible --pid " +
                            std::to_string(pid) + " --name '" + title + "'",
                        wait ? std::max<int>(1, int(left.count())) : 10);
            if (!found.empty() || !wait || std::chrono::steady_clock::now() >= end)
                return found.substr(0, found.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
    }
    // The titles of the program's visible windows, one a line (for messages).
    std::string titles(pid_t pid)
    {
        return xdotool("search --all --onlyvisible --pid " + std::to_string(pid) + " --name . getwindowname %@");
    }
    // Keys to the window after making it the focused one.
    void keys(const std::string& window, const std::string& keys)
    {
        xdotool("windowfocus --sync " + window);
        std::this_thread::sleep_for(200ms);
        xdotool("key --delay 60 " + keys);
    }
    void type(const std::string& window, const std::string& text)
    {
        xdotool("windowfocus --sync " + window);
        std::this_thread::sleep_for(100ms);
        xdotool("type --delay 20 '" + text + "'");
    }
    // A click in the window, `x` and `y` pixels from its left and top edge, or from its right
    // and bottom edge when negative.
    void click(const std::string& window, int x, int y)
    {
        int width = 0, height = 0;
        const std::string g = xdotool("getwindowgeometry --shell " + window);
        for (const char* key : {"WIDTH=", "HEIGHT="})
            if (const std::size_t at = g.find(key); at != std::string::npos)
                (key[0] == 'W' ? width : height) = std::atoi(g.c_str() + at + std::strlen(key));
        xdotool("windowfocus --sync " + window);
        xdotool("mousemove --window " + window + " " + std::to_string(x < 0 ? width + x : x) + " " +
                std::to_string(y < 0 ? height + y : y) + " click 1");
        std::this_thread::sleep_for(300ms);
    }

    // A copy of the program in the installation's folder "program", beside its engine root,
    // update scripts and receipt templates: its settings file (VELMORA.INI) and error log are
    // the installation's own.
    std::string install(const std::string& program)
    {
        const fs::path from = fs::path(program).parent_path(), to = folder_ / "program";
        fs::create_directories(to);
        const fs::path copy = to / fs::path(program).filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        if (!fs::exists(to / "firebird"))
            fs::copy(from / "firebird", to / "firebird", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        if (!fs::exists(to / "SPT"))
            fs::create_directory_symlink(from / "SPT", to / "SPT");
        if (!fs::exists(to / "WZORCE") && fs::exists(from / "WZORCE"))
            fs::create_directory_symlink(from / "WZORCE", to / "WZORCE");
        return copy.string();
    }

    // The programs started next find no database: each makes it, the administrator's
    // password given twice in "Nowa baza danych".
    void makeDatabaseAtStart() { newDatabase_ = true; }
    // The programs started next are left at their login dialog: start returns once it shows.
    void stopAtLogin() { stopAtLogin_ = true; }

    // Starts the program on the installation's configuration (and the variables `extra`,
    // as "NAME=value") and logs the administrator in; its main window is then the only one
    // open. -1 when it did not get that far, and failure() says where and why.
    pid_t start(const std::string& program, const std::vector<std::string>& extra = {})
    {
        failure_.clear();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("DISPLAY=", 0) != 0 &&
                v.rfind("XDG_CONFIG_HOME=", 0) != 0)
                env.push_back(v);
        }
        env.push_back("DISPLAY=" + display_.name());
        env.push_back("XDG_CONFIG_HOME=" + (folder_ / "config").string());
        for (const std::string& v : extra) {
            std::erase_if(env, [&](const std::string& e) { return e.rfind(v.substr(0, v.find('=') + 1), 0) == 0; });
            env.push_back(v);
        }
        const std::string log = (folder_ / ("program" + std::to_string(programs_.size()) + ".log")).string();
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int error = 0;
        const pid_t pid = spawn({program, (folder_ / "velmora.xml").string()}, env, out, &error);
        ::close(out);
        if (pid < 0) {
            failure_ = program + " not started: " + std::strerror(error);
            return pid;
        }
        programs_.push_back(pid);
        if (newDatabase_ && !answerNewDatabase(pid))
            return failed(pid, log, "\"Nowa baza danych\" did not show or did not close");
        const std::string login = window(pid, kLoginTitle, true);
        if (login.empty())
            return failed(pid, log, "no login dialog within 60 s");
        if (stopAtLogin_)
            return pid;
        // The dialog takes keys once it is active: typed again while it stays open with the
        // keys handled.
        for (int attempt = 0; attempt < 10; ++attempt) {
            settle(pid);
            xdotool("windowfocus --sync " + login);
            settle(pid);
            xdotool("key ctrl+a");
            xdotool(std::string("type --delay 5 ") + kPassword);
            xdotool("key Return");
            if (!settle(pid) || window(pid, kLoginTitle, false).empty())
                break;
        }
        if (!window(pid, kLoginTitle, false).empty())
            return failed(pid, log, "the login dialog did not close in 10 tries");
        if (window(pid, kMainTitle, true).empty())
            return failed(pid, log, "the login dialog did not give way to the main window within 60 s");
        return pid;
    }
    // Why the last start returned -1: the step, the windows or the exit status, the program's output.
    const std::string& failure() const { return failure_; }

private:
    pid_t failed(pid_t pid, const std::string& log, const std::string& step)
    {
        failure_ = step;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::erase(programs_, pid);
            failure_ += WIFEXITED(status) ? "; the program ended with status " + std::to_string(WEXITSTATUS(status))
                                          : "; the program ended on signal " + std::to_string(WTERMSIG(status));
        } else
            failure_ += "; its windows:\n" + titles(pid);
        std::string output;
        if (FILE* f = std::fopen(log.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
                output.append(buf, n);
            std::fclose(f);
        }
        if (output.size() > 4000)
            output = "..." + output.substr(output.size() - 4000);
        failure_ += "\nits output:\n" + output;
        return -1;
    }

    bool answerNewDatabase(pid_t pid)
    {
        const std::string dialog = window(pid, "^Nowa baza danych", true);
        if (dialog.empty())
            return false;
        for (int attempt = 0; attempt < 10; ++attempt) {
            settle(pid);
            xdotool("windowfocus --sync " + dialog);
            settle(pid);
            xdotool("key ctrl+a");
            xdotool(std::string("type --delay 5 ") + kPassword);
            xdotool("key Tab ctrl+a");
            xdotool(std::string("type --delay 5 ") + kPassword);
            click(dialog, -141, -20);  // "Utwórz": the database is made before the dialog closes
            if (!settle(pid, std::chrono::seconds(180)) || window(pid, "^Nowa baza danych", false).empty())
                break;
        }
        return running(pid) && window(pid, "^Nowa baza danych", false).empty();
    }

    bool newDatabase_ = false;
    bool stopAtLogin_ = false;
    std::string failure_;
    fs::path folder_;
    VirtualDisplay display_;
    std::vector<pid_t> programs_;
};

// Waits until no visible window of the program has the title (at most 30 seconds).
inline bool gone(Driver& d, pid_t pid, const std::string& title)
{
    const auto end = std::chrono::steady_clock::now() + 30s;
    do {
        if (d.window(pid, title, false).empty())
            return true;
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

}  // namespace velmora_display
