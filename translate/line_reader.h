// A file as a stream of lines, read in pieces through one bounded buffer: a
// line of any length is handled as it arrives and is never held whole, so
// memory does not grow with a line's length.
//
// A line ends at its line feed; the line feed and one carriage return right
// before it are not part of it. A last line without a line feed ends at the
// end of the file, less one final carriage return. Every other byte, NUL
// included, is part of its line. A reader may be told of a byte that, at
// the start of a line, ends the input there and then (recipe_source.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LineReader {
 public:
  static constexpr std::size_t kDefaultCapacity = 64 * 1024;
  // The longest look ahead a reader of lines asks for: the buffer has this
  // much room behind its capacity, for a peek to read into.
  static constexpr std::size_t kLongestPeek = 64;
  // Room for a carriage return and the byte that tells whether it ends the
  // line: a smaller capacity is taken as this.
  static constexpr std::size_t kSmallestCapacity = 2;

  // What the file is known to be: a regular file ends at the first read
  // that gives fewer bytes than asked; anything else at a read that gives
  // none.
  enum class FileKind { kRegular, kAny };

  // Reads the open file `fd` from its current offset; does not own it. A
  // read error ends the input there, as its end would, and is told by
  // read_failed().
  explicit LineReader(int fd, FileKind kind = FileKind::kAny,
                      std::size_t capacity = kDefaultCapacity);
  // Reads bytes held in memory, as if they were a regular file of those
  // bytes: through a buffer of `capacity` bytes, or one that holds it whole
  // (up to the default).
  explicit LineReader(std::string_view bytes);
  LineReader(std::string_view bytes, std::size_t capacity);

  // Moves to the start of the next line, passing over whatever is left of
  // the current one. Returns false at the end of the input.
  bool next_line();

  // Of the current line: its number, 1 for the first; and the column of its
  // next byte, 1 for the first byte of the line. Before the first line and
  // at the end, the number of lines read so far.
  std::size_t line_number() const { return line_number_; }
  std::size_t column() const { return column_; }

  // A byte that piece() has shown stays where it is until it is consumed
  // or the next line is begun: a peek reads on behind the bytes at hand,
  // into room kept behind the buffer's capacity, and never moves them. So a
  // piece may be looked past and then written. (piece() itself shows no
  // byte of that room; it moves what is at hand to the front once all it
  // showed is consumed.)
  //
  // The next bytes of the line that are at hand: at least one, unless the
  // line has no byte left. Not consumed.
  std::string_view piece() {
    if (content_end_ > begin_ && begin_ < capacity_)
      return {buffer_.get() + begin_, std::min(content_end_, capacity_) - begin_};
    return piece_after_fill();
  }
  // The next `want` bytes of the line (a token's length, at most
  // kLongestPeek), or all that is left of it if fewer. Not consumed.
  std::string_view peek(std::size_t want) {
    if (content_end_ - begin_ >= want || line_ends_)
      return {buffer_.get() + begin_, std::min(want, content_end_ - begin_)};
    return peek_after_fill(want);
  }
  // Moves past `count` bytes of the line, which a piece or peek has shown.
  void consume(std::size_t count) {
    begin_ += count;
    column_ += count;
  }

  // The rest of the line, whole; for the few lines that are kept.
  std::string rest_of_line();

  // Whether reading the file failed: the lines before the failure were
  // read, and the input is not whole.
  bool read_failed() const { return read_failed_; }

 protected:
  // From now on, a line that begins with `mark` ends the input.
  void end_at_line_beginning_with(char mark) { end_mark_ = mark; }

 private:
  // Reads up to `size` bytes from the file or memory; 0 at the end.
  std::size_t read_more(char* out, std::size_t size);
  std::string_view piece_after_fill();
  std::string_view peek_after_fill(std::size_t want);
  // Finds where the current line's bytes end within the buffer, and
  // whether that is the end of the line (otherwise more bytes may follow
  // after a fill).
  void find_line_end();
  // Moves the unread bytes to the front and reads more after them, or
  // finds that the file has no more. Only when no unconsumed byte of the
  // line has been shown.
  void fill();
  // Reads more behind the bytes at hand, up to `limit`, moving none.
  void read_on(std::size_t limit);

  // The room behind the capacity: a peek and the byte after it.
  static constexpr std::size_t kRoomBehind = kLongestPeek + 1;

  int fd_;
  FileKind kind_;
  std::string_view memory_;  // the bytes not yet read, when reading memory
  bool from_memory_ = false;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;  // the next unread byte
  std::size_t end_ = 0;    // after the last byte read into the buffer
  // The first line feed at or after begin_, or end_ if the buffer holds none.
  std::size_t newline_ = 0;
  // After the last byte of the line at hand (a final carriage return is held
  // back until the byte after it is known), and whether the line ends there.
  std::size_t content_end_ = 0;
  bool line_ends_ = true;
  bool end_of_file_ = false;
  bool in_line_ = false;
  bool finished_ = false;
  bool read_failed_ = false;
  std::optional<char> end_mark_;
  std::size_t line_number_ = 0;
  std::size_t column_ = 1;
};
