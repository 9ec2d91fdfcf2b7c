// The translator: one recipe source in, one page of page text out. Every
// program that reads recipes goes through here (the builder, the checker,
// and whatever makes recipes and checks that they translate), so all of
// them read a recipe exactly alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translate/diagnostics.h"

class PageSink;
class RecipeSource;

// Translates the recipe `in` into `page`, and tells `diagnostics` of every
// fault (and, if it asks, every warning): a missing mandatory section, and
// a page too large for the data file, are found at the end. Returns false
// if the recipe could not be read to its end; then nothing is reported and
// the page is not to be used.
bool translate(RecipeSource& in, Diagnostics& diagnostics, PageSink& page);

// A recipe held in memory, translated, with every finding kept.
struct Translation {
  bool read = false;  // what translate() returned
  std::string page;
  std::vector<Diagnostic> findings;
  bool operator==(const Translation&) const = default;
};

// Translates `recipe` read through a buffer of `capacity` bytes (by
// default one that holds it whole), looking for warnings too if
// `with_warnings`.
Translation translate_in_memory(std::string_view recipe, bool with_warnings,
                                std::optional<std::size_t> capacity = std::nullopt);
