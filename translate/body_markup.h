// Body lines: every line of a recipe's body that is not a heading, with its
// inline markup (tokens matched byte for byte, case-sensitive):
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
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends the translated body line and a line feed to `out`. A span left
// open at the end of the line ends the run.
void write_body_line(std::string_view line, std::string& out);

// Appends "{TAB}" and `text` underlined; no line end.
void write_tab_tail(std::string_view text, std::string& out);

// Given the position just after a "\IT{" token, appends the span's text
// underlined and returns the position of its closing brace.
std::size_t write_italic_span(std::string_view line, std::size_t position, std::string& out);
