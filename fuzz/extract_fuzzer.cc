// Fuzz target: arbitrary bytes as a page, turned back into a recipe source.
// The source must rebuild the page byte for byte unless extraction says
// what it could not keep; anything else (a crash, undefined behaviour, a
// source passed off as sound that rebuilds another page) is a bug.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "view/extract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view page(reinterpret_cast<const char*>(data), size);
  ExtractedRecipe recipe = extract_recipe(page);
  std::string rebuilt;
  if (recipe.problems.empty() && (!rebuild_page(recipe.source, rebuilt) || rebuilt != page))
    __builtin_trap();
  return 0;
}
