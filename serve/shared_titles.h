// Titles that more than one recipe of the folder gives. The reader's index
// of the book lists a page by its title, so a recipe whose title a recipe
// before it (in build order) already gave is warned of it, in trevano-lint's
// words. Only the folder as a whole shows this: it is found over the
// summaries after each refresh, and kept beside them, never in a recipe's
// own summary, which stands for its file alone.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "translate/diagnostics.h"

struct FolderState;
struct RecipeSummary;
struct Translation;

// The recipe that gave a title first, and the title's line there.
struct TitleHolder {
  std::shared_ptr<const RecipeSummary> recipe;
  std::size_t line = 0;
};
// Each title given in the folder, as the recipe gives it, to its holder;
// a key views the title in its holder's summary, which the holder keeps.
using FirstTitles = std::unordered_map<std::string_view, TitleHolder>;

// What a recipe that gives a title given before it adds to its summary.
struct SharedTitles {
  std::vector<Diagnostic> warnings;
  std::string index_entry;  // its entry in the index, these counted
};
using SharedTitleMap = std::unordered_map<const RecipeSummary*, SharedTitles>;

// Sets `folder.first_titles` and `folder.shared_titles` from its recipes.
void find_shared_titles(FolderState& folder);

// A summary replaced by a save: the one before, and the one after.
using Replaced = std::pair<const RecipeSummary*, std::shared_ptr<const RecipeSummary>>;

// Sets the shared titles of `after`, which is `before` with the summaries
// `replaced` and no other change: those of `before`, carried over to the
// new summaries, where no save changed a title or its line (what saves
// while writing mostly are), found anew where one did.
void carry_shared_titles(const FolderState& before, const std::vector<Replaced>& replaced,
                         FolderState& after);

// The findings of the recipe `name`, translated just now, with a warning
// at each header block whose title a recipe before it in `first` gave, in
// the order trevano-lint gives them.
std::vector<Diagnostic> findings_with_shared_titles(const Translation& translation,
                                                    std::string_view name,
                                                    const FirstTitles& first);
