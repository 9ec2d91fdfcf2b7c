// The index page.
#include "serve/index_page.h"

#include "serve/page_frame.h"
#include "translate/recipe_faults.h"

namespace {

// "1 error", "2 warnings".
std::string counted(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string verdict(const FolderState& folder) {
  const std::optional<BuildFailure> failure = first_build_failure(folder);
  if (!failure)
    return "<p id=\"verdict\" class=\"builds\">The folder builds: " +
           counted(folder.recipes.size(), "recipe") + ".</p>\n";
  std::string out = "<p id=\"verdict\" class=\"fails\">The folder would not build: <code>" +
                    escaped(failure->line) + "</code>";
  if (!failure->recipe.empty())
    out += " in <a href=\"" + escaped(recipe_url(failure->recipe)) + "#diagnostics\">" +
           shown_name(failure->recipe) + "</a>";
  return out + "</p>\n";
}

std::string recipe_entry(const RecipeSummary& recipe) {
  const std::string url = escaped(recipe_url(recipe.name));
  std::string out = "<li data-search=\"" + escaped(recipe.search_text) + "\"><a href=\"" + url +
                    "\">" + shown_name(recipe.name) + "</a> <span class=\"title\">" +
                    escaped(recipe.title) + "</span> <span class=\"type\">" +
                    escaped(recipe.type) + "</span> <span class=\"shortdesc\">" +
                    escaped(recipe.shortdesc) + "</span> <a class=\"findings";
  if (recipe.errors > 0) out += " has-errors";
  out += "\" href=\"" + url + "#diagnostics\">" + counted(recipe.errors, "error") + ", " +
         counted(recipe.warnings, "warning") + "</a></li>\n";
  return out;
}

constexpr const char* kSearchBox =
    "<p><input id=\"search\" type=\"search\" "
    "placeholder=\"Search titles, descriptions and ingredients\" "
    "aria-label=\"Search recipes\"></p>\n";

}  // namespace

std::optional<BuildFailure> first_build_failure(const FolderState& folder) {
  if (folder.recipes.empty()) return BuildFailure{build_failure_line(kNoRecipeFiles), ""};
  for (const auto& recipe : folder.recipes)
    if (!recipe->build_failure.empty())
      return BuildFailure{build_failure_line(recipe->build_failure), recipe->name};
  return std::nullopt;
}

std::string index_page(const FolderState& folder) {
  std::string out = page_start("Recipes", kSearchBox);
  out += verdict(folder);
  out += "<ul id=\"recipes\">\n";
  for (const auto& recipe : folder.recipes) out += recipe_entry(*recipe);
  out += "</ul>\n";
  return out + page_end();
}
