// Overstrike read a run at a time.
#include "translate/overstrike.h"

#include <algorithm>
#include <cstring>

#include "translate/page_format.h"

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

// Reads the runs of `line` from `at` on, `last` being the style of the byte
// before, and hands each to `add(style, begin, end)` (a run may come in
// more than one call). Where the line goes on past `line` (`line_ends`
// false), a byte is settled only once the two after it are known, so it
// stops two bytes or less before the end. Returns where it stopped.
template <class Add>
std::size_t read_runs(std::string_view line, std::size_t at, Style& last, bool line_ends,
                      Add&& add) {
  const std::size_t size = line.size();
  const std::size_t settled = line_ends ? size : size - std::min<std::size_t>(size, kTriple - 1);
  while (at < settled) {
    const std::size_t window = std::min(next_triple(line, at), settled);
    if (window > at) {
      add(Style::kPlain, at, window);
      last = Style::kPlain;
      at = window;
      if (at == settled) break;
    }
    // A stretch of triples goes without another search, and a stretch of
    // one style without telling each triple's style again.
    while (at + kTriple <= size && line[at + 1] == kBackspace) {
      last = triple_style(line, at, last);
      if (last == Style::kPlain) break;
      const std::size_t begin = at;
      at = end_of_style(line, at + kTriple, last);
      add(last, begin, at);
    }
    if (last == Style::kPlain) {
      add(Style::kPlain, at, at + 1);
      ++at;
    }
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
  Style last = Style::kPlain;
  read_runs(line, 0, last, true,
            [&](Style style, std::size_t begin, std::size_t end) { found.add(style, begin, end); });
}

std::string_view struck_bytes(std::string_view line, const OverstrikeRun& run, std::size_t first,
                              std::size_t last) {
  return line.substr(run.begin + kTriple * first, kTriple * (last - first));
}

void append_characters(std::string_view line, const OverstrikeRun& run, std::string& text) {
  if (run.style == Style::kPlain) {
    text.append(line.substr(run.begin, run.end - run.begin));
    return;
  }
  std::size_t at = text.size();
  text.resize(at + (run.end - run.begin) / kTriple);
  for_each_struck(line, run, [&](char byte) { text[at++] = byte; });
}

bool all_struck(std::string_view line, std::span<const OverstrikeRun> runs, Style style) {
  for (const OverstrikeRun& run : runs) {
    if (run.style == Style::kPlain) return false;
    if (run.style == style) continue;
    for (std::size_t at = run.begin + 2; at < run.end; at += kTriple)
      if (line[at] != kUnderscore) return false;
  }
  return true;
}

bool struck_text(std::string_view line, Style style, std::string& text) {
  // Every struck character is three bytes, the second a backspace: most
  // lines are told from the first two.
  if (!line.empty() && (line.size() % kTriple != 0 || line[1] != kBackspace)) return false;
  text.clear();
  bool struck = true;
  Style last = Style::kPlain;
  read_runs(line, 0, last, true, [&](Style run_style, std::size_t begin, std::size_t end) {
    const OverstrikeRun run{run_style, begin, end};
    struck = struck && all_struck(line, std::span(&run, 1), style);
    if (struck) append_characters(line, run, text);
  });
  return struck;
}

bool OverstrikePieces::holds_only_ascii() const {
  return std::all_of(held_, held_ + held_size_,
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

void OverstrikePieces::read_erased(std::string_view piece, void* taker, RunTaker take) {
  auto add_in = [&](std::string_view bytes) {
    return [&, bytes](Style style, std::size_t begin, std::size_t end) {
      take(taker, bytes, {style, begin, end});
    };
  };
  auto hold = [&](std::string_view rest) {
    held_size_ = rest.size();
    std::copy(rest.begin(), rest.end(), held_);
  };
  std::size_t at = 0;  // of the piece, where the bytes held back leave off
  if (held_size_ > 0) {
    // The bytes held back and the first of the piece, as far as a triple
    // that begins among those held can reach.
    char joint[2 * (kTriple - 1)];
    const std::size_t taken = std::min(piece.size(), sizeof joint - held_size_);
    std::copy(held_, held_ + held_size_, joint);
    std::copy_n(piece.data(), taken, joint + held_size_);
    const std::string_view bytes(joint, held_size_ + taken);
    const std::size_t stop = read_runs(bytes, 0, last_, false, add_in(bytes));
    if (stop < held_size_) return hold(bytes.substr(stop));  // the piece is all in `joint`
    at = stop - held_size_;
  }
  hold(piece.substr(read_runs(piece, at, last_, false, add_in(piece))));
}
