// Translating recipe bytes in a test, through the real reader and the one
// translator, and checking that the reader's buffer size changes nothing.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "translate/diagnostics.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

// The first fault's message, or the page.
inline std::string page_or_error(const Translation& translation, bool whole_recipe) {
  if (!translation.read) return "ERROR: " + std::string(kUnreadableRecipe);
  for (const Diagnostic& found : translation.findings)
    if (found.level == Level::kError && (whole_recipe || found.message != kMissingSection))
      return "ERROR: " + found.message;
  return translation.page;
}

// `recipe` read from memory through a buffer of `capacity` bytes, warnings
// and all.
inline Translation translation_of(std::string_view recipe, std::size_t capacity) {
  return translate_in_memory(recipe, true, capacity);
}

// The buffer sizes that put a buffer's edge at every place of a recipe of
// `size` bytes (every size up to a few hundred bytes), and a few about
// 64 KiB, where the default buffer's edge falls: those below the size.
inline std::vector<std::size_t> capacities_below(std::size_t size) {
  std::vector<std::size_t> capacities;
  for (std::size_t capacity = RecipeSource::kSmallestCapacity;
       capacity <= std::min<std::size_t>(size, 400); ++capacity)
    capacities.push_back(capacity);
  for (std::size_t capacity : {4093u, 4096u, 65533u, 65535u, 65536u, 65537u, 65539u})
    if (capacity < size) capacities.push_back(capacity);
  return capacities;
}

// The first buffer size at which `recipe` translates otherwise than when
// it is read whole, or 0 when every size gives the same.
inline std::size_t capacity_that_differs(std::string_view recipe) {
  const Translation whole = translation_of(recipe, recipe.size() + 1);
  for (std::size_t capacity : capacities_below(recipe.size()))
    if (translation_of(recipe, capacity) != whole) return capacity;
  return 0;
}

// The page text of `recipe`, or "ERROR: " and the message of its first
// fault, read from a file through the default buffer as the builder reads
// it. The mandatory sections are checked only if `whole_recipe`. Every
// buffer size must give the same; if one does not, says so instead.
inline std::string translate_bytes(std::string_view recipe, bool whole_recipe = true) {
  TempDir dir;
  write_file(dir.file("R.REC"), recipe);
  UniqueFd in_fd(std::move(*open_for_reading(dir.file("R.REC"))));
  RecipeSource in(in_fd.get(), RecipeSource::FileKind::kRegular);
  const Translation from_file = translate_kept(in, true);
  if (from_file != translate_in_memory(recipe, true))
    return "DIFFERS FROM THE WHOLE RECIPE READ AT ONCE";
  if (std::size_t capacity = capacity_that_differs(recipe))
    return "DIFFERS WITH A BUFFER OF " + std::to_string(capacity) + " BYTES";
  return page_or_error(from_file, whole_recipe);
}

// Lines joined with carriage return and line feed, as recipe files have them.
inline std::string recipe_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
