// ASCII letters without case: the names in recipe files, web pages, charset
// names and Host headers are compared so. Other bytes, UTF-8 among them,
// are left as they are.
#pragma once

#include <string>
#include <string_view>

// ASCII letters in lower case; other bytes as they are.
char lower_ascii(char c);
std::string lower_ascii(std::string_view text);
// ASCII letters compared without case.
bool equals_ignoring_case(std::string_view a, std::string_view b);
