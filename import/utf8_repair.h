// The bytes of a page or JSON file that are not UTF-8, each read alone in
// the fallback code page, and told to the recipes that hold them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/imported_recipe.h"
#include "import/json_reader.h"
#include "text/unicode.h"

// A byte that is not UTF-8, read alone in the fallback code page.
struct Repair {
  std::size_t line;
  unsigned char byte;
  std::string read_as;
};

// `bytes` as UTF-8: valid sequences as they are, each other byte as its
// character in `page`, told in `repairs` with its line.
std::string repaired_utf8(std::string_view bytes, Charset page, std::vector<Repair>& repairs);
// A stray byte told as a warning of `recipe`, with the others of its line.
void tell_repair(const Repair& repair, Charset fallback, ImportedRecipe& recipe);
// The stray bytes of `repairs` on the lines `first_line` to `last_line`.
std::span<const Repair> repairs_in(std::size_t first_line, std::size_t last_line, const std::vector<Repair>& repairs);
// Which of `repairs` the JSON of `value` holds the character of.
std::vector<bool> repairs_held(const Json& value, std::span<const Repair> repairs);
