// Reading the parts of a page.
#include "translate/page_parts.h"

#include "translate/overstrike.h"

std::optional<RhLine> parse_rh_line(std::string_view line) {
  // An empty optional means some other line; a line with the prefix but no exact ending still
  // gives its parts, with `exact` left false.
  if (!line.starts_with(kRhPrefix)) return std::nullopt;
  RhLine rh;
  line.remove_prefix(kRhPrefix.size());
  const bool has_suffix = line.ends_with(kRhSuffix);
  // The suffix holds blanks itself, so it goes before the search. What is left of the exact line
  // for PIE is "PIE DS", giving title PIE and type code DS.
  if (has_suffix) line.remove_suffix(kRhSuffix.size());
  // A title holds no blank, so the first one ends it; a type code may hold
  // blanks of its own.
  const std::size_t blank = line.find(' ');
  rh.title = line.substr(0, blank);
  if (blank != std::string_view::npos) rh.type_code = line.substr(blank + 1);
  rh.exact = has_suffix && blank != std::string_view::npos;
  return rh;
}

std::optional<PageHeader> match_header_block(std::string_view rh_line, std::string_view bold,
                                             std::string_view end, EndLine given) {
  std::optional<RhLine> rh = parse_rh_line(rh_line);
  if (!rh || !rh->exact) return std::nullopt;
  PageHeader header;
  if (!struck_text(bold, Style::kBold, header.title) || header.title != rh->title)
    return std::nullopt;
  if (!end.starts_with(rh->title) || !end.substr(rh->title.size()).starts_with(kTitleSeparator))
    return std::nullopt;
  const std::size_t lead = rh->title.size() + kTitleSeparator.size();
  if (given == EndLine::kWhole) {
    // For title PIE the lead is 6 bytes, so a whole line needs at least 11; exactly 11 is an empty
    // short description.
    if (end.size() < lead + kEndMarker.size() || !end.ends_with(kEndMarker)) return std::nullopt;
    end.remove_suffix(kEndMarker.size());
  }
  header.found = true;
  header.type_code = rh->type_code;
  header.shortdesc = end.substr(lead);
  return header;
}
