// Cleaning up when a run is interrupted. The program names the files (and
// folders) an interrupt may have to remove; the handler removes those of
// them that are marked, files before folders in the order named, then ends
// the process as the interrupt would have.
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

// Installs the handler.
void install_interrupt_cleanup();

// Names a file or an empty folder for the handler, marked to be removed or
// not, and returns its slot. The name is copied here: the handler may only
// do async-signal-safe work. The handler sees a name whole or not at all,
// so naming needs no hold: a file can be named, marked, before it is made,
// where an entry of that name can only be the one this run makes (the
// handler then finds nothing there yet, or the run's own file).
std::size_t watch_on_interrupt(const std::string& name, bool remove);

// Whether an interrupt removes the entry of `slot`. Change it while
// interrupts are held where the entry is created or removed at that
// moment.
void remove_on_interrupt(std::size_t slot, bool remove);

// For a program that stops at its next step and says what it did: from
// now on Ctrl-C (SIGINT) only marks the run interrupted, which
// interrupt_noted() tells; a second Ctrl-C ends it at once. Other
// interrupts end it as they would have. One that was ignored when the
// process started stays ignored.
void note_interrupts();
bool interrupt_noted();
// Ends the process as Ctrl-C would have.
[[noreturn]] void end_as_interrupted();

// Holds interrupts back while alive, so that creating or removing a file
// and recording who owns it happen as one step. Holds do not nest.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};
