// The streaming recipe line reader.
#include "translate/recipe_source.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/dos_text.h"
#include "platform/fatal.h"

RecipeSource::RecipeSource(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity), buffer_(new char[capacity]) {}

bool RecipeSource::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    if (newline_known_) newline_ -= begin_;
    begin_ = 0;
  }
  if (end_of_file_ || end_ == capacity_) return false;
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot read recipe file");
    if (n == 0) {
      end_of_file_ = true;
      return false;
    }
    // A line feed already found stays the first; one not found yet may be
    // among the new bytes.
    if (newline_known_ && newline_ == end_) newline_known_ = false;
    end_ += static_cast<std::size_t>(n);
    return true;
  }
}

std::size_t RecipeSource::content_end(bool& line_ends) {
  if (!newline_known_) {
    const void* found = std::memchr(buffer_.get() + begin_, '\n', end_ - begin_);
    newline_ = found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get())
                     : end_;
    newline_known_ = true;
  }
  line_ends = newline_ < end_ || end_of_file_;
  std::size_t end = newline_;
  // A carriage return at the end of what is at hand may be the line's end:
  // it is held back until the byte after it is known.
  if (end > begin_ && buffer_[end - 1] == '\r') --end;
  return end;
}

std::string_view RecipeSource::piece() {
  for (;;) {
    bool line_ends;
    std::size_t end = content_end(line_ends);
    if (end > begin_) return {buffer_.get() + begin_, end - begin_};
    if (line_ends) return {};
    fill();
  }
}

std::string_view RecipeSource::peek(std::size_t want) {
  for (;;) {
    bool line_ends;
    std::size_t end = content_end(line_ends);
    if (end - begin_ >= want || line_ends)
      return {buffer_.get() + begin_, std::min(want, end - begin_)};
    fill();
  }
}

void RecipeSource::consume(std::size_t count) {
  begin_ += count;
  column_ += count;
}

std::string RecipeSource::rest_of_line() {
  std::string text;
  for (std::string_view bytes = piece(); !bytes.empty(); bytes = piece()) {
    text.append(bytes);
    consume(bytes.size());
  }
  return text;
}

bool RecipeSource::next_line() {
  if (finished_) return false;
  if (in_line_) {
    // Pass over the rest of the line and its line feed.
    for (;;) {
      bool line_ends;
      content_end(line_ends);
      if (newline_ < end_) {
        begin_ = newline_ + 1;
        newline_known_ = false;
        break;
      }
      begin_ = end_;
      newline_known_ = false;
      if (!fill() && end_ == 0) break;
    }
  }
  if (begin_ == end_) fill();
  if (begin_ == end_ || buffer_[begin_] == kDosEndOfFile) {
    finished_ = true;
    in_line_ = false;
    return false;
  }
  in_line_ = true;
  ++line_number_;
  column_ = 1;
  return true;
}
