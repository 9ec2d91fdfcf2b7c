// Reading and writing open files, over the C library's descriptors on
// Windows, which are always opened in binary mode here. There is no
// positioned read or write, so a seek comes first; each file has one user.
#include "platform/file_io.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <io.h>

namespace {

// The C library counts bytes in an int.
unsigned int chunk(std::size_t size) {
  return static_cast<unsigned int>(size > INT_MAX ? INT_MAX : size);
}

bool seek(int fd, std::uint64_t offset) {
  return _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

// A count from the C library, or its reason for -1.
Result<std::size_t> counted(int result) {
  if (result < 0) return Result<std::size_t>::failure(std::strerror(errno));
  return static_cast<std::size_t>(result);
}

template <class T>
Result<T> seek_failure() {
  return Result<T>::failure(std::strerror(errno));
}

}  // namespace

Result<std::size_t> read_some(int fd, char* out, std::size_t size) {
  return counted(_read(fd, out, chunk(size)));
}

Result<Done> rewind_file(int fd) {
  if (!seek(fd, 0)) return seek_failure<Done>();
  return Done{};
}

Result<std::size_t> read_at(int fd, char* out, std::size_t size, std::uint64_t offset) {
  if (!seek(fd, offset)) return seek_failure<std::size_t>();
  return counted(_read(fd, out, chunk(size)));
}

Result<std::size_t> write_at(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  if (!seek(fd, offset)) return seek_failure<std::size_t>();
  return counted(_write(fd, data, chunk(size)));
}

Result<Done> resize_file(int fd, std::uint64_t size) {
  errno_t result = _chsize_s(fd, static_cast<__int64>(size));
  if (result == 0) return Done{};
  return Result<Done>::failure(std::strerror(result));
}

Result<Done> close_file(int fd) {
  if (_close(fd) == 0) return Done{};
  return Result<Done>::failure(std::strerror(errno));
}
