// Reading the records of a data file back: the reverse of the record
// writer, for tools that look at a built book. The layout is in
// data_format.h. A damaged or hostile file is never trusted: every length
// is checked against what the file holds before it is used, and a read
// that fails (a failing disk, or a file cut short while it is read) is a
// fault like any other, never an end of the program.
//
// Records are walked one at a time through a small buffer, so memory does
// not grow with the number of records or with their size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

// Where one page lies in the data file.
struct RecordSpan {
  std::uint64_t offset;  // of its length prefix
  std::uint32_t length;  // of its page text, which follows the prefix
};

// The first thing wrong in a data file.
struct RecordFault {
  std::size_t record;    // 1 for the first record
  std::uint64_t offset;  // of the byte where the record goes wrong
  std::string what;
};

// "record N at byte OFFSET: what".
std::string describe(const RecordFault& fault);

// The records of the open data file `fd`, `size` bytes long, in order.
class RecordWalker {
 public:
  RecordWalker(int fd, std::uint64_t size);

  // The next sound record; nothing at the end of the file or at the first
  // fault, which fault() then holds.
  std::optional<RecordSpan> next();
  const std::optional<RecordFault>& fault() const { return fault_; }
  // How many records next() has given.
  std::size_t count() const { return count_; }

 private:
  int fd_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
  std::size_t count_ = 0;
  std::optional<RecordFault> fault_;
  // Length prefixes read ahead, so that a book of many small records does
  // not cost a read for each.
  std::unique_ptr<char[]> buffer_;
  std::uint64_t buffer_offset_ = 0;
  std::size_t buffered_ = 0;
};

// The page of one record, in pieces of at most 64 KiB.
class PageReader {
 public:
  PageReader(int fd, const RecordSpan& record);

  // The next piece of the page; empty at its end, or at a read fault,
  // which fault() then holds.
  std::string_view next();
  const std::optional<RecordFault>& fault() const { return fault_; }

 private:
  int fd_;
  RecordSpan record_;
  std::uint64_t done_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::optional<RecordFault> fault_;
};

// Reads `size` bytes at `offset` into `out`, or says why it cannot.
Result<Done> read_exactly(int fd, char* out, std::size_t size, std::uint64_t offset);
