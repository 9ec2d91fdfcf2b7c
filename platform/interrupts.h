// Cleaning up when a run is interrupted. The handler removes the staging
// file (if this run created it) and the book files, as a failed run does,
// then ends the process as the interrupt would have.
//
// On POSIX: SIGINT, SIGTERM, SIGHUP, SIGPIPE and SIGXFSZ; the process then
// ends by the same signal, so that a shell sees an interrupted command, and
// a signal that was ignored when the process started stays ignored, so
// `nohup` keeps working. On Windows: Ctrl-C, Ctrl-Break and the console
// being closed, through a console control handler; the process then ends
// with the status Windows gives a process ended by Ctrl-C.
#pragma once

#include <string>

// Copies the names the handler removes (the handler may only do
// async-signal-safe work, so they are prepared here, before any file is
// created) and installs the handler.
void install_interrupt_cleanup(const std::string& staging_name, const std::string& data_name,
                               const std::string& definition_name);

// Whether an interrupt removes the staging file: only while this run owns
// it. Change it while interrupts are held.
void set_staging_owned(bool owned);

// The book is complete: an interrupt from now on leaves it in place.
void keep_book_on_interrupt();

// Holds interrupts back while alive, so that creating or removing a file
// and recording who owns it happen as one step. Holds do not nest.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};
