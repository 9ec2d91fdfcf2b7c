// Overstrike read a run at a time.
#include "pages/overstrike_runs.h"

#include <cstring>

namespace {

constexpr std::size_t kTriple = 3;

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

// The style of the triple at `at` (its middle byte a backspace) after a
// byte of style `last`: plain if it strikes nothing, and then only its
// first byte is read.
Style triple_style(std::string_view line, std::size_t at, Style last) {
  const char first = line[at], struck = line[at + 2];
  if (first == kUnderscore && (struck != kUnderscore || last == Style::kUnderline))
    return Style::kUnderline;
  return first == struck ? Style::kBold : Style::kPlain;
}

// Where a stretch of triples in `style` that goes on at `at` ends. After an
// underlined byte every triple that strikes an underscore is underlined;
// after a bold one, every triple that strikes a byte over itself is bold
// (an underscore over itself included).
std::size_t end_of_style(std::string_view line, std::size_t at, Style style) {
  const std::size_t size = line.size();
  if (style == Style::kUnderline) {
    while (at + kTriple <= size && line[at + 1] == kBackspace && line[at] == kUnderscore)
      at += kTriple;
  } else {
    while (at + kTriple <= size && line[at + 1] == kBackspace && line[at] == line[at + 2])
      at += kTriple;
  }
  return at;
}

// The runs as they are found, each pushed once its style ends.
class RunBuilder {
 public:
  explicit RunBuilder(std::vector<OverstrikeRun>& runs) : runs_(runs) { runs_.clear(); }
  ~RunBuilder() { close(); }
  void add(Style style, std::size_t begin, std::size_t end) {
    if (open_ && current_.style == style && current_.end == begin) {
      current_.end = end;
      return;
    }
    close();
    current_ = {style, begin, end};
    open_ = true;
  }

 private:
  void close() {
    if (open_) runs_.push_back(current_);
    open_ = false;
  }

  std::vector<OverstrikeRun>& runs_;
  OverstrikeRun current_{};
  bool open_ = false;
};

}  // namespace

void overstrike_runs(std::string_view line, std::vector<OverstrikeRun>& runs) {
  RunBuilder found(runs);
  Style last = Style::kPlain;  // of the byte before
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t window = next_triple(line, at);
    if (window > at) {
      found.add(Style::kPlain, at, window);
      last = Style::kPlain;
      at = window;
      if (at == line.size()) break;
    }
    // A stretch of triples goes without another search, and a stretch of
    // one style without telling each triple's style again.
    while (at + kTriple <= line.size() && line[at + 1] == kBackspace) {
      last = triple_style(line, at, last);
      if (last == Style::kPlain) break;
      const std::size_t begin = at;
      at = end_of_style(line, at + kTriple, last);
      found.add(last, begin, at);
    }
    if (last == Style::kPlain) {
      found.add(Style::kPlain, at, at + 1);
      ++at;
    }
  }
}
