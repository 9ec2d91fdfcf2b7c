// The data file's record reader.
#include "bookfiles/record_reader.h"

#include <cerrno>
#include <unistd.h>

#include "bookfiles/data_format.h"
#include "platform/byte_order.h"
#include "platform/fatal.h"

namespace {

// Reads exactly `size` bytes at `offset`; the caller has checked that the
// file holds them, so a short read is a read error.
void read_at(int fd, char* out, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot read data file");
    out += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
}

}  // namespace

RecordIndex index_records(int fd, std::uint64_t size) {
  RecordIndex index;
  std::uint64_t offset = 0;
  while (offset < size) {
    std::size_t number = index.records.size() + 1;
    std::uint64_t left = size - offset;
    if (left < kLengthPrefixSize) {
      index.fault = RecordFault{number, offset,
                                "length prefix cut short: " + std::to_string(left) +
                                    " of its 4 bytes at the end of the file"};
      break;
    }
    char prefix[kLengthPrefixSize];
    read_at(fd, prefix, kLengthPrefixSize, offset);
    std::uint32_t length = decode_le32(prefix);
    if (length > kLongestPage) {
      index.fault = RecordFault{number, offset, "negative page length"};
      break;
    }
    if (length > left - kLengthPrefixSize) {
      index.fault = RecordFault{number, offset,
                                "page of " + std::to_string(length) + " bytes runs past the end "
                                "of the file, which holds " +
                                    std::to_string(left - kLengthPrefixSize) + " more"};
      break;
    }
    index.records.push_back({offset, length});
    offset += kLengthPrefixSize + length;
  }
  return index;
}

std::string read_page(int fd, const RecordSpan& record) {
  std::string page(record.length, '\0');
  read_at(fd, page.data(), page.size(), record.offset + kLengthPrefixSize);
  return page;
}

std::string describe(const RecordFault& fault) {
  return "record " + std::to_string(fault.record) + " at byte " + std::to_string(fault.offset) +
         ": " + fault.what;
}
