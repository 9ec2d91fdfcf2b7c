// Body lines: every line of a recipe's body that is not a heading, with its
// inline markup (recipe_format.h):
//
//   \IT{text}   "text" in overstrike underline (underscore, backspace, c);
//               the token and the closing brace are not written. The span
//               ends at the first "}" on the line, whatever comes before it.
//   {IG}        writes "{TAB}", then the rest of the line underlined. No
//               markup is recognised after it.
//
// Any other "{" or "}" is an ordinary character. Every byte, control
// characters and bytes 128 to 255 included, is copied unchanged, and in a
// span or a tail each one gets its own underscore and backspace.
//
// The line is translated as it streams in: the markup is a small state
// machine (plain text, in a span, in a tab tail) that needs no more than a
// token's length of look ahead, so a line is never held whole.
//
// The tokens are a table (kBodyTokens): adding one is a row and the
// function that writes it. The plain-text scan stops at the first byte of
// every token of the table, so a new token is always reached.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "translate/translation_state.h"

class PageSink;
class RecipeSource;

// One inline token: its text, and the writer that takes over right after
// it (`column` is where the token began). A writer may consume the rest of
// the line.
struct BodyToken {
  std::string_view text;
  void (*write)(TranslationState& state, RecipeSource& in, PageSink& out, std::size_t column);
};

// Every inline token, tested in this order at each position of a line.
std::span<const BodyToken> body_tokens();
// The length of the longest token: as far ahead as body_token_at looks.
std::size_t longest_body_token();
// The token of the table that `text` begins with, if any.
const BodyToken* body_token_at(std::string_view text);

// How many bytes of `text` come before the first that may begin a token
// (or one of the reader's own markers, which a checker warns of).
std::size_t plain_run(std::string_view text);
// The same, stopping also at the first control character (C0 or DEL): a
// run that is plain text on a page and in a recipe line alike, whatever
// stands around it.
std::size_t clean_plain_run(std::string_view text);

// Writes the translated rest of the line and a line feed. A span left open
// at the end of the line is a fault.
void write_body_line(TranslationState& state, RecipeSource& in, PageSink& out);

// Writes every byte of `text` struck over: bold (c, backspace, c) or
// underlined (underscore, backspace, c).
enum class Overstrike { kBold, kUnderline };
void write_overstruck(std::string_view text, Overstrike kind, PageSink& out);
