// The index page.
#include "serve/index_page.h"

#include "bookfiles/recipe_files.h"
#include "serve/page_frame.h"
#include "translate/recipe_faults.h"

namespace {

// "1 error", "2 warnings".
std::string counted(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Takes its answer from first_build_failure, so the page names one failure at most, even when
// several recipes would fail.
std::string verdict(const FolderState& folder) {
  const std::optional<BuildFailure> failure = first_build_failure(folder);
  if (!failure)
    return "<p id=\"verdict\" class=\"builds\">The folder builds: " +
           counted(folder.recipes.size(), "recipe") + ".</p>\n";
  std::string out = "<p id=\"verdict\" class=\"fails\">The folder would not build: <code>" +
                    escaped(failure->line) + "</code>";
  // The recipe name is empty when the folder holds no recipes, and then there is no page to link
  // to.
  if (!failure->recipe.empty())
    out += " in <a href=\"" + escaped(recipe_url(failure->recipe)) + "#diagnostics\">" +
           shown_name(failure->recipe) + "</a>";
  return out + "</p>\n";
}

constexpr const char* kSearchBox =
    "<p><input id=\"search\" type=\"search\" "
    "placeholder=\"Search titles, descriptions and ingredients\" "
    "aria-label=\"Search recipes\"></p>\n";

}  // namespace

std::optional<BuildFailure> first_build_failure(const FolderState& folder) {
  // An empty folder counts as a failure, so the verdict never reads "0 recipes".
  if (folder.recipes.empty()) return BuildFailure{build_failure_line(kNoRecipeFiles), ""};
  // Goes by build_failure, not by the error count: a recipe withheld for leading outside the
  // folder has one error but does not fail the build.
  for (const auto& recipe : folder.recipes)
    if (!recipe->build_failure.empty())
      return BuildFailure{build_failure_line(recipe->build_failure), recipe->name};
  return std::nullopt;
}

std::string index_entry(const RecipeSummary& recipe, std::size_t more_warnings) {
  const std::string url = escaped(recipe_url(recipe.name));
  std::string out = "<li><a href=\"" + url + "\">" + shown_name(recipe.name) +
                    "</a> <span class=\"title\">" + escaped(recipe.title) +
                    "</span> <span class=\"type\">" + escaped(recipe.type) +
                    "</span> <span class=\"shortdesc\">" + escaped(recipe.shortdesc) + "</span> ";
  if (!recipe.first_error.empty())
    out += "<span class=\"first-error\">" + escaped(recipe.first_error) + "</span> ";
  out += "<a class=\"findings";
  // Either branch closes the class attribute opened above and begins the href.
  out.append(recipe.errors > 0 ? " has-errors\" href=\"" : "\" href=\"");
  out.append(url).append("#diagnostics\">");
  out.append(counted(recipe.errors, "error")).append(", ");
  out.append(counted(recipe.warnings + more_warnings, "warning")).append("</a></li>\n");
  return out;
}

// The head is built from folder_, not from the parameter, which has been moved from by then;
// folder_ must therefore stay declared before head_.
IndexPage::IndexPage(std::shared_ptr<const FolderState> folder)
    : folder_(std::move(folder)),
      head_(page_start("Recipes", kSearchBox) + verdict(*folder_) + "<ul id=\"recipes\">\n"),
      tail_("</ul>\n" + page_end()) {}

// With 3 recipes, piece 0 is the head, 1 to 3 are the entries and 4 is the tail.
std::string_view IndexPage::piece(std::size_t i) const {
  if (i == 0) return head_;
  if (i > folder_->recipes.size()) return tail_;
  const RecipeSummary* recipe = folder_->recipes[i - 1].get();
  // Looked up by the summary's address, not its name; an entry found here replaces the one the
  // summary keeps.
  const auto shared = folder_->shared_titles->find(recipe);
  return shared != folder_->shared_titles->end() ? shared->second : recipe->index_entry;
}

void write_search_texts(const FolderState& folder, const TextSink& out) {
  for (const auto& recipe : folder.recipes) {
    // Percent-encoding leaves no tab in the URL, so the first tab on a line ends it.
    out(recipe_url(recipe->name));
    out("\t");
    out(recipe->search_text);
    out("\n");
  }
}
