/*
 * Runs a private Firebird server process out of a throwaway folder. The constructor fills a root
 * with links to the installed files, writes a configuration, has isql-fb make the security
 * database, then spawns the server and polls its port until a connection is accepted.
 * Configuration, environment and log path derive from that one root, so isql-fb and the server
 * work with the same settings. The folder, port and child pid are the state that stop() and the
 * destructor act on, and a pid of zero or less means there is no process to end.
 */
#include "FirebirdServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Binding with port 0 lets the kernel pick an unused port, which getsockname reads back. The port
// is not reserved once the socket is closed, which is why the constructor retries with a new one.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        if (s >= 0)
            ::close(s);
        throw std::runtime_error("no free loopback port for the Firebird server");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

// A TCP connect on loopback is the sign that the server is ready: it is refused as long as nothing
// listens on the port. No data is sent.
bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0)
        ::close(s);
    return ok;
}

// A file that cannot be opened reads as an empty string, so building an error message from the log
// does not fail itself.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment of the server and its tools: ours with the root, lock and temporary folders.
std::vector<std::string> serverEnvironment(const std::string& root)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // Inherited values are dropped before ours are added, because a lookup in an environment
        // with a name twice usually finds the first one.
        if (v.rfind("FIREBIRD=", 0) != 0 && v.rfind("FIREBIRD_LOCK=", 0) != 0 && v.rfind("FIREBIRD_TMP=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("FIREBIRD=" + root);
    env.push_back("FIREBIRD_LOCK=" + root + "/lock");
    env.push_back("FIREBIRD_TMP=" + root + "/tmp");
    return env;
}

// Runs the program with stdin from `in` (when >= 0) and its output appended to the log. The
// child is ended with the test program (PR_SET_PDEATHSIG), so a test that crashes or is
// killed on a timeout leaves no server behind.
pid_t spawn(const char* program, const std::vector<std::string>& env, int in, const std::string& log)
{
    // These arrays are built before the fork, since allocating in the child would not be
    // async-signal-safe. They point into the strings of env, which must not change until execve.
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // The server gets no arguments, as the nullptr in second place ends its argv early; any other
    // program gets -q.
    const bool server = std::string(program) == VELMORA_FIREBIRD_SERVER;
    char* argv[] = {const_cast<char*>(program), server ? nullptr : const_cast<char*>("-q"), nullptr};
    // O_APPEND gathers the output of isql-fb and of every server attempt in one log. O_CLOEXEC
    // closes this descriptor at exec, while its copies on 1 and 2 stay open.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0)
        throw std::runtime_error("cannot open " + log);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would send no signal any more; the changed
        // parent pid shows this, and the child ends itself.
        if (::getppid() != parent)
            ::_exit(127);
        if (in >= 0)
            ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    ::close(out);
    if (pid < 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    return pid;
}

// Each stream is a temporary, so the file is flushed and closed before a program is started on it.
// Another attempt overwrites the whole file with its new port, and the port in the two names keeps
// servers running side by side apart.
void writeConfiguration(const fs::path& root, int port, const std::string& security)
{
    std::ofstream(root / "firebird.conf") << "ServerMode = Super\n"
                                          << "RemoteServicePort = " << port << "\n"
                                          << "RemoteBindAddress = 127.0.0.1\n"
                                          << "SecurityDatabase = " << security << "\n"
                                          << "AuthServer = Srp\nAuthClient = Srp\nUserManager = Srp\n"
                                          << "IpcName = velmora_test_" << port << "\n"
                                          << "RemotePipeName = velmora_test_" << port << "\n"
                                          << "GuardianOption = 0\n";
}

// The security database with SYSDBA, made by isql-fb on the root's own configuration.
void makeSecurityDatabase(const std::vector<std::string>& env, const std::string& security, const std::string& log)
{
    // With O_CLOEXEC the child does not keep the write end across exec; if it did, isql-fb would
    // never see the end of its input. The copy that spawn() puts on descriptor 0 does not carry
    // the flag.
    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t isql = spawn(VELMORA_ISQL, env, in[0], log);
    ::close(in[0]);
    const std::string script = "create database '" + security + "' user SYSDBA;\n"
                               "create user SYSDBA password '" + std::string(FirebirdServer::kPassword) +
                               "' using plugin Srp;\ncommit;\nexit;\n";
    [[maybe_unused]] ssize_t w = ::write(in[1], script.data(), script.size());
    ::close(in[1]);
    int status = 0;
    ::waitpid(isql, &status, 0);
    // Both a clean exit and the file itself are required, and the log goes into the message
    // because the folder is removed on failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(security))
        throw std::runtime_error("the Firebird server's security database was not made: " + readFile(log));
}

}  // namespace

// Missing programs are reported before anything is created. Once the folder exists, a failure
// inside the try block removes it in the catch, because the destructor does not run for an object
// whose constructor threw.
FirebirdServer::FirebirdServer()
{
    const std::string why = missing();
    if (!why.empty())
        throw std::runtime_error(why);
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    fs::path base = (tmp && *tmp) ? fs::path(tmp) : fs::temp_directory_path();
    fs::create_directories(base);
    // mkdtemp replaces the X characters in the string's own buffer, so pattern afterwards holds
    // the real, unique path.
    std::string pattern = (base / "fbserver-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the Firebird server's folder under " + base.string());
    folder_ = pattern;
    try {
        const fs::path root = folder_;
        const fs::path system = VELMORA_FIREBIRD_SYSTEM_ROOT;
        fs::create_directories(root / "lock");
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "intl");
        // Entries absent from the installation are skipped. The intl folder is a real one, made
        // above, so that it can hold both a link and the copied module.
        for (const char* entry : {"plugins", "UDF", "firebird.msg", "plugins.conf", "fbtrace.conf", "intl/fbintl.conf"})
            if (fs::exists(system / entry))
                fs::create_symlink(system / entry, root / entry);
        // The character sets' module must be a file of the root, not a link (as for the tests' engine).
        fs::copy_file(fs::canonical(system / "intl" / "libfbintl.so"), root / "intl" / "libfbintl.so");
        std::ofstream(root / "databases.conf") << "# none\n";

        const std::string security = (root / "security3.fdb").string();
        const std::vector<std::string> env = serverEnvironment(root.string());
        const std::string log = (root / "server.log").string();
        // Another process may take the free port before the server binds it: a server that
        // ends at once is started again on another port.
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = freePort();
            writeConfiguration(root, port_, security);
            // Made once, after the first configuration is written, because isql-fb reads it; later
            // attempts change the port but keep the same database path.
            if (attempt == 0)
                makeSecurityDatabase(env, security, log);
            pid_ = spawn(VELMORA_FIREBIRD_SERVER, env, -1, log);
            // 300 rounds of 50 ms give the server about 15 s to listen.
            for (int waited = 0; waited < 15000; waited += 50) {
                int status = 0;
                // The exit is tested before the port, since a connect could also succeed on
                // another process that took the port.
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    // The child is reaped, so its pid may be reused and must not be signalled by
                    // stop(). The value also lets the outer loop make another attempt.
                    pid_ = -1;
                    break;
                }
                if (accepts(port_))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid_ > 0)
                break;  // running but not listening: no second try
        }
        // The log must be read here, as the catch below deletes it with the folder.
        const std::string text = readFile(log);
        stop();
        throw std::runtime_error("the Firebird server did not come up on port " + std::to_string(port_) + ": " + text);
    } catch (...) {
        // The error_code overload does not throw for a file that cannot be removed, so the first
        // exception is the one passed on.
        std::error_code ec;
        fs::remove_all(folder_, ec);
        throw;
    }
}

// Asks with SIGTERM, polls for up to 5 s (250 rounds of 20 ms), then kills and waits. Each path
// reaps the child and resets pid_, so a second call, such as the destructor's after a test stopped
// the server, returns at once.
void FirebirdServer::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    for (int waited = 0; waited < 5000; waited += 20) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// The process is ended before its folder is deleted, because it keeps its database, lock files and
// log there.
FirebirdServer::~FirebirdServer()
{
    stop();
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

FirebirdServer& FirebirdServer::shared()
{
    // A static local is built once even when threads race for it; if the constructor throws, the
    // next call tries again.
    static FirebirdServer server;
    return server;
}
