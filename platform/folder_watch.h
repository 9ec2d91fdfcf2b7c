// Telling when the entries of one folder change: a file made, written,
// removed or renamed. The system's own notification where there is one
// (inotify on Linux), and everywhere else, or when that cannot be had,
// a comparison of the folder's listing taken again and again.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/result.h"

class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // The system's notification where it has one, polling otherwise. Fails
  // with a reason naming the folder.
  static Result<std::unique_ptr<FolderWatch>> open(const std::string& folder);
  // The listing of `folder` (names, sizes, modification times) taken every
  // `interval`, and compared with the one before.
  static Result<std::unique_ptr<FolderWatch>> open_polling(
      const std::string& folder, std::chrono::milliseconds interval = kPollInterval);

  // Waits up to `timeout` for a change; true when something changed since
  // the last call (or since the watch was opened).
  virtual bool wait(std::chrono::milliseconds timeout) = 0;
  // Whether this watch looks at the listing again and again rather than
  // being told by the system.
  virtual bool polls() const = 0;
  // The names of the entries that the changes seen by wait() since the
  // last call touched, where the watch knows them: then a folder of many
  // files need not be looked at whole again. Nothing where it does not
  // (polling, or more changes than the system could queue): any entry
  // may have changed.
  virtual std::optional<std::set<std::string>> take_changed_names() { return std::nullopt; }
  // Whether the folder itself was removed or moved away: nothing more will
  // be told of it, and a folder made again under its name is another, to
  // be watched anew.
  virtual bool lost() const = 0;

  // How often polling looks at the folder unless told otherwise: often
  // enough that a save shows within a second.
  static constexpr std::chrono::milliseconds kPollInterval{250};
};

// One entry of a folder as polling compares it. `identity` is the file's
// own number where the listing gives it cheaply (the inode on POSIX), 0
// elsewhere; it tells a file replaced by another of the same size and time.
struct EntryStamp {
  std::string name;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // in the system's own units
  std::uint64_t identity = 0;
  bool operator==(const EntryStamp&) const = default;
};

// Every entry of `folder` with its stamp, "." and ".." left out, in the
// order the system lists them. An entry that goes away while the folder is read, or a link that
// leads nowhere, has a stamp of zeros.
Result<std::vector<EntryStamp>> folder_stamps(const std::string& folder);

// Whether `folder` is gone: there is no folder of that name, or it is the
// folder this process is in and was removed meanwhile.
bool folder_gone(const std::string& folder);

// The stamp of the regular file `name` leads to (links followed), as
// folder_stamps gives it; nothing if there is none or it is not a regular
// file.
std::optional<EntryStamp> file_stamp(const std::string& name);
