// The folder watch that polls: the folder's listing, with each entry's
// size and modification time, taken at a steady pace and compared with
// the one before. It works wherever a folder can be listed.
#include "platform/folder_watch.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using Listing = std::optional<std::vector<EntryStamp>>;

// The folder's entries sorted by name, so that two listings compare alike
// whatever order the system gave.
Result<std::vector<EntryStamp>> sorted_stamps(const std::string& folder) {
  Result<std::vector<EntryStamp>> stamps = folder_stamps(folder);
  if (stamps)
    std::sort(stamps->begin(), stamps->end(),
              [](const EntryStamp& a, const EntryStamp& b) { return a.name < b.name; });
  return stamps;
}

// A folder that cannot be read now (removed, say) is a listing too: going
// from readable to not, or back, is a change.
Listing current_listing(const std::string& folder) {
  Result<std::vector<EntryStamp>> stamps = sorted_stamps(folder);
  if (!stamps) return std::nullopt;
  return std::move(*stamps);
}

class PollingWatch final : public FolderWatch {
 public:
  PollingWatch(std::string folder, std::chrono::milliseconds interval, Listing first)
      : folder_(std::move(folder)), interval_(interval), last_(std::move(first)), last_look_(Clock::now()) {}

  // The folder is looked at once an interval however the waits are cut,
  // so that a caller waiting in short slices costs no more than one
  // waiting long.
  bool wait(std::chrono::milliseconds timeout) override {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
      const Clock::time_point next_look = last_look_ + interval_;
      if (next_look > deadline) {
        std::this_thread::sleep_until(deadline);
        return false;
      }
      std::this_thread::sleep_until(next_look);
      last_look_ = Clock::now();
      Listing now = current_listing(folder_);
      if (now != last_) {
        last_ = std::move(now);
        return true;
      }
    }
  }

  bool polls() const override { return true; }
  bool lost() const override { return folder_gone(folder_); }

 private:
  std::string folder_;
  std::chrono::milliseconds interval_;
  Listing last_;
  Clock::time_point last_look_;
};

}  // namespace

Result<std::unique_ptr<FolderWatch>> FolderWatch::open_polling(const std::string& folder,
                                                               std::chrono::milliseconds interval) {
  using Opened = Result<std::unique_ptr<FolderWatch>>;
  Result<std::vector<EntryStamp>> first = sorted_stamps(folder);
  if (!first) return Opened::failure(folder + ": " + first.reason());
  return Opened(std::make_unique<PollingWatch>(folder, interval, std::move(*first)));
}
