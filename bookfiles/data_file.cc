// The data file's record writer.
#include "bookfiles/data_file.h"

#include <cstdint>

#include "platform/fatal.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "platform/files.h"

namespace {

constexpr const char* kStagingReadFailed = "read failed on temporary file";

// Copies a page too large for the staging writer's buffer from the staging
// file, in pieces of at most 512 bytes; both sides are buffered, so a piece
// costs a copy, not a system call.
void copy_from_staging_file(const StagingFile& staging, std::uint64_t size, FileWriter& data) {
  FileReader page(staging.fd(), kStagingReadFailed);
  char piece[512];
  for (std::uint64_t remaining = size; remaining > 0;) {
    std::size_t chunk =
        remaining >= sizeof piece ? sizeof piece : static_cast<std::size_t>(remaining);
    if (page.read_exact(piece, chunk) != chunk) fail(kStagingReadFailed);
    data.write({piece, chunk});
    remaining -= chunk;
  }
}

}  // namespace

int create_data_file(const std::string& book_name) {
  int fd = create_or_truncate(data_file_name(book_name));
  if (fd < 0) fail("cannot create cookbook");
  return fd;
}

void append_page(StagingFile& staging, const StagingFile::Page& page, FileWriter& data) {
  // The length prefix is a signed 32-bit integer; a larger page cannot be
  // stored, and a wrapped length would corrupt the whole book after it.
  if (page.size > kLongestPage) fail("recipe page too large");
  data.write_le32(static_cast<std::uint32_t>(page.size));
  if (page.bytes)
    data.write(*page.bytes);
  else
    copy_from_staging_file(staging, page.size, data);
}
