// Reading the records of a data file back: the reverse of append_page, for
// tools that look at a built book. The layout is described beside the
// writer, in data_format.h. A damaged or hostile file is never trusted: every
// length is checked against what the file holds before it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

struct RecordIndex {
  std::vector<RecordSpan> records;   // the sound records, in order
  std::optional<RecordFault> fault;  // set if the file does not end cleanly
};

// Walks the length prefixes of the open data file `fd`, `size` bytes long.
// Fails (with "cannot read data file") only if the file cannot be read.
RecordIndex index_records(int fd, std::uint64_t size);

// The page text of one record.
std::string read_page(int fd, const RecordSpan& record);
