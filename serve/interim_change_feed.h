// The folder's changes told to every waiting event stream, for now by
// looking at the recipe files' names and identities five times a second
// on a thread of its own. The folder watch of platform/ takes its place.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class ChangeFeed {
 public:
  ChangeFeed();  // starts the thread
  ~ChangeFeed();  // stops and joins it
  ChangeFeed(const ChangeFeed&) = delete;
  ChangeFeed& operator=(const ChangeFeed&) = delete;

  std::uint64_t generation() const;
  // Until the generation differs from `seen`, `timeout` passes or stop();
  // returns the generation then.
  std::uint64_t wait_past(std::uint64_t seen, std::chrono::milliseconds timeout);
  void stop();  // wakes every waiter; later waits return at once
  bool stopped() const;

 private:
  void watch();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
  bool stopped_ = false;
  std::thread thread_;
};

// The feed of the current folder.
std::unique_ptr<ChangeFeed> open_change_feed();
