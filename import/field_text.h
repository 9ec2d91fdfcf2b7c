// The tidying of a web recipe's text fields: lines cleaned and squeezed,
// paragraphs kept, a field made one line, and the test that finds the
// fields (most of them) that need none of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Each line's blanks collapsed and control characters dropped; a run of
// empty lines kept as one paragraph break ("\n\n"). Made in place, so
// that a long text is not held twice.
std::string tidy_text(std::string text);
// Whether `text` is one line that html_text and tidy_text both give back
// as it is, as most fields are: UTF-8 without a control character, a
// no-break space, markup, a reference, or blanks at its ends or doubled.
bool is_plain_line(std::string_view text);
// The parts of `text` between each `separator`, trimmed, empty ones left out.
std::vector<std::string> parts_of(std::string_view text, std::string_view separator);
// Every line and paragraph break made a blank: each line trimmed, empty
// ones left out.
std::string one_line(std::string text);
// The first `length` bytes of one_line(text), or all of it if shorter.
std::string one_line_start(std::string_view text, std::size_t length);
