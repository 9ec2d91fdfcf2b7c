// The interrupt handler and the state it reads.
#include "platform/interrupts.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Besides the interrupts proper: SIGPIPE when standard output is a pipe
// whose reader has gone (`trevano BOOK | head`), SIGXFSZ when a file size
// limit is reached. Either would otherwise end the run with its files left.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

// Set once before the handler is installed, then only read.
const char* staging_path = nullptr;
const char* data_path = nullptr;
const char* definition_path = nullptr;

volatile sig_atomic_t staging_owned = 0;

// The signal mask to go back to when a hold ends.
sigset_t mask_before_hold;
volatile sig_atomic_t book_complete = 0;

extern "C" void on_interrupt(int signal_number) {
  if (staging_owned && staging_path) unlink(staging_path);
  if (!book_complete && data_path) {
    unlink(data_path);
    unlink(definition_path);
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered as soon as the handler returns
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kHandledSignals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void install_interrupt_cleanup(const std::string& staging_name, const std::string& data_name,
                               const std::string& definition_name) {
  staging_path = strdup(staging_name.c_str());
  data_path = strdup(data_name.c_str());
  definition_path = strdup(definition_name.c_str());

  struct sigaction action {};
  action.sa_handler = on_interrupt;
  action.sa_mask = handled_set();
  for (int signal_number : kHandledSignals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

void set_staging_owned(bool owned) { staging_owned = owned; }

void keep_book_on_interrupt() { book_complete = 1; }

InterruptsHeld::InterruptsHeld() {
  sigset_t set = handled_set();
  sigprocmask(SIG_BLOCK, &set, &mask_before_hold);
}

InterruptsHeld::~InterruptsHeld() { sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr); }
