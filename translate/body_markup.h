// Body lines: every line of a recipe's body that is not a heading.
#pragma once

#include <string>
#include <string_view>

// Appends the translated body line and a line feed to `out`.
void write_body_line(std::string_view line, std::string& out);
