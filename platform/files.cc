// POSIX file operations.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

UniqueFd::~UniqueFd() {
  // A moved-from or released owner holds -1, so a descriptor handed on is not closed here a second
  // time.
  if (fd_ >= 0) ::close(fd_);
}

int open_for_reading(const std::string& name) {
  return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

int create_or_truncate(const std::string& name) {
  // The process's umask narrows 0666, and O_CLOEXEC keeps the descriptor from programs started
  // through exec.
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

// unlink(2), unlike remove(3), refuses directories.
void remove_file(const std::string& name) { ::unlink(name.c_str()); }
