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

// The one line splitter of page text: its lines taken one at a time from
// the front, each without its line feed. A last line without one is a line
// too, an empty text has none. A copy goes on from where it was made, so
// that a reader can look ahead.
class PageLines {
 public:
  struct Line {
    std::string_view bytes;
    bool ends;  // in a line feed; false only for the last bytes
  };

  explicit PageLines(std::string_view text) : rest_(text) {}
  bool empty() const { return rest_.empty(); }
  Line take() {
    const std::size_t end = rest_.find('\n');
    const Line line{rest_.substr(0, end), end != std::string_view::npos};
    rest_.remove_prefix(line.ends ? end + 1 : rest_.size());
    return line;
  }

 private:
  std::string_view rest_;
};

// For a page that arrives in pieces: calls `take(bytes, line_ends)` with
// each run of a line's bytes within `piece` (without the line feed), and
// whether the line ends there. A line may come in several runs, over
// several pieces. Stops early when `take` returns false.
template <class Take>
void split_lines(std::string_view piece, Take&& take) {
  for (PageLines lines(piece); !lines.empty();) {
    const PageLines::Line line = lines.take();
    if (!take(line.bytes, line.ends)) return;
  }
}

// Calls `visit` with each line of a whole page without its line feed.
template <class Visit>
void for_each_page_line(std::string_view page, Visit&& visit) {
  for (PageLines lines(page); !lines.empty();) visit(lines.take().bytes);
}

// A ".RH userbook TITLE TYPE ..." line. `exact` if it is exactly as the
// translator writes it ('.RH userbook TITLE TYPE "date" 1993'); otherwise
// the date part may be missing, as a reader that only shows it allows. Its
// parts are where the line holds them.
struct RhLine {
  std::string_view title;
  std::string_view type_code;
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
