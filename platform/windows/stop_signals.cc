// The stop requests of a Windows console: a console control handler, run
// on a thread of the system's, wakes the waiting thread.
#include "platform/stop_signals.h"

#include <condition_variable>
#include <mutex>
#include <windows.h>

namespace {

std::mutex wake_lock;
std::condition_variable woken;
bool stop_asked = false;

void ask_to_stop() {
  {
    std::lock_guard<std::mutex> held(wake_lock);
    stop_asked = true;
  }
  woken.notify_all();
}

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  ask_to_stop();
  return TRUE;
}

void wait_to_stop() {
  std::unique_lock<std::mutex> held(wake_lock);
  woken.wait(held, [] { return stop_asked; });
}

}  // namespace

StopSignals::StopSignals() { SetConsoleCtrlHandler(on_console_event, TRUE); }

StopSignals::~StopSignals() { SetConsoleCtrlHandler(on_console_event, FALSE); }

void StopSignals::start(std::function<void()> on_stop) {
  waiter_ = std::thread([this, on_stop = std::move(on_stop)] {
    wait_to_stop();
    signalled_ = true;
    on_stop();
  });
}

void StopSignals::finish() {
  if (!waiter_.joinable()) return;
  if (!signalled_) ask_to_stop();
  waiter_.join();
}
