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

}  // namespace

std::int64_t read_some(int fd, char* out, std::size_t size) {
  return _read(fd, out, chunk(size));
}

std::int64_t read_at(int fd, char* out, std::size_t size, std::uint64_t offset) {
  if (!seek(fd, offset)) return -1;
  return _read(fd, out, chunk(size));
}

std::int64_t write_at(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  if (!seek(fd, offset)) return -1;
  return _write(fd, data, chunk(size));
}

bool resize_file(int fd, std::uint64_t size) {
  errno_t result = _chsize_s(fd, static_cast<__int64>(size));
  if (result != 0) errno = result;
  return result == 0;
}

bool close_file(int fd) { return _close(fd) == 0; }

std::string error_text() { return std::strerror(errno); }
