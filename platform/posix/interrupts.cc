// The interrupt handler and the state it reads.
#include "platform/interrupts.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Besides the interrupts proper: SIGPIPE when standard output is a pipe
// whose reader has gone (`program | head`), SIGXFSZ when a file size
// limit is reached. Either would otherwise end the run with its files left.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

// The names, newest first, and which of them an interrupt removes. An
// entry is made whole before it is published as the newest, in one store
// that the handler, which may run between any two instructions, sees done
// or not: so naming needs no hold. Entries are never freed, since the
// handler may run as the process ends.
struct Watched {
  char* path;
  volatile sig_atomic_t marked;
  Watched* older;
};
static_assert(std::atomic<Watched*>::is_always_lock_free);
std::atomic<Watched*> newest{nullptr};

// Each slot's entry, for the program alone: the handler never reads it, so
// it may grow and move.
std::vector<Watched*>& slots() {
  static auto* list = new std::vector<Watched*>();
  return *list;
}

// The signal mask to go back to when a hold ends.
sigset_t mask_before_hold;

extern "C" void on_interrupt(int signal_number) {
  // A folder is named before the files in it, and removed after them.
  Watched* const last = newest.load(std::memory_order_acquire);
  for (Watched* entry = last; entry; entry = entry->older)
    if (entry->marked) unlink(entry->path);
  for (Watched* entry = last; entry; entry = entry->older)
    if (entry->marked) rmdir(entry->path);
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered as soon as the handler returns
}

volatile sig_atomic_t interrupt_mark = 0;

extern "C" void on_noted_interrupt(int signal_number) {
  if (interrupt_mark) {
    signal(signal_number, SIG_DFL);
    raise(signal_number);
  }
  interrupt_mark = 1;
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kHandledSignals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void install_interrupt_cleanup() {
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

std::size_t watch_on_interrupt(const std::string& name, bool remove) {
  auto* entry = new Watched{strdup(name.c_str()), remove, newest.load(std::memory_order_relaxed)};
  newest.store(entry, std::memory_order_release);
  slots().push_back(entry);
  return slots().size() - 1;
}

void remove_on_interrupt(std::size_t slot, bool remove) {
  if (slot < slots().size()) slots()[slot]->marked = remove;
}

InterruptsHeld::InterruptsHeld() {
  sigset_t set = handled_set();
  sigprocmask(SIG_BLOCK, &set, &mask_before_hold);
}

InterruptsHeld::~InterruptsHeld() { sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr); }

void note_interrupts() {
  struct sigaction previous {};
  sigaction(SIGINT, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = on_noted_interrupt;
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

bool interrupt_noted() { return interrupt_mark != 0; }

void end_as_interrupted() {
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
  _exit(128 + SIGINT);  // should the signal be held back
}
