// Body line markup. Plain text up to the next byte that may begin a token is
// written in one piece, so the cost per byte is a copy, not a call.
#include "translate/body_markup.h"

#include <algorithm>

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

// How many bytes of `text` come before the first that may begin a token
// (the first byte of either). A plain loop: the standard find_first_of
// searches its set once per byte of the text.
std::size_t plain_run(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] != '{' && text[n] != '\\') ++n;
  return n;
}

}  // namespace

void write_body_line(TranslationState& state, RecipeSource& in, FileWriter& out) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    std::size_t plain = plain_run(bytes);
    if (plain > 0) {
      out.write(bytes.substr(0, plain));
      in.consume(plain);
      continue;
    }
    std::string_view token = in.peek(kSpanToken.size());
    if (token == kTabToken) {
      in.consume(kTabToken.size());
      write_tab_tail(in, out);
      break;
    }
    if (token == kSpanToken) {
      std::size_t column = in.column();
      in.consume(kSpanToken.size());
      write_italic_span(state, in, out, column);
    } else {
      out.write(bytes.substr(0, 1));
      in.consume(1);
    }
  }
  out.write("\n");
}

void write_tab_tail(RecipeSource& in, FileWriter& out) {
  out.write(kTabMarker);
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    write_underlined(bytes, out);
    in.consume(bytes.size());
  }
}

void write_italic_span(TranslationState& state, RecipeSource& in, FileWriter& out,
                       std::size_t column) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    std::size_t close = bytes.find(kSpanClose);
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
