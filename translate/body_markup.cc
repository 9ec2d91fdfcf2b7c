// Body line markup. A line is written in runs: plain text up to the next
// byte that may begin a token is appended at once, so the cost per byte is a
// copy, not a call.
#include "translate/body_markup.h"

#include "platform/fatal.h"
#include "translate/page_format.h"
#include "translate/recipe_format.h"

namespace {

// The position of the next byte from `from` on that may begin a token (the
// first byte of either), or the line's length. A plain loop: the standard
// find_first_of searches its set once per byte of the line.
std::size_t next_token_start(std::string_view line, std::size_t from) {
  while (from < line.size() && line[from] != '{' && line[from] != '\\') ++from;
  return from;
}

void write_underlined(std::string_view text, std::string& out) {
  std::size_t start = out.size();
  out.resize(start + 3 * text.size());
  char* to = out.data() + start;
  for (char c : text) {
    *to++ = kUnderscore;
    *to++ = kBackspace;
    *to++ = c;
  }
}

}  // namespace

void write_body_line(std::string_view line, std::string& out) {
  std::size_t p = 0;
  while (p < line.size()) {
    std::size_t token = next_token_start(line, p);
    out.append(line.substr(p, token - p));
    p = token;
    if (p == line.size()) break;

    std::string_view rest = line.substr(p);
    if (rest.starts_with(kTabToken)) {
      write_tab_tail(rest.substr(kTabToken.size()), out);
      break;
    }
    if (rest.starts_with(kSpanToken)) {
      p = write_italic_span(line, p + kSpanToken.size(), out) + 1;
    } else {
      out.push_back(line[p]);
      ++p;
    }
  }
  out.push_back('\n');
}

void write_tab_tail(std::string_view text, std::string& out) {
  out.append(kTabMarker);
  write_underlined(text, out);
}

std::size_t write_italic_span(std::string_view line, std::size_t position, std::string& out) {
  std::size_t close = line.find(kSpanClose, position);
  if (close == std::string_view::npos) fail("'}' missing (must be on same line as '{')");
  write_underlined(line.substr(position, close - position), out);
  return close;
}
