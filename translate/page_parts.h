// Reading page text back (page_format.h): its lines, the ".RH" line and the
// header block, with the overstrike read by overstrike.h. These are the one
// reader of each part, for everything that reads pages: the viewer's
// listing, its page and HTML views, its check, the turning of a page back
// into a recipe source, the importer's check of what it wrote and the
// preview server.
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
