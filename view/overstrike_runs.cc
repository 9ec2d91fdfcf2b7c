// Overstrike read a run at a time.
#include "view/overstrike_runs.h"

#include <cstring>

namespace {

constexpr std::size_t kTriple = 3;

void add_run(std::vector<OverstrikeRun>& runs, Style style, std::size_t begin, std::size_t end) {
  if (!runs.empty() && runs.back().style == style && runs.back().end == begin)
    runs.back().end = end;
  else
    runs.push_back({style, begin, end});
}

// Where the next window whose middle byte is a backspace starts, from
// `from` on, if a whole triple fits there; the line's size otherwise.
std::size_t next_triple(std::string_view line, std::size_t from) {
  if (from + kTriple > line.size()) return line.size();
  if (line[from + 1] == kBackspace) return from;
  const void* found = std::memchr(line.data() + from + 2, kBackspace, line.size() - from - 2);
  if (!found) return line.size();
  const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - line.data()) - 1;
  return at + kTriple <= line.size() ? at : line.size();
}

}  // namespace

void overstrike_runs(std::string_view line, std::vector<OverstrikeRun>& runs) {
  runs.clear();
  Style last = Style::kPlain;  // of the byte before
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t window = next_triple(line, at);
    if (window > at) {
      add_run(runs, Style::kPlain, at, window);
      last = Style::kPlain;
      at = window;
      if (at == line.size()) break;
    }
    const char first = line[at], struck = line[at + 2];
    const bool underline =
        first == kUnderscore && (struck != kUnderscore || last == Style::kUnderline);
    if (underline || first == struck) {
      last = underline ? Style::kUnderline : Style::kBold;
      add_run(runs, last, at, at + kTriple);
      at += kTriple;
    } else {
      last = Style::kPlain;
      add_run(runs, Style::kPlain, at, at + 1);
      ++at;
    }
  }
}
