// The writer of the book's files as the builder makes them: the data file,
// the definition file and the staging file. It is buffered, and every
// write, cut, flush and close is checked: a failure ends the run with "file
// write failed" (`fail`, fatal.h), so that no caller can forget to check
// one and a short or damaged book can never pass for a complete one.
//
// The writer keeps its own position and writes by it (file_io.h's
// write_all_at), so starting the file over needs no seek of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"
#include "platform/output_buffer.h"

class BookFileWriter : public OutputBuffer<BookFileWriter> {
 public:
  // Takes an empty file (just created or truncated).
  explicit BookFileWriter(UniqueFd fd);
  // Closes without flushing: a writer still open here is on the failure
  // path, where the file is about to be removed.
  ~BookFileWriter();
  BookFileWriter(const BookFileWriter&) = delete;
  BookFileWriter& operator=(const BookFileWriter&) = delete;

  // The one place a multi-byte integer is written, in the byte order of
  // byte_order.h.
  void write_le32(std::uint32_t value);
  // Puts `value` at `offset`, a place already written (in the buffer or in
  // the file), in the byte order of byte_order.h.
  void write_le32_at(std::uint64_t offset, std::uint32_t value);

  // Flushes and closes; both are checked.
  void close();

  // Flushes, then starts writing at the beginning of the file again.
  void rewind();
  // Flushes, then cuts the file to the bytes written since the last rewind.
  void truncate_here();

  // Bytes written since the last rewind (or since the start), buffered or
  // not; the offset of the next byte.
  std::uint64_t written() const { return position_ + buffered(); }

 private:
  friend class OutputBuffer<BookFileWriter>;
  // Writes a run of bytes at the writer's position, all of it.
  void drain(const char* data, std::size_t size);

  int fd_;
  std::uint64_t position_ = 0;  // offset of the first buffered byte
  // The file's length: it is empty when the writer gets it, and only this
  // writer writes it.
  std::uint64_t file_size_ = 0;
};
