// Text from outside made the text every program keeps: UTF-8, read as it
// is where valid and else in an 8-bit code page, each byte once; a blank
// for the control characters that part words, every other control
// character dropped and counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/unicode.h"

// Text of an input as UTF-8: as it is where valid, else from `page`. A tab,
// a vertical tab, a form feed, a carriage return and U+00A0 become a blank;
// every other control character is dropped, and counted in `dropped`.
std::string clean_text(std::string_view bytes, Charset page, std::size_t& dropped);
// The same into `out`, whose buffer is used again.
void clean_text_into(std::string_view bytes, Charset page, std::size_t& dropped, std::string& out);
