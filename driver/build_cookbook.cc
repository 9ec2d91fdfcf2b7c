// The build order.
#include "driver/build_cookbook.h"

#include "bookfiles/book_file_writer.h"
#include "bookfiles/data_file.h"
#include "bookfiles/definition_file.h"
#include "bookfiles/recipe_files.h"
#include "driver/compile_recipe.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "translate/recipe_faults.h"

void build_cookbook(BuildContext& context) {
  write_stdout("Creating .DAT file\r\n");
  // Created before the search, so a folder without recipes has a data file by the time the run
  // fails; the failure path in main removes it.
  BookFileWriter data(create_data_file(context.book_name));

  std::vector<std::string> recipes = find_recipe_files();
  for (const std::string& recipe : recipes) {
    write_stdout("Adding " + recipe + "\r\n");
    compile_recipe(recipe, context.staging, data);
  }
  if (recipes.empty()) fail(std::string(kNoRecipeFiles));
  // The definition comes last, after the data file is closed, so a recipe that fails ends the run
  // before any definition is written.
  data.close();

  write_stdout("Creating .DEF file\r\n");
  write_definition(context.book_name);
  write_stdout("Done.\r\n");
}
