// Titles that more than one recipe of the folder gives. The reader's index
// of the book lists a page by its title, so a recipe whose title a recipe
// before it (in build order) already gave is warned of it, in trevano-lint's
// words. Only the folder as a whole shows this, so it is kept beside the
// summaries, never in a recipe's own summary, which stands for its file
// alone; and it is kept up to date a saved recipe at a time, so that a save
// costs the titles it touches, not a walk over every summary.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "translate/diagnostics.h"

struct FolderState;
struct RecipeSummary;
struct Translation;

// One title a recipe gives: its hash, the recipe, and which of the
// recipe's titles (RecipeSummary::titles) it is.
struct GivenBy {
  std::size_t hash = 0;
  const RecipeSummary* recipe = nullptr;
  std::size_t title = 0;
};

// Every title the folder's recipes give, ordered by hash, then in build
// order, so that the first of a title is its first giver. The recipes are
// held by the folder state that holds this.
class FolderTitles {
 public:
  FolderTitles() = default;
  explicit FolderTitles(const std::vector<std::shared_ptr<const RecipeSummary>>& recipes);

  // Where `before` gave its titles, `after` gives its own; either may be
  // null, for a recipe added or removed.
  void replace(const RecipeSummary* before, const RecipeSummary* after);

  // The first giver of `title`; null if no recipe gives it.
  const GivenBy* first_giver(std::string_view title) const;
  // The recipes that give `title`.
  std::vector<const RecipeSummary*> givers(std::string_view title) const;
  // The recipes that give a title with another.
  std::vector<const RecipeSummary*> sharers() const;

 private:
  // Where the titles of `hash` lie in given_: [first, last).
  std::pair<std::size_t, std::size_t> run_of(std::size_t hash) const;

  std::vector<GivenBy> given_;
};

// The warnings of `recipe`'s titles given first by a recipe before it.
std::vector<Diagnostic> shared_title_warnings(const RecipeSummary& recipe,
                                              const FolderTitles& titles);

// The entry in the index, its warnings counted, of each recipe that gives a
// title given before it.
using SharedTitleMap = std::unordered_map<const RecipeSummary*, std::string>;

// Sets `folder.titles` and `folder.shared_titles` from its recipes.
void find_shared_titles(FolderState& folder);

// A recipe's summary before a save and after it; null before for a recipe
// added, after for one removed.
using RecipeChange = std::pair<const RecipeSummary*, const RecipeSummary*>;

// Sets the titles and shared titles of `after`, which is `before` with
// `changes`, from those of `before`: only the titles the changed recipes
// gave or give are looked at.
void update_shared_titles(const FolderState& before, const std::vector<RecipeChange>& changes,
                          FolderState& after);

// The findings of the recipe `name`, translated just now, with a warning
// at each header block whose title a recipe before it in `titles` gave, in
// the order trevano-lint gives them.
std::vector<Diagnostic> findings_with_shared_titles(const Translation& translation,
                                                    std::string_view name,
                                                    const FolderTitles& titles);
