// The index (/): whether the folder would build, and every recipe in the
// order trevano builds them with its title, type, short description and
// the count of its findings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "serve/recipe_cache.h"

// Where a build of the folder would stop: the builder's error line and
// the recipe it names (none when the folder has no recipes).
struct BuildFailure {
  std::string line;
  std::string recipe;
};
// Nothing when the folder would build.
std::optional<BuildFailure> first_build_failure(const FolderState& folder);

// A recipe's entry in the index up to its counts of findings: its name,
// title, type and short description.
std::string index_entry(const RecipeSummary& recipe);

std::string index_page(const FolderState& folder);

// What the index's search box looks in (/search), fetched by the page's
// script once the user searches, so that the index itself stays small: a
// line for each recipe, its page's URL as the index links it, a tab, and
// its search text.
std::string search_texts(const FolderState& folder);
