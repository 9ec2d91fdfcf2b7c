// Reading page text back (page_format.h): its lines, the overstrike of
// bold and underline, the ".RH" line and the header block. These are the
// one reader of each part, for everything that reads pages: the viewer's
// listing, its page and HTML views, its check, and the turning of a page
// back into a recipe source.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "translate/page_format.h"

// The one line splitter of page text, for a page that arrives in pieces:
// calls `take(bytes, line_ends)` with each run of a line's bytes within
// `piece` (without the line feed), and whether the line ends there. A line
// may come in several runs, over several pieces. Stops early when `take`
// returns false.
template <class Take>
void split_lines(std::string_view piece, Take&& take) {
  while (!piece.empty()) {
    const std::size_t end = piece.find('\n');
    if (!take(piece.substr(0, end), end != std::string_view::npos)) return;
    if (end == std::string_view::npos) return;
    piece.remove_prefix(end + 1);
  }
}

// Calls `visit` with each line of a whole page without its line feed. A
// last line without a line feed is a line too; an empty page has none.
template <class Visit>
void for_each_page_line(std::string_view page, Visit&& visit) {
  split_lines(page, [&](std::string_view line, bool) {
    visit(line);
    return true;
  });
}

enum class Style : unsigned char { kPlain, kBold, kUnderline };

struct StyledByte {
  char byte;
  Style style;
};

// Removes the overstrike from one line at a time: c, backspace, c is c in
// bold; underscore, backspace, c is c underlined. An underscore struck over
// itself reads either way: it is taken as underlined after an underlined
// byte, as bold otherwise (see is_struck for a reader that must accept
// both). A line may come in pieces; `emit` is called with each byte once
// its style is settled.
class OverstrikeDecoder {
 public:
  template <class Emit>
  void feed(std::string_view bytes, Emit&& emit) {
    for (char byte : bytes) {
      window_[held_++] = byte;
      if (held_ == 3) settle_first(emit);
    }
  }
  // Whether every byte held back (at most two) is below 0x80.
  bool holds_only_ascii() const {
    for (std::size_t i = 0; i < held_; ++i)
      if (static_cast<unsigned char>(window_[i]) >= 0x80) return false;
    return true;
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
    if (window_[1] == kBackspace) {
      const bool underline =
          first == kUnderscore && (struck != kUnderscore || last_ == Style::kUnderline);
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

// How many bytes at the start of a line the decoder reads as plain, found
// without decoding: every byte before the one right before the line's first
// backspace. A decoder that starts there (plain, as a line starts) reads
// the rest of the line as one that read the whole line would.
inline std::size_t plain_prefix_length(std::string_view line) {
  const std::size_t backspace = line.find(kBackspace);
  if (backspace == std::string_view::npos) return line.size();
  return backspace == 0 ? 0 : backspace - 1;
}

// Whether a decoded byte is struck in `style`. An underscore struck over
// itself is the same bytes in bold and in underline, so it is either.
inline bool is_struck(StyledByte byte, Style style) {
  return byte.style == style || (byte.byte == kUnderscore && byte.style != Style::kPlain);
}

// The characters of `line` if every one of them is struck in `style`
// (bold or underline), as the translator writes a heading or a tail.
std::optional<std::string> struck_text(std::string_view line, Style style);

// A ".RH userbook TITLE TYPE ..." line. `exact` if it is exactly as the
// translator writes it ('.RH userbook TITLE TYPE "date" 1993'); otherwise
// the date part may be missing, as a reader that only shows it allows.
struct RhLine {
  std::string title;
  std::string type_code;
  bool exact = false;
};
std::optional<RhLine> parse_rh_line(std::string_view line);

// What a page's header block says of it. A page without one is named by
// its first line.
struct PageHeader {
  bool found = false;
  std::string title;
  std::string type_code;
  std::string shortdesc;
};

// The header of three lines if they are a header block exactly as the
// translator writes it: the .RH line, the title in bold, then
// "TITLE - SHORTDESC{END}". The last line may be given whole, or by its
// head alone (its end known to be "{END}"), for a line too long to keep:
// the short description is then what the head holds of it.
enum class EndLine { kWhole, kHead };
std::optional<PageHeader> match_header_block(std::string_view rh, std::string_view bold,
                                             std::string_view end,
                                             EndLine given = EndLine::kWhole);
