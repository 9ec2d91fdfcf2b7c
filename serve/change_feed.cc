// The change feed: one thread waits on the folder watch, in short slices
// so that it sees stop() soon, and wakes every waiting stream when the
// folder changes.
#include "serve/change_feed.h"

#include <utility>

ChangeFeed::ChangeFeed(std::unique_ptr<FolderWatch> watch)
    : watch_(std::move(watch)), thread_([this] { watch_until_stopped(); }) {}

ChangeFeed::~ChangeFeed() {
  stop();
  thread_.join();
}

std::uint64_t ChangeFeed::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

ChangeFeed::Changes ChangeFeed::take_changes() {
  std::lock_guard lock(mutex_);
  Changes changes{generation_, std::move(changed_names_)};
  changed_names_.emplace();
  return changes;
}

std::uint64_t ChangeFeed::wait_past(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return generation_ != seen || stopped_; });
  return generation_;
}

void ChangeFeed::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool ChangeFeed::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

void ChangeFeed::watch_until_stopped() {
  while (!stopped()) {
    if (!watch_->wait(kWatchSlice)) continue;
    std::optional<std::set<std::string>> names = watch_->take_changed_names();
    {
      std::lock_guard lock(mutex_);
      ++generation_;
      if (!names)
        changed_names_.reset();
      else if (changed_names_)
        changed_names_->merge(*names);
    }
    changed_.notify_all();
  }
}
