// The folder watch on POSIX: inotify where the system has it (Linux),
// polling elsewhere or when inotify cannot be had (its limits on
// instances and watches reached); and the stamped listing that polling
// compares, read with readdir and fstatat.
#include "platform/folder_watch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>

#include "platform/files.h"

#ifdef __linux__
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

EntryStamp stamp_from(const char* name, const struct stat& info) {
  EntryStamp stamp{name};
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  stamp.identity = static_cast<std::uint64_t>(info.st_ino);
  return stamp;
}

EntryStamp stamp_of(int folder_fd, const char* name) {
  struct stat info;
  if (::fstatat(folder_fd, name, &info, 0) != 0) return EntryStamp{name};
  return stamp_from(name, info);
}

#ifdef __linux__

using Opened = Result<std::unique_ptr<FolderWatch>>;

// Every event of the folder counts as a change, its own removal or move
// included (after which the watch is lost); a queue that overflowed counts
// as one too. A file is seen
// written when it is closed, so that a save is told once and whole. An
// event names the entry it is about, except those of the folder itself
// and an overflow, after which any entry may have changed.
constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                                  IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The folder is held open besides: while this process holds it (as its
// working folder, say) its removal sends no event, and only the count of
// its links, fallen to 0, tells of it.
class InotifyWatch final : public FolderWatch {
 public:
  InotifyWatch(UniqueFd events, UniqueFd folder) : events_(std::move(events)), folder_(std::move(folder)) {}

  bool wait(std::chrono::milliseconds timeout) override {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{events_.get(), POLLIN, 0};
      const int count = ::poll(&ready, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
      if (count > 0) {
        drain();
        return true;
      }
      if (count == 0) return false;
      if (errno != EINTR) {
        std::this_thread::sleep_until(deadline);
        return false;
      }
    }
  }

  bool polls() const override { return false; }
  bool lost() const override {
    struct stat info;
    return lost_ || (::fstat(folder_.get(), &info) == 0 && info.st_nlink == 0);
  }

  std::optional<std::set<std::string>> take_changed_names() override {
    std::optional<std::set<std::string>> taken;
    if (!names_unknown_) taken = std::move(changed_);
    changed_.clear();
    names_unknown_ = false;
    return taken;
  }

 private:
  // Reads every event queued, and keeps the names they are about.
  void drain() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
      const ssize_t got = ::read(events_.get(), buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && !(event->mask & IN_Q_OVERFLOW))
          changed_.emplace(event->name);
        else
          names_unknown_ = true;
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) lost_ = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  UniqueFd events_;
  UniqueFd folder_;
  std::set<std::string> changed_;
  bool names_unknown_ = false;
  bool lost_ = false;
};

std::unique_ptr<FolderWatch> open_inotify(const std::string& folder) {
  UniqueFd events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  UniqueFd held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!events.valid() || !held.valid() || ::inotify_add_watch(events.get(), folder.c_str(), kEvents) < 0)
    return nullptr;
  return std::make_unique<InotifyWatch>(std::move(events), std::move(held));
}

#endif

}  // namespace

Result<std::unique_ptr<FolderWatch>> FolderWatch::open(const std::string& folder) {
#ifdef __linux__
  if (std::unique_ptr<FolderWatch> watch = open_inotify(folder)) return Opened(std::move(watch));
#endif
  return open_polling(folder);
}

bool folder_gone(const std::string& folder) {
  struct stat info;
  return ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_nlink == 0;
}

std::optional<EntryStamp> file_stamp(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return stamp_from(name.c_str(), info);
}

Result<std::vector<EntryStamp>> folder_stamps(const std::string& folder) {
  using Stamps = Result<std::vector<EntryStamp>>;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return Stamps::failure(std::strerror(errno));
  std::vector<EntryStamp> stamps;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") stamps.push_back(stamp_of(::dirfd(listing), entry->d_name));
  }
  const int read_error = errno;
  ::closedir(listing);
  if (read_error != 0) return Stamps::failure(std::strerror(read_error));
  return stamps;
}
