// The index (/): whether the folder would build, and every recipe in the
// order trevano builds them with its title, type, short description and
// the count of its findings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pages/render.h"
#include "serve/recipe_cache.h"

// Where a build of the folder would stop: the builder's error line and
// the recipe it names (none when the folder has no recipes).
struct BuildFailure {
  std::string line;
  std::string recipe;
};
// Nothing when the folder would build.
std::optional<BuildFailure> first_build_failure(const FolderState& folder);

// A recipe's entry in the index: its name, title, type, short description,
// first error and the counts of its findings, linked to them, with
// `more_warnings`
// that only the folder shows counted among its own.
std::string index_entry(const RecipeSummary& recipe, std::size_t more_warnings);

// The index in pieces: its head (down to the start of the list), each
// recipe's entry as its summary keeps it, and its tail. The index of tens
// of thousands of recipes runs to megabytes; it is sent a piece at a time,
// never put together anew after each save.
class IndexPage {
 public:
  explicit IndexPage(std::shared_ptr<const FolderState> folder);
  std::size_t pieces() const { return folder_->recipes.size() + 2; }
  std::string_view piece(std::size_t i) const;

 private:
  std::shared_ptr<const FolderState> folder_;
  std::string head_, tail_;
};

// What the index's search box looks in (/search), fetched by the page's
// script once the user searches, so that the index itself stays small: a
// line for each recipe, its page's URL as the index links it, a tab, and
// its search text.
void write_search_texts(const FolderState& folder, const TextSink& out);
