// The change feed by polling the recipe files.
#include "serve/interim_change_feed.h"

#include <string>
#include <utility>
#include <vector>

#include "bookfiles/recipe_files.h"
#include "serve/file_identity.h"

namespace {

using Listing = std::vector<std::pair<std::string, std::optional<FileIdentity>>>;

Listing current_listing() {
  Listing listing;
  try {
    for (std::string& name : find_recipe_files()) {
      // Must come before the name is moved away. A file gone since the listing stays in it without
      // an identity, which still compares as a change.
      auto identity = identify_file(name);
      listing.emplace_back(std::move(name), identity);
    }
  } catch (...) {
    // A folder that cannot be listed now shows as empty; the pages say
    // why when they are fetched.
  }
  return listing;
}

constexpr std::chrono::milliseconds kPollInterval{200};

}  // namespace

// The thread uses the mutex, the condition and the flags at once; they are ready because thread_
// is the last member declared.
ChangeFeed::ChangeFeed() : thread_([this] { watch(); }) {}

ChangeFeed::~ChangeFeed() {
  stop();
  thread_.join();
}

void ChangeFeed::watch() {
  // The starting point, not a change: the generation stays 0 until a later listing differs.
  Listing last = current_listing();
  std::unique_lock<std::mutex> hold(mutex_);
  while (!stopped_) {
    changed_.wait_for(hold, kPollInterval, [this] { return stopped_; });
    if (stopped_) return;
    // The disk is read without the lock, so that generation() and the event streams are not held
    // up by a slow folder.
    hold.unlock();
    Listing now = current_listing();
    hold.lock();
    if (now != last) {
      last = std::move(now);
      ++generation_;
      changed_.notify_all();
    }
  }
}

std::uint64_t ChangeFeed::generation() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return generation_;
}

std::uint64_t ChangeFeed::wait_past(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait_for(hold, timeout, [&] { return stopped_ || generation_ != seen; });
  return generation_;
}

void ChangeFeed::stop() {
  std::lock_guard<std::mutex> hold(mutex_);
  // Set under the lock, so a waiter cannot miss it between testing its condition and going to
  // sleep.
  stopped_ = true;
  changed_.notify_all();
}

bool ChangeFeed::stopped() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return stopped_;
}

std::unique_ptr<ChangeFeed> open_change_feed() { return std::make_unique<ChangeFeed>(); }
