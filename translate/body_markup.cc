// Body line markup. Plain text up to the next byte that may begin a token is
// written in one piece, so the cost per byte is a copy, not a call.
#include "translate/body_markup.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/file_writer.h"
#include "translate/page_format.h"
#include "translate/recipe_format.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/section_reader.h"

namespace {

void write_underlined(std::string_view text, FileWriter& out) {
  write_overstruck(text, Overstrike::kUnderline, out);
}

// Eight bytes as one number, the first byte lowest, whatever the host's
// byte order.
std::uint64_t load_le64(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// A mark in the high bit of each of the eight bytes of `word` that is zero.
// Exact up to the first zero byte: a byte above it may be marked falsely
// (it borrows from the zero one), so only the lowest mark is to be used.
std::uint64_t zero_bytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  return (word - kOnes) & ~word & kHighs;
}

// How many bytes of `text` come before the first that may begin a token
// (the first byte of either). Plain text is most of a recipe, so it is
// passed over eight bytes at a time; the standard find_first_of would
// search its set once per byte.
std::size_t plain_run(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kBraces = kOnes * '{', kBackslashes = kOnes * '\\';
  std::size_t n = 0;
  for (; n + 8 <= text.size(); n += 8) {
    std::uint64_t word = load_le64(text.data() + n);
    std::uint64_t marks = zero_bytes(word ^ kBraces) | zero_bytes(word ^ kBackslashes);
    if (marks != 0) return n + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  }
  while (n < text.size() && text[n] != '{' && text[n] != '\\') ++n;
  return n;
}

// The reader's own markers written as plain text: the reader takes them for
// a tab or the end of a header.
void warn_of_literal_marker(TranslationState& state, RecipeSource& in) {
  std::string_view text = in.peek(kTabMarker.size());
  if (text == kTabMarker || text == kEndMarker) state.warn(kLiteralMarker, in.column());
}

}  // namespace

void write_body_line(TranslationState& state, RecipeSource& in, FileWriter& out) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    std::size_t plain = plain_run(bytes);
    if (plain > 0) {
      state.check_text(bytes.substr(0, plain), in.column());
      out.write(bytes.substr(0, plain));
      in.consume(plain);
      continue;
    }
    std::string_view token = in.peek(kSpanToken.size());
    if (token == kTabToken) {
      in.consume(kTabToken.size());
      write_tab_tail(state, in, out);
      break;
    }
    if (token == kSpanToken) {
      std::size_t column = in.column();
      in.consume(kSpanToken.size());
      write_italic_span(state, in, out, column);
    } else {
      if (state.observer) warn_of_literal_marker(state, in);
      out.put(bytes[0]);
      in.consume(1);
    }
  }
  out.put('\n');
}

void write_tab_tail(TranslationState& state, RecipeSource& in, FileWriter& out) {
  out.write(kTabMarker);
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    state.check_text(bytes, in.column());
    write_underlined(bytes, out);
    in.consume(bytes.size());
  }
}

void write_italic_span(TranslationState& state, RecipeSource& in, FileWriter& out,
                       std::size_t column) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    std::size_t close = bytes.find(kSpanClose);
    state.check_text(bytes.substr(0, close), in.column());
    write_underlined(bytes.substr(0, close), out);
    if (close != std::string_view::npos) return in.consume(close + 1);
    in.consume(bytes.size());
  }
  state.report(kUnclosedSpan, column);
}

void write_overstruck(std::string_view text, Overstrike kind, FileWriter& out) {
  // In pieces that fit the writer's buffer three times over.
  constexpr std::size_t kPiece = FileWriter::kBufferSize / 3;
  const bool underline = kind == Overstrike::kUnderline;
  while (!text.empty()) {
    std::size_t count = std::min(text.size(), kPiece);
    char* to = out.reserve(3 * count);
    for (char c : text.substr(0, count)) {
      *to++ = underline ? kUnderscore : c;
      *to++ = kBackspace;
      *to++ = c;
    }
    out.commit(3 * count);
    text.remove_prefix(count);
  }
}
