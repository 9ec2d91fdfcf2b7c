// Reading and writing open files, over POSIX.
#include "platform/file_io.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Calls `call` until it is not interrupted by a signal; its count, or the
// system's reason.
template <class Call>
Result<std::size_t> retrying(Call call) {
  for (;;) {
    auto result = call();
    // Zero counts as success: from a read of a regular file it means the end, not an error.
    if (result >= 0) return static_cast<std::size_t>(result);
    if (errno != EINTR) return Result<std::size_t>::failure(std::strerror(errno));
  }
}

Result<Done> done_unless(Result<std::size_t> result) {
  if (result) return Done{};
  return Result<Done>::failure(result.reason());
}

}  // namespace

Result<std::size_t> read_some(int fd, char* out, std::size_t size) {
  return retrying([&] { return ::read(fd, out, size); });
}

// Fails on what cannot seek, such as a pipe.
Result<Done> rewind_file(int fd) {
  if (::lseek(fd, 0, SEEK_SET) == 0) return Done{};
  return Result<Done>::failure(std::strerror(errno));
}

Result<std::size_t> read_at(int fd, char* out, std::size_t size, std::uint64_t offset) {
  return retrying([&] { return ::pread(fd, out, size, static_cast<off_t>(offset)); });
}

// One call may take fewer bytes than asked: if 100 of 300 are written, the count is 100 and the
// rest belongs at `offset` + 100.
Result<std::size_t> write_at(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  return retrying([&] { return ::pwrite(fd, data, size, static_cast<off_t>(offset)); });
}

Result<Done> resize_file(int fd, std::uint64_t size) {
  return done_unless(retrying([&] { return ::ftruncate(fd, static_cast<off_t>(size)); }));
}

// Not retried on EINTR, unlike the calls above: Linux has released the descriptor by then, and a
// second close could hit one another thread just opened.
Result<Done> close_file(int fd) {
  if (::close(fd) == 0) return Done{};
  return Result<Done>::failure(std::strerror(errno));
}
