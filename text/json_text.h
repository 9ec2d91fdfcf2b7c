// Bytes from outside written as a JSON string, for the programs' JSON
// output: a file name or a message may hold any byte, and the output must
// stay valid JSON whatever they hold.
#pragma once

#include <string>
#include <string_view>

// `bytes` as a JSON string, quotes included: valid UTF-8 as it is but for
// the quote, the backslash and the control characters, which are escaped;
// a byte that is not part of valid UTF-8 as the \u escape of its Latin-1
// character, so that nothing is lost and nothing breaks the JSON.
std::string json_string(std::string_view bytes);
