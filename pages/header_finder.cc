// Finding the header block of a page that arrives in pieces.
#include "pages/header_finder.h"

#include <optional>
#include <utility>

namespace {

// As many last bytes of a line as the end marker has.
constexpr std::size_t kKeptTail = kEndMarker.size();

}  // namespace

void HeaderFinder::KeptLine::append(std::string_view part) {
  if (head.size() < kLongestKeptLine) head.append(part.substr(0, kLongestKeptLine - head.size()));
  length += part.size();
  tail.append(part.substr(part.size() - std::min(part.size(), kKeptTail)));
  if (tail.size() > kKeptTail) tail.erase(0, tail.size() - kKeptTail);
}

void HeaderFinder::feed(std::string_view bytes) {
  if (!bytes.empty()) last_byte_ = bytes.back();
  if (header_.found) return;
  split_lines(bytes, [&](std::string_view part, bool line_ends) {
    lines_[2].append(part);
    if (line_ends) end_line();
    return !header_.found;
  });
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
  std::swap(lines_[0], lines_[1]);
  std::swap(lines_[1], lines_[2]);
  lines_[2] = KeptLine();
}

void HeaderFinder::check_block() {
  const KeptLine& rh = lines_[0];
  const KeptLine& bold = lines_[1];
  const KeptLine& end = lines_[2];
  if (!rh.whole() || !bold.whole()) return;
  // A last line too long to keep is read by its head and its end.
  if (!end.whole() && end.tail != kEndMarker) return;
  std::optional<PageHeader> header =
      match_header_block(rh.head, bold.head, end.head, end.whole() ? EndLine::kWhole : EndLine::kHead);
  if (header && (!accept_ || accept_(*header))) header_ = std::move(*header);
}
