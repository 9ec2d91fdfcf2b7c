// The stop signals taken by sigwait on a thread of their own.
#include "platform/stop_signals.h"

#include <csignal>
#include <pthread.h>

namespace {

sigset_t stop_set() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

// Threads inherit the mask of the thread that starts them, so every
// thread started after this leaves the signals pending for sigwait.
StopSignals::StopSignals() {
  const sigset_t signals = stop_set();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

StopSignals::~StopSignals() = default;

void StopSignals::start(std::function<void()> on_stop) {
  waiter_ = std::thread([this, on_stop = std::move(on_stop)] {
    const sigset_t signals = stop_set();
    int signal = 0;
    sigwait(&signals, &signal);
    signalled_ = true;
    on_stop();
  });
}

// SIGTERM sent to the waiting thread alone is blocked there too, so it
// is left for its sigwait and never ends the process.
void StopSignals::finish() {
  if (!waiter_.joinable()) return;
  if (!signalled_) pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
}
