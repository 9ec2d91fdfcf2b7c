// --source and --extract: pages back into recipe files.
#include "bookfiles/new_file.h"
#include "platform/files.h"
#include "platform/interrupts.h"

#include <optional>
#include <vector>

#include "pages/book.h"
#include "view/extract.h"
#include "view/extracted_pages.h"
#include "view/view_mode.h"

namespace {

// Says on standard error what a page's recipe could not keep; false if
// anything.
bool report_problems(const Book& book, std::size_t number, const std::string& file,
                     const ExtractedRecipe& recipe, const ViewOutput& output) {
  for (const std::string& problem : recipe.problems)
    output.err("trevano-view: " + book.data_name() + ": page " + std::to_string(number) +
               (file.empty() ? "" : " (" + file + ")") + ": " + problem + "\n");
  return recipe.problems.empty();
}

// The files of one extraction: every one is taken back, and the folder if
// this run made it, when the run fails or is interrupted before the end.
class Extraction {
 public:
  explicit Extraction(const std::string& folder) : folder_(folder) {
    Result<bool> made = make_empty_folder(folder);
    if (!made) throw ViewError(folder + ": " + made.reason());
    created_ = *made;
    files_.emplace(folder);
    install_interrupt_cleanup();
    if (created_) slots_.push_back(watch_on_interrupt(folder, true));
  }
  ~Extraction() {
    if (done_) return;
    for (auto path = written_.rbegin(); path != written_.rend(); ++path) remove_file(*path);
    if (created_) remove_folder(folder_);
    for (std::size_t slot : slots_) remove_on_interrupt(slot, false);
  }

  // The file is named for the interrupt handler before it is made: the
  // folder was empty, the names differ and a new file never takes the name
  // of another entry, so what the handler finds under it is this run's.
  void write(const std::string& name, const std::string& source) {
    const std::string path = join_path(folder_, name);
    const std::size_t slot = watch_on_interrupt(path, true);
    slots_.push_back(slot);
    Result<Done> written = files_->write(name, source);
    if (!written) {
      remove_on_interrupt(slot, false);
      throw ViewError(path + ": file write failed: " + written.reason());
    }
    written_.push_back(path);
  }

  // Everything is written: the files stay, whatever comes.
  void keep() {
    InterruptsHeld held;
    for (std::size_t slot : slots_) remove_on_interrupt(slot, false);
    done_ = true;
  }

 private:
  std::string folder_;
  std::optional<NewFileFolder> files_;  // opened once the folder is there
  bool created_ = false;
  bool done_ = false;
  std::vector<std::string> written_;
  std::vector<std::size_t> slots_;
};

}  // namespace

int write_source(const Book& book, const ViewRequest& request, const ViewOutput& output) {
  ExtractedRecipe recipe = extract_recipe(book.page(*request.page));
  output.out(recipe.source);
  return report_problems(book, *request.page, "", recipe, output) ? 0 : 1;
}

// Writes every page into the folder as a recipe file. A run that fails, or
// is interrupted, takes back every file it wrote, so that a half-extracted
// folder is never taken for a whole one.
int extract_book(const Book& book, const ViewRequest& request, const ViewOutput& output) {
  const std::size_t count = book.count_sound_records();
  if (count == 0) throw ViewError(book.data_name() + ": holds no pages");
  const std::string cookbook_name = book.cookbook_name();
  Extraction extraction(request.folder);
  bool all_kept = true;
  ExtractedPages pages(book, count);  // ended before the extraction is
  std::vector<ExtractedPage> batch;
  while (pages.next(batch)) {
    for (const ExtractedPage& page : batch) {
      const std::string name = recipe_file_name(page.number, count, page.recipe.title);
      extraction.write(name, page.recipe.source);
      all_kept = report_problems(book, page.number, join_path(request.folder, name), page.recipe,
                                 output) &&
                 all_kept;
    }
  }
  extraction.keep();
  if (!all_kept) return 1;
  output.out("Wrote " + std::to_string(count) + (count == 1 ? " recipe" : " recipes") +
             " into " + request.folder + ". " +
             rebuild_hint(cookbook_name, std::string(base_name(request.book))) + "\n");
  return 0;
}
