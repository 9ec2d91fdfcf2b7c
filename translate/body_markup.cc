// Body line markup. Plain text up to the next byte that may begin a token is
// written in one piece, so the cost per byte is a copy, not a call.
#include "translate/body_markup.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/byte_words.h"
#include "translate/page_format.h"
#include "translate/page_sink.h"
#include "translate/recipe_format.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"

namespace {

void write_underlined(std::string_view text, PageSink& out) {
  write_overstruck(text, Overstrike::kUnderline, out);
}

// "{IG}": "{TAB}" and the rest of the line underlined; no line end.
void write_tab_tail(TranslationState& state, RecipeSource& in, PageSink& out, std::size_t) {
  out.write(kTabMarker);
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    state.warn_of_backspace(bytes, in.column());
    write_underlined(bytes, out);
    in.consume(bytes.size());
  }
}

// "\IT{": the span's text underlined, then past its closing brace.
void write_italic_span(TranslationState& state, RecipeSource& in, PageSink& out,
                       std::size_t column) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    std::size_t close = bytes.find(kSpanClose);
    state.warn_of_backspace(bytes.substr(0, close), in.column());
    write_underlined(bytes.substr(0, close), out);
    if (close != std::string_view::npos) return in.consume(close + 1);
    in.consume(bytes.size());
  }
  state.report(kRuleUnclosedSpan, kUnclosedSpan, column);
}

constexpr BodyToken kBodyTokens[] = {
    {kTabToken, write_tab_tail},
    {kSpanToken, write_italic_span},
};

// Where plain text stops: at the first byte of every token, and of the
// reader's own markers, which a checker warns of when they stand as text.
struct StopBytes {
  std::array<char, std::size(kBodyTokens) + 2> bytes{};
  std::size_t count = 0;
  constexpr void add(std::string_view text) {
    if (std::find(bytes.begin(), bytes.begin() + count, text[0]) == bytes.begin() + count)
      bytes[count++] = text[0];
  }
};

constexpr StopBytes stop_bytes() {
  StopBytes stops;
  for (const BodyToken& token : kBodyTokens) stops.add(token.text);
  stops.add(kTabMarker);
  stops.add(kEndMarker);
  return stops;
}
constexpr StopBytes kStops = stop_bytes();
static_assert(std::all_of(kStops.bytes.begin(), kStops.bytes.begin() + kStops.count,
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }),
              "stops_in tests the stop bytes as ASCII");

// The stop bytes in a word of text, marked as byte_words.h marks them.
std::uint64_t stops_in(std::uint64_t word) {
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < kStops.count; ++i) marks |= ascii_bytes_equal(word, kStops.bytes[i]);
  return marks;
}

// The reader's own markers written as plain text: the reader takes them for
// a tab or the end of a header.
void warn_of_literal_marker(TranslationState& state, RecipeSource& in) {
  std::string_view text = in.peek(kTabMarker.size());
  if (text == kTabMarker || text == kEndMarker) state.warn(kRuleLiteralMarker, kLiteralMarker, in.column());
}

constexpr std::size_t longest_token() {
  std::size_t longest = 0;
  for (const BodyToken& token : kBodyTokens) longest = std::max(longest, token.text.size());
  return longest;
}

}  // namespace

std::span<const BodyToken> body_tokens() { return kBodyTokens; }

std::size_t longest_body_token() { return longest_token(); }

const BodyToken* body_token_at(std::string_view text) {
  for (const BodyToken& token : kBodyTokens)
    if (text.starts_with(token.text)) return &token;
  return nullptr;
}

// Plain text is most of a recipe, so it is passed over eight bytes at a
// time; the standard find_first_of would search its set once per byte.
std::size_t plain_run(std::string_view text) {
  return unmarked_length(text, [](std::uint64_t word) { return stops_in(word); });
}

std::size_t clean_plain_run(std::string_view text) {
  return unmarked_length(text, [](std::uint64_t word) { return stops_in(word) | control_bytes(word); });
}

void write_body_line(TranslationState& state, RecipeSource& in, PageSink& out) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    std::size_t plain = plain_run(bytes);
    if (plain > 0) {
      state.warn_of_backspace(bytes.substr(0, plain), in.column());
      out.write(bytes.substr(0, plain));
      in.consume(plain);
      continue;
    }
    if (const BodyToken* token = body_token_at(in.peek(longest_token()))) {
      const std::size_t column = in.column();
      in.consume(token->text.size());
      token->write(state, in, out, column);
    } else {
      if (state.warnings) warn_of_literal_marker(state, in);
      out.put(bytes[0]);
      in.consume(1);
    }
  }
  out.put('\n');
}

namespace {

// Each byte of `text` struck over as `kind` strikes, from `to` on: the kind
// is chosen once for a piece, not again for each of its bytes.
template <Overstrike kind>
void strike_over(std::string_view text, char* to) {
  for (char c : text) {
    *to++ = kind == Overstrike::kUnderline ? kUnderscore : c;
    *to++ = kBackspace;
    *to++ = c;
  }
}

}  // namespace

void write_overstruck(std::string_view text, Overstrike kind, PageSink& out) {
  // In pieces that fit the sink's buffer three times over.
  constexpr std::size_t kPiece = PageSink::kBufferSize / 3;
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, kPiece);
    char* to = out.reserve(3 * piece.size());
    if (kind == Overstrike::kUnderline)
      strike_over<Overstrike::kUnderline>(piece, to);
    else
      strike_over<Overstrike::kBold>(piece, to);
    out.commit(3 * piece.size());
    text.remove_prefix(piece.size());
  }
}
