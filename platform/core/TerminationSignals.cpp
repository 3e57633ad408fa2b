/*
 * Routes SIGTERM and SIGINT to a detached thread that waits for them and passes the first one on
 * as a byte in a pipe. The pipe is created once under g_mutex, and its read end doubles as the
 * sign that watching has begun.
 */
#include "core/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "core/Exception.h"

namespace core {

namespace {

int g_pipe[2] = {-1, -1};
std::mutex g_mutex;

sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void takeSignals(int writeEnd)
{
    const sigset_t set = terminationSet();
    bool pending = false;
    for (;;) {
        int sig = 0;
        if (::sigwait(&set, &sig) != 0)
            continue;
        // A second SIGTERM exits with 128 + 15 = 143, skipping destructors and atexit handlers.
        if (pending)
            ::_exit(128 + sig);  // asked again while the first is still being handled
        pending = true;
        const unsigned char byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] ssize_t n = ::write(writeEnd, &byte, 1);
    }
}

}  // namespace

void blockTerminationSignals()
{
    const sigset_t set = terminationSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int watchTerminationSignals()
{
    // The block must come before the thread starts, because the new thread inherits the mask and
    // sigwait needs the signals blocked.
    blockTerminationSignals();
    std::lock_guard lock(g_mutex);
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw Exception("Nie można przygotować obsługi sygnałów zakończenia programu");
        std::thread(takeSignals, g_pipe[1]).detach();
    }
    return g_pipe[0];
}

bool terminationSignalsWatched()
{
    std::lock_guard lock(g_mutex);
    return g_pipe[0] >= 0;
}

void childSignalMask(sigset_t& mask)
{
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    sigdelset(&mask, SIGTERM);
    sigdelset(&mask, SIGINT);
}

}  // namespace core
