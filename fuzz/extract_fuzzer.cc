// Fuzz target: arbitrary bytes as a recipe source. A source that trevano
// translates gives a page; that page, turned back into a recipe source,
// must raise no problem and translate into the same page again. Anything
// else (a crash, undefined behaviour, a problem, another page) is a bug of
// the translator, the extraction or the source writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "view/extract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  std::string page;
  if (!rebuild_page(source, page)) return 0;  // not a recipe trevano builds
  ExtractedRecipe recipe = extract_recipe(page);
  std::string rebuilt;
  if (!recipe.problems.empty() || !rebuild_page(recipe.source, rebuilt) || rebuilt != page)
    __builtin_trap();
  return 0;
}
