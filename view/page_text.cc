// Header block parsing.
#include "view/page_text.h"

#include <optional>
#include <utility>

// A line may be split over several calls: its unfinished part waits in lines_[2] until a line feed
// comes.
void HeaderFinder::feed(std::string_view bytes) {
  while (!bytes.empty() && !header_.found) {
    std::size_t end = bytes.find('\n');
    std::string_view part = bytes.substr(0, end);
    KeptLine& line = lines_[2];
    if (line.head.size() < kLongestKeptLine)
      line.head.append(part.substr(0, kLongestKeptLine - line.head.size()));
    // Counts the bytes not kept too, so whole() can tell that a line was cut.
    line.length += part.size();
    if (end == std::string_view::npos) return;
    end_line();
    bytes.remove_prefix(end + 1);
  }
}

PageHeader HeaderFinder::finish() {
  if (!header_.found && lines_[2].length > 0) end_line();
  return std::move(header_);
}

void HeaderFinder::end_line() {
  ++lines_seen_;
  if (!first_line_kept_) {
    header_.title = lines_[2].head;
    first_line_kept_ = true;
  }
  if (lines_seen_ >= 3) check_block();
  if (header_.found) return;
  // Moves the lines up one place; the oldest lands in lines_[2] and is cleared for the next line.
  std::swap(lines_[0], lines_[1]);
  std::swap(lines_[1], lines_[2]);
  lines_[2] = KeptLine();
}

void HeaderFinder::check_block() {
  if (!lines_[0].whole() || !lines_[1].whole() || !lines_[2].whole()) return;
  if (std::optional<PageHeader> header =
          match_header_block(lines_[0].head, lines_[1].head, lines_[2].head))
    header_ = std::move(*header);
}
