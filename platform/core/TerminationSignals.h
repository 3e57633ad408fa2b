#pragma once
// SIGTERM and SIGINT (a logout, a system shutdown, Ctrl+C) end the program by its own road
// rather than in the middle of its work. Both signals are blocked in every thread and taken
// by one thread of ours (sigwait), which writes the signal's number to a pipe that the
// program's loop watches: no handler runs, so no system call of another thread is
// interrupted, and the handlers the embedded database engine puts on both signals never
// run. A second signal before the program has ended ends it at once (exit code 128 +
// signal).
#include <signal.h>

namespace core {

// Blocks both signals in the calling thread; threads started later inherit the block.
// Programs call it first in main, before any thread exists (the window system's and the
// database engine's threads must never take the signals).
void blockTerminationSignals();
// Blocks both signals in the calling thread, starts the taking thread (once; later calls
// return the same pipe) and returns the pipe's read end: one byte, the signal's number.
int watchTerminationSignals();
// Whether watchTerminationSignals was called.
bool terminationSignalsWatched();
// The calling thread's signal mask without the two signals, for a child process (a mask
// is inherited across exec).
void childSignalMask(sigset_t& mask);

}  // namespace core
