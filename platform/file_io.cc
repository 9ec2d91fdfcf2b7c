// What every system's file I/O builds from its own calls (file_io.h).
#include "platform/file_io.h"

#include "platform/file_system.h"

Result<Done> write_all_at(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  return real_file_system().write_all_at(fd, data, size, offset);
}
