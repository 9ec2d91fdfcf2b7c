// Translating recipe bytes in a test, through the real reader and writer.
#pragma once

#include <string>
#include <string_view>

#include "platform/fatal.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "translate/recipe_source.h"
#include "translate/section_reader.h"

// The page text of `recipe`, or "ERROR: " and the message of its first
// fault. `capacity` is the reader's buffer: a small one puts piece
// boundaries all through the lines. The mandatory sections are checked
// only if `whole_recipe`.
inline std::string translate_bytes(TranslationState& state, std::string_view recipe,
                                   bool whole_recipe = true,
                                   std::size_t capacity = RecipeSource::kDefaultCapacity) {
  TempDir dir;
  write_file(dir.file("R.REC"), recipe);
  UniqueFd in_fd(open_for_reading(dir.file("R.REC")));
  state.reset_for_recipe();
  try {
    FileWriter page(create_or_truncate(dir.file("page")));
    RecipeSource in(in_fd.get(), RecipeSource::FileKind::kRegular, capacity);
    while (in.next_line()) handle_line(state, in, page);
    if (whole_recipe) check_mandatory_sections(state, in.line_number());
    page.close();
  } catch (const FatalError& error) {
    return std::string("ERROR: ") + error.what();
  }
  return read_file(dir.file("page"));
}

// The same through a small buffer as through the default one: returns the
// result, or a note of the difference.
inline std::string translate_bytes(std::string_view recipe, bool whole_recipe = true) {
  TranslationState large, small;
  std::string result = translate_bytes(large, recipe, whole_recipe);
  std::string through_small = translate_bytes(small, recipe, whole_recipe, 17);
  if (through_small != result) return "DIFFERS WITH A SMALL BUFFER: " + through_small;
  return result;
}

// Lines joined with carriage return and line feed, as recipe files have them.
inline std::string recipe_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
