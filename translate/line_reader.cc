// The streaming line reader.
#include "translate/line_reader.h"

#include <cstring>

#include "platform/file_io.h"

LineReader::LineReader(int fd, FileKind kind, std::size_t capacity)
    : fd_(fd),
      kind_(kind),
      capacity_(std::max(capacity, kSmallestCapacity)),
      buffer_(new char[capacity_ + kRoomBehind]) {}

// Bytes in memory need no larger buffer than themselves, so that
// translating many small recipes in memory does not take and give back a
// full buffer for each.
LineReader::LineReader(std::string_view bytes)
    : LineReader(bytes, std::clamp<std::size_t>(bytes.size() + 1, kSmallestCapacity,
                                                  kDefaultCapacity)) {}

LineReader::LineReader(std::string_view bytes, std::size_t capacity)
    : LineReader(-1, FileKind::kRegular, capacity) {
  memory_ = bytes;
  from_memory_ = true;
}

std::size_t LineReader::read_more(char* out, std::size_t size) {
  if (from_memory_) {
    const std::size_t n = std::min(size, memory_.size());
    if (n == 0) return 0;  // (an empty view's data may be null)
    std::memcpy(out, memory_.data(), n);
    memory_.remove_prefix(n);
    return n;
  }
  Result<std::size_t> n = read_some(fd_, out, size);
  if (n) return *n;
  read_failed_ = true;
  return 0;
}

void LineReader::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  read_on(capacity_);
}

void LineReader::read_on(std::size_t limit) {
  if (!end_of_file_ && end_ < limit) {
    const std::size_t asked = limit - end_;
    const std::size_t n = read_more(buffer_.get() + end_, asked);
    // A regular file yields fewer bytes than asked only at its end (or when
    // a signal interrupts the read, and no handler of ours returns), so a
    // small file is read whole by one read, without a second to see the
    // end.
    if (n == 0 || (n < asked && kind_ == FileKind::kRegular)) end_of_file_ = true;
    end_ += n;
  }
  if (in_line_) find_line_end();
}

void LineReader::find_line_end() {
  const void* found = std::memchr(buffer_.get() + begin_, '\n', end_ - begin_);
  newline_ =
      found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get()) : end_;
  line_ends_ = newline_ < end_ || end_of_file_;
  content_end_ = newline_;
  // A carriage return at the end of what is at hand may be the line's end:
  // it is held back until the byte after it is known.
  if (content_end_ > begin_ && buffer_[content_end_ - 1] == '\r') --content_end_;
}

std::string_view LineReader::piece_after_fill() {
  // Past the capacity, everything piece() showed is consumed: what is at
  // hand was shown by peeks alone, and may move to the front.
  if (begin_ >= capacity_) fill();
  while (content_end_ <= begin_ && !line_ends_) fill();
  return {buffer_.get() + begin_, std::min(content_end_, capacity_) - begin_};
}

std::string_view LineReader::peek_after_fill(std::size_t want) {
  // The bytes at hand may have been shown by piece(): more are read behind
  // them, into the room past the capacity if need be. Only a run of peeks
  // that has consumed its way past the capacity finds no room; then, as in
  // piece(), nothing piece() showed is left to move.
  // One byte more than wanted, for the byte after a carriage return that
  // is held back.
  if (begin_ + want + 1 > capacity_ + kRoomBehind) fill();
  const std::size_t limit = std::max(capacity_, begin_ + want + 1);
  while (content_end_ - begin_ < want && !line_ends_) read_on(limit);
  return {buffer_.get() + begin_, std::min(want, content_end_ - begin_)};
}

std::string LineReader::rest_of_line() {
  std::string text;
  for (std::string_view bytes = piece(); !bytes.empty(); bytes = piece()) {
    text.append(bytes);
    consume(bytes.size());
  }
  return text;
}

bool LineReader::next_line() {
  if (finished_) return false;
  if (in_line_) {
    // Pass over the rest of the line and its line feed.
    in_line_ = false;
    while (newline_ == end_ && !end_of_file_) {
      begin_ = end_;
      fill();
      const void* found = std::memchr(buffer_.get(), '\n', end_);
      newline_ = found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get())
                       : end_;
    }
    begin_ = newline_ < end_ ? newline_ + 1 : end_;
  }
  if (begin_ == end_) fill();
  if (begin_ == end_ || (end_mark_ && buffer_[begin_] == *end_mark_)) {
    finished_ = true;
    line_ends_ = true;
    content_end_ = begin_;
    return false;
  }
  in_line_ = true;
  find_line_end();
  ++line_number_;
  column_ = 1;
  return true;
}
