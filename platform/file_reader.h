// A buffered reader over a file descriptor it does not own, reading the file
// from its first byte whatever the descriptor's offset (positioned reads
// spare a seek per file). A read error ends the run with the message given
// by the caller, so that input is never silently cut short.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <sys/types.h>

class FileReader {
 public:
  FileReader(int fd, const char* read_error_message);

  // Reads `size` bytes into `out`; returns fewer only at the end of the file.
  std::size_t read_exact(char* out, std::size_t size);

  // Appends the bytes up to and including the next line feed (or up to the
  // end of the file) to `line`. Returns false if the file had no byte left.
  bool read_line(std::string& line);

 private:
  // Refills the buffer; returns false at the end of the file.
  bool fill();

  static constexpr std::size_t kBufferSize = 64 * 1024;
  int fd_;
  const char* read_error_message_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  off_t offset_ = 0;  // of the byte after the buffered ones
};
