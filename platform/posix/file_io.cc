// Reading and writing open files, over POSIX.
#include "platform/file_io.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Calls `call` until it is not interrupted by a signal.
template <class Call>
auto retrying(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace

std::int64_t read_some(int fd, char* out, std::size_t size) {
  return retrying([&] { return ::read(fd, out, size); });
}

std::int64_t read_at(int fd, char* out, std::size_t size, std::uint64_t offset) {
  return retrying([&] { return ::pread(fd, out, size, static_cast<off_t>(offset)); });
}

std::int64_t write_at(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  return retrying([&] { return ::pwrite(fd, data, size, static_cast<off_t>(offset)); });
}

bool resize_file(int fd, std::uint64_t size) {
  return retrying([&] { return ::ftruncate(fd, static_cast<off_t>(size)); }) == 0;
}

bool close_file(int fd) { return ::close(fd) == 0; }

std::string error_text() { return std::strerror(errno); }
