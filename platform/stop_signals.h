// Stopping a server from ordinary code, not from a signal handler: one
// thread waits for the request to stop, and runs what stops the server.
//
// On POSIX the requests are SIGINT, SIGTERM and SIGHUP (its terminal
// closing), blocked in every thread and taken by the waiting one with
// sigwait. On Windows they are Ctrl-C, Ctrl-Break and the console being
// closed, through a console control handler.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class StopSignals {
 public:
  // Blocks the stop signals in this thread and every thread it starts from
  // now on: make it before any other thread starts.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Starts the thread that waits for a stop signal and then calls
  // `on_stop`.
  void start(std::function<void()> on_stop);

  // Ends the waiting thread: if no stop signal came (the server ended by
  // itself), it is woken as a signal would, and calls `on_stop` as it
  // would have. Returns when it has ended. Once started, the thread must be
  // finished before what `on_stop` stops is gone.
  void finish();

 private:
  std::thread waiter_;
  std::atomic<bool> signalled_{false};
};
