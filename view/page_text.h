// Finding the header block that names a page, in a page that arrives in
// pieces as it is read, keeping no more than a few lines' worth of it
// whatever the page holds: a page may be damaged or hostile, and is never
// trusted. The parts of a page are read as translate/page_parts.h reads
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "translate/page_parts.h"

// Finds the first header block of a page: the three lines the translator
// writes, exactly, where they stand (a ".RH userbook TITLE TYPE" line, the
// title in bold, then "TITLE - SHORTDESC{END}"). Each line is looked at
// once, with the two before it, so the search is linear in the page. Of a
// line no more than kLongestKeptLine bytes are kept; a header line longer
// than that is not read as one, and a long first line is shortened.
class HeaderFinder {
 public:
  static constexpr std::size_t kLongestKeptLine = 256 * 1024;

  void feed(std::string_view bytes);
  // The header, once the page has been fed whole (or once found() is true).
  PageHeader finish();
  bool found() const { return header_.found; }

 private:
  struct KeptLine {
    std::string head;  // the first kLongestKeptLine bytes
    std::uint64_t length = 0;
    bool whole() const { return length == head.size(); }
  };
  void end_line();
  void check_block();

  KeptLine lines_[3];  // the line being read, and the two before it
  std::size_t lines_seen_ = 0;
  bool first_line_kept_ = false;
  PageHeader header_;
};
