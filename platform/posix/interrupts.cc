// The interrupt handler and the state it reads.
#include "platform/interrupts.h"

#include <csignal>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Besides the interrupts proper: SIGPIPE when standard output is a pipe
// whose reader has gone (`program | head`), SIGXFSZ when a file size
// limit is reached. Either would otherwise end the run with its files left.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

// The names, and which of them an interrupt removes. They only grow, and
// only while interrupts are held, so the handler never sees them half
// changed. The list is never freed, since the handler may run as the
// process ends; it is made at its first use, which comes before the
// handler is installed, so a program that watches nothing holds nothing.
struct Watched {
  char* path;
  sig_atomic_t marked;  // read and written through volatile_mark()
};
std::vector<Watched>& watched() {
  static auto* list = new std::vector<Watched>();
  return *list;
}

volatile sig_atomic_t& volatile_mark(Watched& entry) { return entry.marked; }

// The signal mask to go back to when a hold ends.
sigset_t mask_before_hold;

extern "C" void on_interrupt(int signal_number) {
  // A folder is named before the files in it, and removed after them.
  for (Watched& entry : watched())
    if (volatile_mark(entry)) unlink(entry.path);
  for (auto entry = watched().rbegin(); entry != watched().rend(); ++entry)
    if (volatile_mark(*entry)) rmdir(entry->path);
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
  watched();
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
  sigset_t set = handled_set(), before;
  sigprocmask(SIG_BLOCK, &set, &before);
  watched().push_back({strdup(name.c_str()), remove});
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return watched().size() - 1;
}

void remove_on_interrupt(std::size_t slot, bool remove) {
  if (slot < watched().size()) volatile_mark(watched()[slot]) = remove;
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
