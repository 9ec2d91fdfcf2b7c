// Page layout and its plain and terminal forms.
#include "view/render.h"

#include "translate/page_format.h"

namespace {

std::string bytes_of(const StyledLine& line) {
  std::string bytes;
  bytes.reserve(line.size());
  for (const StyledByte& b : line) bytes.push_back(b.byte);
  return bytes;
}

// Whether the plain (unstyled) bytes at `at` spell `marker`.
bool plain_marker_at(const StyledLine& line, const std::string& bytes, std::size_t at,
                     std::string_view marker) {
  if (std::string_view(bytes).substr(at, marker.size()) != marker) return false;
  for (std::size_t i = at; i < at + marker.size(); ++i)
    if (line[i].style != Style::kPlain) return false;
  return true;
}

void append_span(RenderedLine& out, Style style, std::string_view text) {
  if (out.spans.empty() || out.spans.back().style != style) out.spans.push_back({style, ""});
  out.spans.back().text.append(text);
}

// The character set that all of a page's bytes, without the overstrike, fit.
Charset guess_from(const std::vector<StyledLine>& lines) {
  std::string text;
  for (const StyledLine& line : lines) text += bytes_of(line);
  return guess_charset(text);
}

std::vector<StyledLine> styled_lines(std::string_view page) {
  std::vector<StyledLine> lines;
  for_each_line(page, [&](std::string_view line) {
    lines.push_back(remove_overstrike(line));
    return true;
  });
  return lines;
}

RenderedLine render_body_line(const StyledLine& styled, Charset charset) {
  std::string bytes = bytes_of(styled);
  RenderedLine out;
  std::string character;
  for (std::size_t i = 0; i < styled.size();) {
    if (plain_marker_at(styled, bytes, i, kTabMarker)) {
      append_span(out, Style::kPlain, "\t");
      i += kTabMarker.size();
    } else if (plain_marker_at(styled, bytes, i, kEndMarker)) {
      i += kEndMarker.size();
    } else {
      std::string_view rest = std::string_view(bytes).substr(i);
      character.clear();
      append_character(rest, charset, character);
      append_span(out, styled[i].style, character);
      i += character_length(rest, charset);
    }
  }
  return out;
}

// Wraps each styled span in the terminal's on and off sequences.
void append_terminal_span(const Span& span, std::string& out) {
  if (span.style == Style::kBold) out.append("\x1b[1m").append(span.text).append("\x1b[22m");
  if (span.style == Style::kUnderline) out.append("\x1b[4m").append(span.text).append("\x1b[24m");
  if (span.style == Style::kPlain) out.append(span.text);
}

}  // namespace

std::string decode_text(std::string_view bytes, Charset charset) {
  std::string out;
  while (!bytes.empty()) {
    append_character(bytes, charset, out);
    bytes.remove_prefix(character_length(bytes, charset));
  }
  return out;
}

Charset page_charset(std::string_view page, std::optional<Charset> asked) {
  return asked ? *asked : guess_from(styled_lines(page));
}

RenderedPage render_page(std::string_view page, std::optional<Charset> charset) {
  // Each line's overstrike is removed once, for the guess and the layout.
  std::vector<StyledLine> styled = styled_lines(page);
  Charset used = charset ? *charset : guess_from(styled);
  RenderedPage out;
  std::size_t index = 0;
  for_each_line(page, [&](std::string_view line) {
    std::string title, type_code;
    if (parse_rh_line(line, title, type_code)) {
      RenderedLine heading{true, {}};
      append_span(heading, Style::kPlain, decode_text(title + " (" + type_code + ")", used));
      out.push_back(std::move(heading));
    } else {
      out.push_back(render_body_line(styled[index], used));
    }
    ++index;
    return true;
  });
  return out;
}

std::string to_plain_text(const RenderedPage& page) {
  std::string out;
  for (const RenderedLine& line : page) {
    for (const Span& span : line.spans) out.append(span.text);
    out.push_back('\n');
  }
  return out;
}

std::string to_terminal_text(const RenderedPage& page) {
  std::string out;
  for (const RenderedLine& line : page) {
    for (const Span& span : line.spans)
      append_terminal_span(line.is_title ? Span{Style::kBold, span.text} : span, out);
    out.push_back('\n');
  }
  return out;
}
