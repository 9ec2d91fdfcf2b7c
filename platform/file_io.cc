// What every system's file I/O builds from its own calls (file_io.h).
#include "platform/file_io.h"

Result<Done> write_all_at(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  for (std::size_t done = 0; done < size;) {
    Result<std::size_t> taken = write_at(fd, data + done, size - done, offset + done);
    if (!taken) return Result<Done>::failure(taken.reason());
    if (*taken == 0) return Result<Done>::failure("nothing written");
    done += *taken;
  }
  return Done{};
}
