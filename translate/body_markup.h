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
#pragma once

#include <string_view>

class FileWriter;
class RecipeSource;
struct TranslationState;

// Writes the translated rest of the line and a line feed. A span left open
// at the end of the line is a fault.
void write_body_line(TranslationState& state, RecipeSource& in, FileWriter& out);

// Writes "{TAB}" and the rest of the line underlined; no line end.
void write_tab_tail(TranslationState& state, RecipeSource& in, FileWriter& out);

// Just after a "\IT{" token (which opened at `column`), writes the span's
// text underlined and moves past its closing brace.
void write_italic_span(TranslationState& state, RecipeSource& in, FileWriter& out,
                       std::size_t column);

// Writes every byte of `text` struck over: bold (c, backspace, c) or
// underlined (underscore, backspace, c).
enum class Overstrike { kBold, kUnderline };
void write_overstruck(std::string_view text, Overstrike kind, FileWriter& out);
