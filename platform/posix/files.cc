// POSIX file operations.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <class T>
Result<T> system_failure() {
  return Result<T>::failure(std::strerror(errno));
}

Result<UniqueFd> opened(int fd) {
  if (fd < 0) return system_failure<UniqueFd>();
  return UniqueFd(fd);
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

Result<UniqueFd> open_for_reading(const std::string& name) {
  return opened(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
}

Result<ReadableFile> open_regular_file(const std::string& name) {
  Result<UniqueFd> fd = opened(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return Result<ReadableFile>::failure(fd.reason());
  struct stat info;
  if (fstat(fd->get(), &info) != 0 || !S_ISREG(info.st_mode))
    return Result<ReadableFile>::failure("not a regular file");
  return ReadableFile{std::move(*fd), static_cast<std::uint64_t>(info.st_size)};
}

Result<UniqueFd> create_or_truncate(const std::string& name) {
  return opened(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

Result<UniqueFd> create_exclusive(const std::string& name) {
  return opened(
      ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

namespace {

// Whether a file without a name can be made here and named later: naming
// it may need /proc.
bool has_unnamed_files() {
#ifdef O_TMPFILE
  static const bool can_name = ::access("/proc/self/fd", X_OK) == 0;
  return can_name;
#else
  return false;
#endif
}

// An unnamed file in the folder `path`, found from `at` as openat does.
Result<UniqueFd> create_unnamed_at(int at, const char* path) {
  if (!has_unnamed_files()) return Result<UniqueFd>::failure(std::strerror(EOPNOTSUPP));
#ifdef O_TMPFILE
  return opened(::openat(at, path, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
#else
  return Result<UniqueFd>::failure(std::strerror(EOPNOTSUPP));
#endif
}

// The descriptor itself is linked (AT_EMPTY_PATH), which saves a look-up
// under /proc; before Linux 6.10 that needs a privilege, and fails with
// ENOENT without it, and then the descriptor's name under /proc is linked
// from there on. `to` is found from `at` as linkat does.
Result<Done> name_unnamed_at(int fd, int at, const char* to) {
  static bool link_descriptor = true;
  if (link_descriptor) {
    if (::linkat(fd, "", at, to, AT_EMPTY_PATH) == 0) return Done{};
    if (errno != ENOENT) return system_failure<Done>();
    link_descriptor = false;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), at, to, AT_SYMLINK_FOLLOW) != 0)
    return system_failure<Done>();
  return Done{};
}

}  // namespace

Result<UniqueFd> open_folder(const std::string& name) {
  if (!has_unnamed_files()) return Result<UniqueFd>::failure(std::strerror(EOPNOTSUPP));
  return opened(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Result<UniqueFd> create_unnamed_in(const std::string& folder) {
  return create_unnamed_at(AT_FDCWD, folder.c_str());
}

Result<UniqueFd> create_unnamed_in(int folder) { return create_unnamed_at(folder, "."); }

Result<Done> name_unnamed(int fd, const std::string& to) {
  return name_unnamed_at(fd, AT_FDCWD, to.c_str());
}

Result<Done> name_unnamed(int fd, int folder, const std::string& to) {
  return name_unnamed_at(fd, folder, to.c_str());
}

Result<std::uint64_t> regular_file_size(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) return system_failure<std::uint64_t>();
  if (!S_ISREG(info.st_mode)) return Result<std::uint64_t>::failure("not a regular file");
  return static_cast<std::uint64_t>(info.st_size);
}

bool entry_exists(const std::string& name) {
  struct stat info;
  return ::lstat(name.c_str(), &info) == 0;
}

Result<bool> make_empty_folder(const std::string& name) {
  if (::mkdir(name.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return system_failure<bool>();
  DIR* folder = ::opendir(name.c_str());
  if (!folder) return Result<bool>::failure("exists and is not a folder");
  bool empty = true;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") empty = false;
  }
  ::closedir(folder);
  if (!empty) return Result<bool>::failure("the folder is not empty");
  return false;
}

Result<Done> make_folders(const std::string& name) {
  // Each folder from the top down; one that is there already is taken.
  for (std::size_t end = name.find('/', 1);; end = name.find('/', end + 1)) {
    const std::string part = name.substr(0, end);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return system_failure<Done>();
    if (end == std::string::npos) break;
  }
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) return system_failure<Done>();
  if (!S_ISDIR(info.st_mode)) return Result<Done>::failure(std::strerror(ENOTDIR));
  return Done{};
}

Result<Done> can_write_in(const std::string& name) {
  if (::access(name.c_str(), W_OK | X_OK) != 0) return system_failure<Done>();
  return Done{};
}

void remove_folder(const std::string& name) { ::rmdir(name.c_str()); }

// unlink(2), unlike remove(3), refuses directories.
void remove_file(const std::string& name) { ::unlink(name.c_str()); }

Result<Done> remove_file_checked(const std::string& name) {
  if (::unlink(name.c_str()) != 0) return system_failure<Done>();
  return Done{};
}

std::string join_path(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool has_posix_shell() { return true; }

// A hard link cannot replace anything; where the file system has none, a
// rename after a look for the name is the best there is.
Result<Done> move_to_new_name(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return Done{};
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK)
    return system_failure<Done>();
  if (entry_exists(to)) return Result<Done>::failure(std::strerror(EEXIST));
  if (::rename(from.c_str(), to.c_str()) != 0) return system_failure<Done>();
  return Done{};
}

Result<Done> replace_file(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return system_failure<Done>();
  return Done{};
}
