// Header block parsing.
#include "view/page_text.h"

#include <optional>
#include <utility>

#include "translate/page_format.h"

namespace {

bool is_bold_of(std::string_view line, std::string_view text) {
  if (line.size() != 3 * text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (line[3 * i] != text[i] || line[3 * i + 1] != kBackspace || line[3 * i + 2] != text[i])
      return false;
  return true;
}

// The title and type code of a header line exactly as the translator
// writes it: ".RH userbook TITLE TYPE "date" 1993", the title without a
// blank, the type code after the first blank.
bool parse_exact_rh_line(std::string_view line, std::string& title, std::string& type_code) {
  if (!line.starts_with(kRhPrefix) || !line.ends_with(kRhSuffix)) return false;
  if (line.size() < kRhPrefix.size() + kRhSuffix.size()) return false;
  line = line.substr(kRhPrefix.size(), line.size() - kRhPrefix.size() - kRhSuffix.size());
  std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  title = line.substr(0, blank);
  type_code = line.substr(blank + 1);
  return true;
}

}  // namespace

void HeaderFinder::feed(std::string_view bytes) {
  while (!bytes.empty() && !header_.found) {
    std::size_t end = bytes.find('\n');
    std::string_view part = bytes.substr(0, end);
    KeptLine& line = lines_[2];
    if (line.head.size() < kLongestKeptLine)
      line.head.append(part.substr(0, kLongestKeptLine - line.head.size()));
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

std::optional<PageHeader> match_header_block(std::string_view rh, std::string_view bold,
                                             std::string_view end) {
  PageHeader header;
  if (!parse_exact_rh_line(rh, header.title, header.type_code)) return std::nullopt;
  if (!is_bold_of(bold, header.title)) return std::nullopt;
  const std::string lead = header.title + std::string(kTitleSeparator);
  if (end.size() < lead.size() + kEndMarker.size() || !end.starts_with(lead) ||
      !end.ends_with(kEndMarker))
    return std::nullopt;
  header.shortdesc = end.substr(lead.size(), end.size() - lead.size() - kEndMarker.size());
  header.found = true;
  return header;
}

bool has_header_block(std::string_view page) { return read_header(page).found; }

PageHeader read_header(std::string_view page) {
  HeaderFinder finder;
  finder.feed(page);
  return finder.finish();
}

bool parse_rh_line(std::string_view line, std::string& title, std::string& type_code) {
  if (!line.starts_with(kRhPrefix)) return false;
  line.remove_prefix(kRhPrefix.size());
  if (line.ends_with(kRhSuffix)) line.remove_suffix(kRhSuffix.size());
  // A title holds no blank, so the first one ends it; a type code may hold
  // blanks of its own.
  std::size_t blank = line.find(' ');
  title = line.substr(0, blank);
  type_code = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  return true;
}
