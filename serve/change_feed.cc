// The change feed: one thread waits on the folder watch, in short slices
// so that it sees stop() soon, and wakes every waiting stream when the
// folder changes.
#include "serve/change_feed.h"

#include <algorithm>
#include <utility>

#include "bookfiles/data_format.h"
#include "bookfiles/definition_format.h"
#include "bookfiles/recipe_files.h"

namespace {

// Whether a change of the entry `name` can change a page: a recipe file,
// or a book's data or definition file (the book page).
bool shown_by_pages(const std::string& name) {
  return has_recipe_name(name) || name.ends_with(data_file_name("")) ||
         name.ends_with(definition_file_name(""));
}

}  // namespace

ChangeFeed::ChangeFeed(std::unique_ptr<FolderWatch> watch, Reopen reopen)
    : watch_(std::move(watch)),
      reopen_(std::move(reopen)),
      thread_([this] { watch_until_stopped(); }) {}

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
    if (watch_->lost() && reopen_) reopen_lost_watch();
    if (!watch_->wait(kWatchSlice)) continue;
    std::optional<std::set<std::string>> names = watch_->take_changed_names();
    if (names) std::erase_if(*names, [](const std::string& name) { return !shown_by_pages(name); });
    if (!names || !names->empty()) raise_generation(std::move(names));
  }
}

void ChangeFeed::reopen_lost_watch() {
  for (;;) {
    if (std::unique_ptr<FolderWatch> again = reopen_()) {
      watch_ = std::move(again);
      return raise_generation(std::nullopt);
    }
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, kWatchSlice, [&] { return stopped_; })) return;
  }
}

void ChangeFeed::raise_generation(std::optional<std::set<std::string>> names) {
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
