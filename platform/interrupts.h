// Cleaning up when a run is interrupted. On SIGINT, SIGTERM, SIGHUP,
// SIGPIPE or SIGXFSZ the handler removes the staging file (if this run created it) and the book
// files, as a failed run does, then ends the process by the same signal, so
// that a shell sees an interrupted command. A signal that was ignored when
// the process started stays ignored, so `nohup` keeps working.
#pragma once

#include <csignal>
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

// Holds the handled signals back while alive, so that creating or removing
// a file and recording who owns it happen as one step.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t previous_;
};
