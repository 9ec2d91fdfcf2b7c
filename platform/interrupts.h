// Cleaning up when a run is interrupted. The program names, before it
// creates any of them, the files an interrupt may have to remove; the
// handler removes those of them that are marked, then ends the process as
// the interrupt would have.
//
// On POSIX: SIGINT, SIGTERM, SIGHUP, SIGPIPE and SIGXFSZ; the process then
// ends by the same signal, so that a shell sees an interrupted command, and
// a signal that was ignored when the process started stays ignored, so
// `nohup` keeps working. On Windows: Ctrl-C, Ctrl-Break and the console
// being closed, through a console control handler; the process then ends
// with the status Windows gives a process ended by Ctrl-C.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Copies the names (the handler may only do async-signal-safe work, so
// they are prepared here, before any file is created) and installs the
// handler. No file is marked yet.
void install_interrupt_cleanup(const std::vector<std::string>& names);

// Whether an interrupt removes the file `names[index]`. Change it while
// interrupts are held where the file is created or removed at that moment.
void remove_on_interrupt(std::size_t index, bool remove);

// Holds interrupts back while alive, so that creating or removing a file
// and recording who owns it happen as one step. Holds do not nest.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};
