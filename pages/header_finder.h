// Finding the header block that names a page, in a page that arrives in
// pieces as it is read, keeping no more than a few lines' worth of it
// whatever the page holds: a page may be damaged or hostile, and is never
// trusted. The parts of a page are read as translate/page_parts.h reads
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "translate/page_parts.h"

// Finds the first header block of a page (the first that `accept` takes,
// if given): the three lines the translator writes, exactly, where they
// stand (a ".RH userbook TITLE TYPE" line, the title in bold, then
// "TITLE - SHORTDESC{END}"). Each line is looked at once, with the two
// before it, so the search is linear in the page.
//
// Of a line no more than kLongestKeptLine bytes are kept, and its last
// bytes. The .RH line and the bold title must be whole to be read; the
// last line of a block may be longer, and its short description is then
// kept cut to what fits. A long first line, which names a page without a
// block, is cut too.
class HeaderFinder {
 public:
  static constexpr std::size_t kLongestKeptLine = 256 * 1024;

  explicit HeaderFinder(std::function<bool(const PageHeader&)> accept = {})
      : accept_(std::move(accept)) {}

  void feed(std::string_view bytes);
  // The header, once the page has been fed whole (or once found() is true).
  PageHeader finish();
  bool found() const { return header_.found; }
  // Whether the last byte fed was a line feed.
  bool ended_in_line_feed() const { return last_byte_ == '\n'; }

 private:
  struct KeptLine {
    std::string head;  // the first kLongestKeptLine bytes
    std::string tail;  // the last few bytes
    std::uint64_t length = 0;
    bool whole() const { return length == head.size(); }
    void append(std::string_view part);
  };
  void end_line();
  void check_block();

  std::function<bool(const PageHeader&)> accept_;
  KeptLine lines_[3];  // the line being read, and the two before it
  std::size_t lines_seen_ = 0;
  bool first_line_kept_ = false;
  char last_byte_ = 0;
  PageHeader header_;
};
