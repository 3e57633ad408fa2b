#include "core/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "core/Exception.h"

namespace core {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_pending{false};
std::mutex g_mutex;

void onTerminationSignal(int sig)
{
    if (g_pending.exchange(true))
        ::_exit(128 + sig);  // asked again while the first is still being handled
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void install(int sig)
{
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == &onTerminationSignal)
        return;
    struct sigaction sa {};
    sa.sa_handler = &onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(sig, &sa, nullptr);
}

}  // namespace

int watchTerminationSignals()
{
    std::lock_guard lock(g_mutex);
    if (g_pipe[0] < 0)
    {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw Exception("Nie można przygotować obsługi sygnałów zakończenia programu");
    }
    install(SIGTERM);
    install(SIGINT);
    return g_pipe[0];
}

bool terminationSignalsWatched()
{
    std::lock_guard lock(g_mutex);
    return g_pipe[0] >= 0;
}

void reclaimTerminationSignals()
{
    std::lock_guard lock(g_mutex);
    if (g_pipe[0] < 0)
        return;
    install(SIGTERM);
    install(SIGINT);
}

}  // namespace core
