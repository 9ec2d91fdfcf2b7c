// Overstrike removal and header block parsing.
#include "view/page_text.h"

#include "translate/page_format.h"

namespace {

// The {END} line of the header block whose .RH line starts `page`.
std::string_view end_line_after(std::string_view page) {
  std::string_view found;
  bool first = true;
  for_each_line(page, [&](std::string_view line) {
    if (!first && line.ends_with(kEndMarker)) found = line;
    first = false;
    return found.empty();
  });
  return found;
}

std::size_t first_header_block(std::string_view page) {
  std::size_t at = 0;
  for (;;) {
    std::size_t line_start = at;
    if (page.substr(line_start).starts_with(kRhPrefix) &&
        !end_line_after(page.substr(line_start)).empty())
      return line_start;
    at = page.find('\n', line_start);
    if (at == std::string_view::npos) return std::string_view::npos;
    ++at;
  }
}

}  // namespace

StyledLine remove_overstrike(std::string_view line) {
  StyledLine out;
  out.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    if (i + 2 < line.size() && line[i + 1] == kBackspace) {
      char struck = line[i + 2];
      bool after_underline = !out.empty() && out.back().style == Style::kUnderline;
      if (line[i] == kUnderscore && (struck != kUnderscore || after_underline)) {
        out.push_back({struck, Style::kUnderline});
        i += 3;
        continue;
      }
      if (line[i] == struck) {
        out.push_back({struck, Style::kBold});
        i += 3;
        continue;
      }
    }
    out.push_back({line[i], Style::kPlain});
    ++i;
  }
  return out;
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

bool has_header_block(std::string_view page) {
  return first_header_block(page) != std::string_view::npos;
}

PageHeader read_header(std::string_view page) {
  PageHeader header;
  std::size_t block = first_header_block(page);
  if (block == std::string_view::npos) {
    header.title = page.substr(0, page.find('\n'));
    return header;
  }
  std::string_view rest = page.substr(block);
  parse_rh_line(rest.substr(0, rest.find('\n')), header.title, header.type_code);
  std::string_view end_line = end_line_after(rest);
  end_line.remove_suffix(kEndMarker.size());
  std::string lead = header.title + std::string(kTitleSeparator);
  if (end_line.starts_with(lead)) end_line.remove_prefix(lead.size());
  header.shortdesc = end_line;
  return header;
}
