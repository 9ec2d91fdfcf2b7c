// Reading page text back: the overstrike of bold and underline, and the
// header block that names a page. Both take a page in pieces, as it is
// read, and keep no more than a few lines' worth of it whatever the page
// holds: a page may be damaged or hostile, and is never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Style : unsigned char { kPlain, kBold, kUnderline };

struct StyledByte {
  char byte;
  Style style;
};

// Removes the overstrike from one line at a time: c, backspace, c is c in
// bold; underscore, backspace, c is c underlined. An underscore struck over
// itself reads either way: it is taken as underlined after an underlined
// byte, as bold otherwise. A line may come in pieces; `emit` is called with
// each byte once its style is settled.
class OverstrikeDecoder {
 public:
  template <class Emit>
  void feed(std::string_view bytes, Emit&& emit) {
    for (char byte : bytes) {
      window_[held_++] = byte;
      if (held_ == 3) settle_first(emit);
    }
  }
  // The line has ended: what is held back is plain.
  template <class Emit>
  void end_line(Emit&& emit) {
    for (std::size_t i = 0; i < held_; ++i) emit(StyledByte{window_[i], Style::kPlain});
    held_ = 0;
    last_ = Style::kPlain;
  }

 private:
  // With three bytes at hand, settles the first (or the struck triple).
  template <class Emit>
  void settle_first(Emit& emit) {
    const char first = window_[0], struck = window_[2];
    if (window_[1] == '\b') {
      const bool underline =
          first == '_' && (struck != '_' || last_ == Style::kUnderline);
      if (underline || first == struck) {
        last_ = underline ? Style::kUnderline : Style::kBold;
        emit(StyledByte{struck, last_});
        held_ = 0;
        return;
      }
    }
    last_ = Style::kPlain;
    emit(StyledByte{first, Style::kPlain});
    window_[0] = window_[1];
    window_[1] = window_[2];
    held_ = 2;
  }

  char window_[3] = {};
  std::size_t held_ = 0;
  Style last_ = Style::kPlain;
};

// What a page's first header block says of it. A page without one is named
// by its first line.
struct PageHeader {
  bool found = false;
  std::string title;
  std::string type_code;
  std::string shortdesc;
};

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

// The header of three whole lines if they are a header block.
std::optional<PageHeader> match_header_block(std::string_view rh, std::string_view bold,
                                             std::string_view end);

// Whether the page holds a header block.
bool has_header_block(std::string_view page);
PageHeader read_header(std::string_view page);

// The title and type code of a ".RH userbook" line, or false if the line is
// not one. Lenient, for showing a page: the date part may be missing.
bool parse_rh_line(std::string_view line, std::string& title, std::string& type_code);
