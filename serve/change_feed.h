// The folder's changes told to every waiting event stream: a thread of its
// own waits on the FolderWatch and raises a generation number, and each
// stream waits for the number to pass the one it last sent. Only a change
// the pages can show counts: of a recipe file or of the book's files, not
// of an editor's swap file, notes or a subfolder. A watch lost (the folder
// removed or moved away) is opened again once the folder is back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/folder_watch.h"

class ChangeFeed {
 public:
  // A watch of the folder anew, once the one before is lost: nothing
  // while the folder is not there (yet).
  using Reopen = std::function<std::unique_ptr<FolderWatch>()>;

  // Starts the thread; without `reopen`, a lost watch stays lost.
  explicit ChangeFeed(std::unique_ptr<FolderWatch> watch, Reopen reopen = {});
  ~ChangeFeed();                                              // stops and joins it
  ChangeFeed(const ChangeFeed&) = delete;
  ChangeFeed& operator=(const ChangeFeed&) = delete;

  std::uint64_t generation() const;
  // The generation now, and the names of the entries changed since the
  // last call, where the watch knows them (nothing: any may have).
  struct Changes {
    std::uint64_t generation = 0;
    std::optional<std::set<std::string>> names;
  };
  Changes take_changes();
  // Until the generation differs from `seen`, `timeout` passes or stop();
  // returns the generation then.
  std::uint64_t wait_past(std::uint64_t seen, std::chrono::milliseconds timeout);
  void stop();  // wakes every waiter; later waits return at once
  bool stopped() const;

  // How long the thread waits on the watch at a time: the longest stop()
  // waits for the thread to see it.
  static constexpr std::chrono::milliseconds kWatchSlice{100};

 private:
  void watch_until_stopped();
  // Tries `reopen_` once a watch slice until it gives a watch or the feed
  // stops; the new watch's folder counts as changed whole.
  void reopen_lost_watch();
  void raise_generation(std::optional<std::set<std::string>> names);

  std::unique_ptr<FolderWatch> watch_;
  Reopen reopen_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
  // Since the last take_changes(); nothing once a change of unknown names
  // came.
  std::optional<std::set<std::string>> changed_names_ = std::set<std::string>{};
  bool stopped_ = false;
  std::thread thread_;  // last, so that it starts once the rest is set
};
