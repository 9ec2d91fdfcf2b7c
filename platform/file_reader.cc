// The buffered reader.
#include "platform/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/fatal.h"

// The message pointer is kept, not copied, so the text must outlive the reader.
FileReader::FileReader(int fd, const char* read_error_message)
    : fd_(fd),
      read_error_message_(read_error_message),
      buffer_(new char[kBufferSize]) {}

std::size_t FileReader::read_exact(char* out, std::size_t size) {
  std::size_t copied = 0;
  while (copied < size) {
    // Refilling overwrites the buffer from its start, so it waits until every buffered byte is
    // taken. A first request for 70000 bytes from a large file copies 65536, refills, then copies
    // 4464.
    if (begin_ == end_ && !fill()) break;
    std::size_t n = std::min(size - copied, end_ - begin_);
    std::memcpy(out + copied, buffer_.get() + begin_, n);
    begin_ += n;
    copied += n;
  }
  return copied;
}

bool FileReader::read_line(std::string& line) {
  bool got_any = false;
  while (begin_ < end_ || fill()) {
    got_any = true;
    const char* start = buffer_.get() + begin_;
    std::size_t available = end_ - begin_;
    const void* newline = std::memchr(start, '\n', available);
    std::size_t n = newline ? static_cast<std::size_t>(
                                  static_cast<const char*>(newline) - start) + 1
                            : available;
    // A line may span several fills, so each piece is appended. The caller's existing text stays
    // in front, and a last line without a line feed still returns true.
    line.append(start, n);
    begin_ += n;
    if (newline) break;
  }
  return got_any;
}

bool FileReader::fill() {
  for (;;) {
    ssize_t n = ::pread(fd_, buffer_.get(), kBufferSize, offset_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(read_error_message_);
    begin_ = 0;
    // At the end of the file this leaves an empty buffer, so a later call reads again at the same
    // offset.
    end_ = static_cast<std::size_t>(n);
    offset_ += n;
    return n > 0;
  }
}
