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

// The names, set once before the handler is installed, then only read;
// and which of them an interrupt removes.
constexpr std::size_t kMostFiles = 8;
const char* paths[kMostFiles] = {};
std::size_t path_count = 0;
volatile sig_atomic_t marked[kMostFiles] = {};

// The signal mask to go back to when a hold ends.
sigset_t mask_before_hold;

extern "C" void on_interrupt(int signal_number) {
  for (std::size_t i = 0; i < path_count; ++i)
    if (marked[i]) unlink(paths[i]);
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

void install_interrupt_cleanup(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (path_count < kMostFiles) paths[path_count++] = strdup(name.c_str());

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

void remove_on_interrupt(std::size_t index, bool remove) {
  if (index < kMostFiles) marked[index] = remove;
}

InterruptsHeld::InterruptsHeld() {
  sigset_t set = handled_set();
  sigprocmask(SIG_BLOCK, &set, &mask_before_hold);
}

InterruptsHeld::~InterruptsHeld() { sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr); }
