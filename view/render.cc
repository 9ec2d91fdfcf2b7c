// Page layout and its plain and terminal forms.
#include "view/render.h"

#include <algorithm>

#include "translate/page_format.h"

namespace {

// Passes text on once this much is held.
constexpr std::size_t kHeldText = 64 * 1024;

// Lays out one body line from its styled bytes: markers and characters need
// a few bytes of look ahead, so up to a marker's length is held back.
class BodyLine {
 public:
  BodyLine(Charset charset, PageWriter& out) : charset_(charset), out_(out) {}

  void push(StyledByte byte) {
    bytes_[size_] = byte.byte;
    styles_[size_] = byte.style;
    ++size_;
    while (size_ >= kMarkerLength) settle_first();
  }
  // Plain text that lays out as itself: printable ASCII with no "{", so no
  // marker can begin in it. Its first bytes settle what is held back; the
  // rest goes out in one piece.
  void push_plain_run(std::string_view run) {
    const std::size_t settling = std::min(run.size(), kMarkerLength - 1);
    for (char byte : run.substr(0, settling)) push({byte, Style::kPlain});
    while (size_ > 0) settle_first();
    if (run.size() > settling) out_.text(Style::kPlain, run.substr(settling));
  }
  void end() {
    while (size_ > 0) settle_first();
    out_.end_line();
  }

 private:
  static constexpr std::size_t kMarkerLength = 5;  // "{TAB}" and "{END}"

  // Whether the held bytes begin with `marker`, all of them plain.
  bool plain_marker(std::string_view marker) const {
    if (std::string_view(bytes_, size_).substr(0, marker.size()) != marker) return false;
    for (std::size_t i = 0; i < marker.size(); ++i)
      if (styles_[i] != Style::kPlain) return false;
    return true;
  }

  void settle_first() {
    if (plain_marker(kTabMarker)) {
      out_.text(Style::kPlain, "\t");
      drop(kTabMarker.size());
    } else if (plain_marker(kEndMarker)) {
      drop(kEndMarker.size());
    } else {
      std::string_view rest(bytes_, size_);
      character_.clear();
      append_character(rest, charset_, character_);
      out_.text(styles_[0], character_);
      drop(character_length(rest, charset_));
    }
  }

  void drop(std::size_t count) {
    for (std::size_t i = count; i < size_; ++i) {
      bytes_[i - count] = bytes_[i];
      styles_[i - count] = styles_[i];
    }
    size_ -= count;
  }

  Charset charset_;
  PageWriter& out_;
  char bytes_[kMarkerLength] = {};
  Style styles_[kMarkerLength] = {};
  std::size_t size_ = 0;
  std::string character_;
};

bool lays_out_as_itself(char byte) { return byte >= 0x20 && byte < 0x7f && byte != '{'; }

// Plain bytes of a body line into the layout, runs that lay out as
// themselves in one piece.
void push_plain(std::string_view bytes, BodyLine& body) {
  constexpr std::size_t kShortestRun = 8;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t end = i;
    while (end < bytes.size() && lays_out_as_itself(bytes[end])) ++end;
    if (end - i >= kShortestRun) {
      body.push_plain_run(bytes.substr(i, end - i));
      i = end;
    } else {
      body.push({bytes[i], Style::kPlain});
      ++i;
    }
  }
}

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
  OverstrikeDecoder overstrike;
  for_each_page_line(page, [&](std::string_view line) {
    if (std::optional<RhLine> rh = parse_rh_line(line)) {
      if (which != Lines::kBody)
        out.title_line(decode_text(rh->title + " (" + rh->type_code + ")", charset));
      return;
    }
    if (which == Lines::kTitles) return;
    BodyLine body(charset, out);
    auto push = [&](StyledByte byte) { body.push(byte); };
    const std::size_t plain = plain_prefix_length(line);
    push_plain(line.substr(0, plain), body);
    overstrike.feed(line.substr(plain), push);
    overstrike.end_line(push);
    body.end();
  });
}
