// The checked, buffered writer of the book's files.
#include "bookfiles/book_file_writer.h"

#include <cstring>

#include "platform/byte_order.h"
#include "platform/fatal.h"
#include "platform/file_io.h"

namespace {
constexpr const char* kWriteFailed = "file write failed";
}

BookFileWriter::BookFileWriter(UniqueFd fd) : fd_(fd.release()) {}

BookFileWriter::~BookFileWriter() {
  if (fd_ >= 0) (void)close_file(fd_);
}

void BookFileWriter::write_le32(std::uint32_t value) {
  std::array<char, 4> bytes = encode_le32(value);
  write({bytes.data(), bytes.size()});
}

void BookFileWriter::write_le32_at(std::uint64_t offset, std::uint32_t value) {
  std::array<char, 4> bytes = encode_le32(value);
  if (offset >= position_ && offset + bytes.size() <= written()) {
    std::memcpy(buffered_bytes() + (offset - position_), bytes.data(), bytes.size());
    return;
  }
  if (!write_all_at(fd_, bytes.data(), bytes.size(), offset)) fail(kWriteFailed);
}

void BookFileWriter::close() {
  flush();
  const Result<Done> closed = close_file(fd_);
  fd_ = -1;
  if (!closed) fail(kWriteFailed);
}

void BookFileWriter::rewind() {
  flush();
  position_ = 0;
}

// Only a file longer than what was written since the rewind needs cutting;
// sparing the call when it is not matters when a file is started over often.
void BookFileWriter::truncate_here() {
  flush();
  if (position_ == file_size_) return;
  if (!resize_file(fd_, position_)) fail(kWriteFailed);
  file_size_ = position_;
}

void BookFileWriter::drain(const char* data, std::size_t size) {
  if (!write_all_at(fd_, data, size, position_)) fail(kWriteFailed);
  position_ += size;
  if (position_ > file_size_) file_size_ = position_;
}
