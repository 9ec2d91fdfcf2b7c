// A built book opened for reading: the data file's records and the
// definition file's name. Nothing here ever writes to either file, and
// nothing keeps more of the book than one page, or one read ahead of a
// reader of every page, at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bookfiles/definition_file.h"
#include "bookfiles/record_reader.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "pages/charset.h"
#include "pages/header_finder.h"

// A fault that ends trevano-view with status 1; the message names the file.
class ViewError : public FatalError {
 public:
  using FatalError::FatalError;
};

// What the list of pages needs of a page: its header and its character set.
struct PageSummary {
  PageHeader header;
  Charset charset;
};

// The bytes of a data file read last, from `start` on: room kept from page
// to page by a reader of many.
struct ReadAhead {
  std::uint64_t start = 0;
  std::string bytes;
};

class Book {
 public:
  // Opens BOOK.DAT; fails if it cannot be opened or is not a regular file.
  explicit Book(const std::string& book_name);

  const std::string& data_name() const { return data_name_; }

  // A walk through the records from the first.
  RecordWalker records() const { return RecordWalker(data_.get(), size_); }
  // Fails, naming the data file, with the fault of a walk if it met one.
  void require_sound(const RecordWalker& walk) const;
  // Fails with "BOOK.DAT changed while it was read": for a reader that
  // reads the book more than once and finds it changed.
  [[noreturn]] void fail_changed() const;
  // Walks every record; fails at the first fault. Returns the page count.
  std::size_t count_sound_records() const;

  // The text of page `number`, counted from 1, read whole.
  std::string page(std::size_t number) const;
  // The text of the `number`th record, read whole.
  std::string page(std::size_t number, const RecordSpan& record) const;
  // The same, through `ahead`: a reader that goes through the pages in
  // order reads many small ones at a time. The text lasts until the next
  // read through `ahead`.
  std::string_view page(std::size_t number, const RecordSpan& record, ReadAhead& ahead) const;
  // The header and character set of a record's page, read a piece at a
  // time; the character set is `asked` if given.
  PageSummary summary(std::size_t number, const RecordSpan& record,
                      std::optional<Charset> asked) const;

  // Hands the page of a record to `take` a piece at a time, until the page
  // ends or `take` returns false.
  void read_pieces(std::size_t number, const RecordSpan& record,
                   const std::function<bool(std::string_view)>& take) const;

  // The cookbook name as BOOK.DEF holds it; fails unless BOOK.DEF is sound.
  std::string cookbook_name() const;
  // The same, decoded as UTF-8 for showing.
  std::string display_name() const;

 private:
  [[noreturn]] void fail_at(std::size_t number, const RecordFault& fault) const;
  // Reads `size` bytes from `start` into `ahead`, for the page of `record`.
  Result<Done> read_into(std::size_t number, const RecordSpan& record, std::uint64_t start,
                         std::size_t size, ReadAhead& ahead) const;
 public:
  // Fails naming the data file, with the fault `what` of page `number`.
  [[noreturn]] void fail_page(std::size_t number, const RecordSpan& record,
                              const std::string& what) const {
    fail_at(number, {number, record.offset, what});
  }

 private:
  // BOOK.DEF as read back; fails if it cannot be read.
  DefinitionContents definition() const;

  std::string book_name_;
  std::string data_name_;
  UniqueFd data_;
  std::uint64_t size_ = 0;
};
