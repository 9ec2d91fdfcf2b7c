// One recipe, from its file to its record.
#include "translate/compile_recipe.h"

#include "bookfiles/data_file.h"
#include "bookfiles/staging_file.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "translate/recipe_source.h"
#include "translate/section_reader.h"

void compile_recipe(const std::string& recipe_name, TranslationState& state,
                    StagingFile& staging, FileWriter& data) {
  UniqueFd recipe(open_for_reading(recipe_name));
  if (!recipe.valid()) fail("cannot open recipe file");
  PageRecord record(data);
  // The callback holds `record` by reference, so `record` is declared first and must live until
  // the page is ended.
  FileWriter& page = staging.begin_page([&record](std::string_view bytes) { record.add(bytes); });
  translate_recipe(recipe.get(), state, page);
  staging.end_page();
  // Appending comes last: a fault that ends the run during translation leaves no record of this
  // recipe in the data file.
  append_page(record);
}

void translate_recipe(int recipe_fd, TranslationState& state, FileWriter& page) {
  // kRegular takes a short read as the end of the file, so a pipe passed here could be cut short.
  RecipeSource in(recipe_fd, RecipeSource::FileKind::kRegular);
  translate_recipe(in, state, page);
}

void translate_recipe(RecipeSource& in, TranslationState& state, FileWriter& page) {
  while (in.next_line()) handle_line(state, in, page);
  // A missing section is known only after the last line, whose number the check is given.
  check_mandatory_sections(state, in.line_number());
}
