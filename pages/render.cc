// Page layout and its plain and terminal forms.
#include "pages/render.h"

#include <vector>

#include "translate/overstrike.h"
#include "translate/page_format.h"
#include "translate/page_parts.h"

namespace {

// Passes text on once this much is held.
constexpr std::size_t kHeldText = 64 * 1024;

bool lays_out_as_itself(char byte) { return byte >= 0x20 && byte < 0x7f && byte != '{'; }

// Lays out body lines a stretch at a time: the overstrike is read a run at
// a time, and the text between the bytes that need a look (a "{" that may
// begin a marker, a control character, a byte of 0x80 or more) goes to the
// writer in one piece.
class BodyLayout {
 public:
  BodyLayout(Charset charset, PageWriter& out) : charset_(charset), out_(out) {}

  void line(std::string_view line) {
    const std::string_view text = without_overstrike(line);
    std::size_t at = 0, stretch = 0;
    while (at < text.size()) {
      while (stretches_[stretch].end <= at) ++stretch;
      const auto [style, end] = stretches_[stretch];
      std::size_t run = at;
      while (run < end && lays_out_as_itself(text[run])) ++run;
      if (run > at) {
        out_.text(style, text.substr(at, run - at));
        at = run;
      } else {
        at += lay_out_one(text.substr(at), style, end - at);
      }
    }
    out_.end_line();
  }

 private:
  // A stretch of the line's text in one style, up to `end`.
  struct Stretch {
    Style style;
    std::size_t end;
  };

  // The line's characters without their overstrike, and their stretches. A
  // line with nothing struck is its own text.
  std::string_view without_overstrike(std::string_view line) {
    overstrike_runs(line, runs_);
    stretches_.clear();
    if (runs_.size() == 1 && runs_[0].style == Style::kPlain) {
      stretches_.push_back({Style::kPlain, line.size()});
      return line;
    }
    text_.clear();
    for (const OverstrikeRun& run : runs_) {
      append_characters(line, run, text_);
      stretches_.push_back({run.style, text_.size()});
    }
    return text_;
  }

  // A marker or one character at the start of `rest`, whose first
  // `in_style` bytes are in `style`; returns how many bytes it took. A
  // marker counts only if all its bytes are plain.
  std::size_t lay_out_one(std::string_view rest, Style style, std::size_t in_style) {
    if (style == Style::kPlain) {
      const std::string_view plain = rest.substr(0, in_style);
      if (plain.starts_with(kTabMarker)) {
        out_.text(Style::kPlain, "\t");
        return kTabMarker.size();
      }
      if (plain.starts_with(kEndMarker)) return kEndMarker.size();
    }
    character_.clear();
    append_character(rest, charset_, character_);
    out_.text(style, character_);
    return character_length(rest, charset_);
  }

  Charset charset_;
  PageWriter& out_;
  std::vector<OverstrikeRun> runs_;
  std::vector<Stretch> stretches_;
  std::string text_;
  std::string character_;
};

}  // namespace

void PageWriter::put(std::string_view text) {
  held_.append(text);
  if (held_.size() >= kHeldText) flush();
}

void PageWriter::flush() {
  if (held_.empty()) return;
  sink_(held_);
  held_.clear();
}

void PlainWriter::title_line(std::string_view text) {
  put(text);
  put("\n");
}

void PlainWriter::text(Style, std::string_view text) { put(text); }

void PlainWriter::end_line() { put("\n"); }

TerminalWriter::TerminalWriter(TextSink sink)
    : MarkupWriter(std::move(sink), {"\x1b[1m", "\x1b[22m", "\x1b[4m", "\x1b[24m"}) {}

void TerminalWriter::title_line(std::string_view text) {
  put("\x1b[1m");
  put(text);
  put("\x1b[22m\n");
}

void TerminalWriter::text(Style style, std::string_view text) {
  switch_to(style);
  put(text);
}

void TerminalWriter::end_line() {
  switch_to(Style::kPlain);
  put("\n");
}

void MarkupWriter::switch_to(Style style) {
  if (style == current_) return;
  if (current_ == Style::kBold) put(marks_.bold_off);
  if (current_ == Style::kUnderline) put(marks_.underline_off);
  if (style == Style::kBold) put(marks_.bold_on);
  if (style == Style::kUnderline) put(marks_.underline_on);
  current_ = style;
}

void render_page(std::string_view page, Charset charset, PageWriter& out, Lines which) {
  BodyLayout body(charset, out);
  for_each_page_line(page, [&](std::string_view line) {
    if (std::optional<RhLine> rh = parse_rh_line(line)) {
      if (which != Lines::kBody)
        out.title_line(
            decode_text(std::string(rh->title) + " (" + std::string(rh->type_code) + ")", charset));
      return;
    }
    if (which == Lines::kTitles) return;
    body.line(line);
  });
}
