// One recipe, from its file to its record.
#include "driver/compile_recipe.h"

#include "bookfiles/book_file_writer.h"
#include "bookfiles/data_file.h"
#include "bookfiles/staging_file.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

// Every run of the page goes to the staging file and, as it is written
// there, into the page's record of the data file: a page is never read
// back.
class StagedRecord : public PageSink {
 public:
  StagedRecord(BookFileWriter& staging, PageRecord& record) : staging_(staging), record_(record) {}

 private:
  void take(std::string_view run) override {
    staging_.write(run);
    record_.add(run);
  }
  BookFileWriter& staging_;
  PageRecord& record_;
};

}  // namespace

void compile_recipe(const std::string& recipe_name, StagingFile& staging, BookFileWriter& data) {
  Result<UniqueFd> recipe = open_for_reading(recipe_name);
  if (!recipe) fail(std::string(kCannotOpenRecipe));
  PageRecord record(data);
  StagedRecord page(staging.begin_page(), record);
  RecipeSource in(recipe->get(), RecipeSource::FileKind::kRegular);
  FailOnError diagnostics;
  if (!translate(in, diagnostics, page)) fail(std::string(kUnreadableRecipe));
  staging.end_page();
  append_page(record);
}
