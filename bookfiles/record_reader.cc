// The data file's record reader.
#include "bookfiles/record_reader.h"

#include <algorithm>

#include "bookfiles/data_format.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// Reads up to `size` bytes at `offset`, and at least `least`; gives how
// many.
Result<std::size_t> read_at_least(int fd, char* out, std::size_t size, std::size_t least,
                                  std::uint64_t offset) {
  // A read may give fewer bytes than asked for, so each round goes on behind what is already
  // there; a read of 0 bytes is the end of the file.
  std::size_t got = 0;
  while (got < size) {
    Result<std::size_t> n = read_at(fd, out + got, size - got, offset + got);
    if (!n) return Result<std::size_t>::failure("cannot read: " + n.reason());
    if (*n == 0) break;
    got += *n;
  }
  // Reaching the end is a fault only below `least`: the walker asks for up to 64 KiB but can work
  // with the 4 bytes of a prefix.
  if (got < least)
    return Result<std::size_t>::failure("the file ended early: it was changed while it was read");
  return got;
}

}  // namespace

Result<Done> read_exactly(int fd, char* out, std::size_t size, std::uint64_t offset) {
  Result<std::size_t> got = read_at_least(fd, out, size, size, offset);
  if (!got) return Result<Done>::failure(got.reason());
  return Done{};
}

std::string describe(const RecordFault& fault) {
  return "record " + std::to_string(fault.record) + " at byte " + std::to_string(fault.offset) +
         ": " + fault.what;
}

RecordWalker::RecordWalker(int fd, std::uint64_t size)
    : fd_(fd), size_(size), buffer_(new char[kBufferSize]) {}

std::optional<RecordSpan> RecordWalker::next() {
  // A fault is final: offset_ and count_ stay as they were, and later calls give nothing again.
  if (fault_ || offset_ >= size_) return std::nullopt;
  const std::size_t number = count_ + 1;
  const std::uint64_t left = size_ - offset_;
  if (left < kLengthPrefixSize) {
    fault_ = RecordFault{number, offset_,
                         "length prefix cut short: " + std::to_string(left) +
                             " of its 4 bytes at the end of the file"};
    return std::nullopt;
  }
  // The prefix, from the read-ahead buffer (refilled from here if needed).
  if (offset_ < buffer_offset_ || offset_ + kLengthPrefixSize > buffer_offset_ + buffered_) {
    buffer_offset_ = offset_;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, left));
    Result<std::size_t> got = read_at_least(fd_, buffer_.get(), wanted, kLengthPrefixSize, offset_);
    if (!got) {
      // The failed read may have overwritten part of the buffer, so none of it may count as read
      // ahead.
      buffered_ = 0;
      fault_ = RecordFault{number, offset_, got.reason()};
      return std::nullopt;
    }
    buffered_ = *got;
  }
  const std::uint32_t length = decode_le32(buffer_.get() + (offset_ - buffer_offset_));
  // Tested before the file's size, so that ff ff ff ff is reported as a negative length and not as
  // a page past the end.
  if (length > kLongestPage) {
    fault_ = RecordFault{number, offset_, "negative page length"};
    return std::nullopt;
  }
  // `left` is at least 4 here, so the subtraction cannot wrap. With 7 bytes left and a length of
  // 6, 6 > 3 is a fault.
  if (length > left - kLengthPrefixSize) {
    fault_ = RecordFault{number, offset_,
                         "page of " + std::to_string(length) +
                             " bytes runs past the end of the file, which holds " +
                             std::to_string(left - kLengthPrefixSize) + " more"};
    return std::nullopt;
  }
  RecordSpan span{offset_, length};
  // Steps over the page without looking at its bytes: a 5-byte page at offset 0 puts the next
  // prefix at 9, often still inside the buffer.
  offset_ += kLengthPrefixSize + length;
  ++count_;
  return span;
}

PageReader::PageReader(int fd, const RecordSpan& record)
    : fd_(fd), record_(record), buffer_(new char[kBufferSize]) {}

std::string_view PageReader::next() {
  // Empty means either the end of the page or a fault, so a caller has to look at fault() after
  // its loop.
  if (fault_ || done_ == record_.length) return {};
  // The last piece is what remains: a page of 200000 bytes comes as three pieces of 65536 and one
  // of 3392.
  const std::size_t size =
      static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, record_.length - done_));
  const std::uint64_t at = record_.offset + kLengthPrefixSize + done_;
  if (Result<Done> read = read_exactly(fd_, buffer_.get(), size, at); !read) {
    // The record's number is not known here; the caller names it.
    fault_ = RecordFault{0, at, read.reason()};
    return {};
  }
  done_ += size;
  // The view points into buffer_, which the next call overwrites; a caller that needs the piece
  // longer must copy it.
  return {buffer_.get(), size};
}
