// The waits that a stop cuts short. Writing to a pipe that no one empties,
// or waiting for a printer command that does not end, would hold the program
// for ever; once a stop is requested (Ctrl-C in command-line mode, or a
// signal that ends the program: stopRequested in signals.h) these calls give
// up within a fraction of a second, so that the program ends in order.
//
// A program that tarvo starts is tracked from its start until it has been
// waited for: a stop while waiting for it, and every end of the program,
// end its whole process group, so no printer command stays behind.
#pragma once

#include <string_view>
#include <sys/types.h>

namespace tarvo {

// Writes all of bytes to fd (blocking or not). 0, or the errno of the
// failure; EINTR when a stop made it give up with bytes unwritten. After a
// stop it waits only a moment for room in a pipe or terminal, and once such a
// wait has failed it waits no more.
int writeUntilStopped(int fd, std::string_view bytes);

// child leads a process group of its own (its pid is the group's id). Start
// and track it while StopSignalsHeld (signals.h), so that no stop comes in
// between and misses it.
void trackChild(pid_t child);
// Waits until child has ended and returns its wait status (-1 when it cannot
// be waited for). A stop before or while waiting ends its process group
// first: SIGTERM, and SIGKILL when that is not enough within a moment.
int waitForChild(pid_t child);
// Kills the process group of every tracked child at once, without waiting
// for it: a waitForChild then finds it ended by a signal. Async-signal-safe,
// for the handlers of the signals that stop a run.
void killTrackedChildren();

}  // namespace tarvo
