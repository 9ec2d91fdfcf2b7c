// Writing the cookbook data file, BOOK.DAT, one record per recipe; its
// layout is in data_format.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bookfiles/data_format.h"
#include "platform/files.h"

class BookFileWriter;

// Creates (or truncates) the data file.
UniqueFd create_data_file(const std::string& book_name);

// The record of the page being staged. Its bytes go into the data file as
// the staging file takes them, behind a length prefix that append_page
// fills in once the page is complete; a page is never read back.
class PageRecord {
 public:
  explicit PageRecord(BookFileWriter& data) : data_(data) {}

  // The next bytes of the page, in order.
  void add(std::string_view bytes);
  std::uint64_t size() const { return size_; }

 private:
  friend void append_page(PageRecord& record);
  BookFileWriter& data_;
  std::optional<std::uint64_t> prefix_at_;  // where the length prefix stands
  std::uint64_t size_ = 0;
};

// Completes the record once its page is: fills in the length prefix. The
// page is one the translator took, so its length is at most kLongestPage
// and fits the prefix.
void append_page(PageRecord& record);
