// Translating recipe bytes in a test, through the real reader and the one
// translator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

// The page text of `recipe`, or "ERROR: " and the message of its first
// fault. `capacity` is the reader's buffer: a small one puts piece
// boundaries all through the lines. The mandatory sections are checked
// only if `whole_recipe`.
inline std::string translate_bytes(std::string_view recipe, bool whole_recipe,
                                   std::size_t capacity) {
  TempDir dir;
  write_file(dir.file("R.REC"), recipe);
  UniqueFd in_fd(std::move(*open_for_reading(dir.file("R.REC"))));
  RecipeSource in(in_fd.get(), RecipeSource::FileKind::kRegular, capacity);
  CollectedDiagnostics diagnostics;
  StringPageSink page;
  if (!translate(in, diagnostics, page)) return "ERROR: " + std::string(kUnreadableRecipe);
  for (const Diagnostic& found : diagnostics.found())
    if (found.level == Level::kError && (whole_recipe || found.message != kMissingSection))
      return "ERROR: " + found.message;
  return page.page();
}

// The same through a small buffer as through the default one: returns the
// result, or a note of the difference.
inline std::string translate_bytes(std::string_view recipe, bool whole_recipe = true) {
  std::string result = translate_bytes(recipe, whole_recipe, RecipeSource::kDefaultCapacity);
  std::string through_small = translate_bytes(recipe, whole_recipe, 17);
  if (through_small != result) return "DIFFERS WITH A SMALL BUFFER: " + through_small;
  return result;
}

// Lines joined with carriage return and line feed, as recipe files have them.
inline std::string recipe_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
