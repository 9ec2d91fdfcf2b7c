// POSIX file operations.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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

int open_for_reading(const std::string& name) {
  return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_regular_file(const std::string& name, std::uint64_t& size, std::string& why) {
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return -1;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  return fd;
}

int create_or_truncate(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int create_exclusive(const std::string& name) {
  return ::open(name.c_str(),
                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool entry_exists(const std::string& name) {
  struct stat info;
  return ::lstat(name.c_str(), &info) == 0;
}

bool make_empty_folder(const std::string& name, bool& created, std::string& why) {
  created = ::mkdir(name.c_str(), 0777) == 0;
  if (created) return true;
  if (errno != EEXIST) {
    why = std::strerror(errno);
    return false;
  }
  DIR* folder = ::opendir(name.c_str());
  if (!folder) {
    why = "exists and is not a folder";
    return false;
  }
  bool empty = true;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") empty = false;
  }
  ::closedir(folder);
  if (!empty) why = "the folder is not empty";
  return empty;
}

void remove_folder(const std::string& name) { ::rmdir(name.c_str()); }

// unlink(2), unlike remove(3), refuses directories.
void remove_file(const std::string& name) { ::unlink(name.c_str()); }
