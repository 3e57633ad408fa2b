#pragma once
// SIGTERM and SIGINT (a logout, a system shutdown, Ctrl+C) end the program by its own road
// rather than in the middle of its work: the handler only writes the signal's number to a
// pipe that the program's loop watches. The embedded database engine puts handlers of its
// own on both signals at its first attachment (they shut its attachments down and leave the
// program running); the driver takes the signals back after every attachment. A second
// signal before the first was handled ends the program at once (exit code 128 + signal).
namespace core {

// Installs the handler (once; later calls return the same pipe) and returns the pipe's
// read end: one byte, the signal's number, per signal.
int watchTerminationSignals();
// Whether watchTerminationSignals was called.
bool terminationSignalsWatched();
// Puts the handler back on both signals where another one replaced it; nothing before
// watchTerminationSignals.
void reclaimTerminationSignals();

}  // namespace core
