// Titles given by more than one recipe.
#include "serve/shared_titles.h"

#include <algorithm>
#include <functional>

#include "serve/index_page.h"
#include "serve/recipe_cache.h"
#include "translate/recipe_check.h"
#include "translate/translate.h"

namespace {

// Equal titles have equal hashes, but different titles may share one too, so first_giver and
// givers also compare the text.
std::size_t hash_of(std::string_view title) { return std::hash<std::string_view>{}(title); }

// Reads through the entry's bare pointer, so the summary must still be alive.
std::string_view title_of(const GivenBy& given) {
  return given.recipe->titles[given.title].title;
}

// The order of FolderTitles: by hash, then in build order; the names are
// looked at only where hashes are equal.
bool comes_before(const GivenBy& a, const GivenBy& b) {
  // Within one hash the order is by recipe name, then by the title's place in its recipe, which
  // lets first_giver stop at the first match.
  if (a.hash != b.hash) return a.hash < b.hash;
  if (a.recipe != b.recipe) return a.recipe->name < b.recipe->name;
  return a.title < b.title;
}

// The warning of `given`, a title that `first` gave before it.
Diagnostic given_before(const GivenTitle& given, const GivenBy& first) {
  return shared_title_warning(given.title, given.line, first.recipe->name,
                              first.recipe->titles[first.title].line);
}

}  // namespace

// The entries point into the summaries without owning them. FolderState holds the recipes beside
// their titles, which keeps the pointers valid.
FolderTitles::FolderTitles(const std::vector<std::shared_ptr<const RecipeSummary>>& recipes) {
  given_.reserve(recipes.size());
  for (const auto& recipe : recipes)
    for (std::size_t i = 0; i < recipe->titles.size(); ++i)
      given_.push_back({hash_of(recipe->titles[i].title), recipe.get(), i});
  std::sort(given_.begin(), given_.end(), comes_before);
}

// Gives the half-open range of places in given_ with this hash; both ends are equal if there are
// none.
std::pair<std::size_t, std::size_t> FolderTitles::run_of(std::size_t hash) const {
  // equal_range compares entry with hash and hash with entry, hence the two overloads.
  struct ByHash {
    bool operator()(const GivenBy& g, std::size_t h) const { return g.hash < h; }
    bool operator()(std::size_t h, const GivenBy& g) const { return h < g.hash; }
  };
  const auto [first, last] = std::equal_range(given_.begin(), given_.end(), hash, ByHash{});
  return {static_cast<std::size_t>(first - given_.begin()),
          static_cast<std::size_t>(last - given_.begin())};
}

// Swaps one recipe's entries while keeping given_ sorted. A null `before` means a new recipe, and
// a null `after` one that is gone. `before` must still be alive, since its titles say where to
// look.
void FolderTitles::replace(const RecipeSummary* before, const RecipeSummary* after) {
  if (before) {
    for (const GivenTitle& title : before->titles) {
      const auto [first, last] = run_of(hash_of(title.title));
      const auto end = given_.begin() + static_cast<std::ptrdiff_t>(last);
      // Removes all of the recipe's entries in the run at once; if it gives a title twice, the
      // second pass finds nothing left to remove.
      given_.erase(std::remove_if(given_.begin() + static_cast<std::ptrdiff_t>(first), end,
                                  [&](const GivenBy& g) { return g.recipe == before; }),
                   end);
    }
  }
  if (after) {
    for (std::size_t i = 0; i < after->titles.size(); ++i) {
      const GivenBy given{hash_of(after->titles[i].title), after, i};
      given_.insert(std::upper_bound(given_.begin(), given_.end(), given, comes_before), given);
    }
  }
}

// The result points into given_, so it holds only until the next replace.
const GivenBy* FolderTitles::first_giver(std::string_view title) const {
  const auto [first, last] = run_of(hash_of(title));
  for (std::size_t at = first; at < last; ++at)
    if (title_of(given_[at]) == title) return &given_[at];
  return nullptr;
}

// The recipes come in build order, and one that gives the title twice is listed twice.
std::vector<const RecipeSummary*> FolderTitles::givers(std::string_view title) const {
  std::vector<const RecipeSummary*> recipes;
  const auto [first, last] = run_of(hash_of(title));
  for (std::size_t at = first; at < last; ++at)
    if (title_of(given_[at]) == title) recipes.push_back(given_[at].recipe);
  return recipes;
}

// Compares neighbours by hash alone, so a recipe whose title merely shares a hash may be included;
// note_shared_titles sorts that out by text. The first recipe of a run is left out: entries of A,
// B, B, C give B and C.
std::vector<const RecipeSummary*> FolderTitles::sharers() const {
  std::vector<const RecipeSummary*> recipes;
  for (std::size_t i = 1; i < given_.size(); ++i)
    if (given_[i].hash == given_[i - 1].hash && given_[i].recipe != given_[i - 1].recipe)
      recipes.push_back(given_[i].recipe);
  return recipes;
}

std::vector<Diagnostic> shared_title_warnings(const RecipeSummary& recipe,
                                              const FolderTitles& titles) {
  std::vector<Diagnostic> warnings;
  for (const GivenTitle& given : recipe.titles) {
    const GivenBy* first = titles.first_giver(given.title);
    // If the recipe is itself the first giver there is nothing to warn of, even where it repeats
    // the title.
    if (first && first->recipe->name != recipe.name) warnings.push_back(given_before(given, *first));
  }
  return warnings;
}

namespace {

// Adds `recipe` to `shared` if it gives a title given before it.
void note_shared_titles(const RecipeSummary& recipe, const FolderTitles& titles,
                        SharedTitleMap& shared) {
  const std::size_t count = shared_title_warnings(recipe, titles).size();
  // emplace leaves an existing entry as it is, so a recipe whose count may have changed must be
  // erased from `shared` first.
  if (count > 0) shared.emplace(&recipe, index_entry(recipe, count));
}

}  // namespace

void find_shared_titles(FolderState& folder) {
  auto titles = std::make_shared<FolderTitles>(folder.recipes);
  auto shared = std::make_shared<SharedTitleMap>();
  // A recipe can come up once for each title it shares; the first visit already counts all its
  // warnings.
  for (const RecipeSummary* recipe : titles->sharers())
    if (!shared->contains(recipe)) note_shared_titles(*recipe, *titles, *shared);
  folder.titles = std::move(titles);
  folder.shared_titles = std::move(shared);
}

void update_shared_titles(const FolderState& before, const std::vector<RecipeChange>& changes,
                          FolderState& after) {
  // With no changes both objects are shared with `before`, and nothing is copied.
  if (changes.empty()) {
    after.titles = before.titles;
    after.shared_titles = before.shared_titles;
    return;
  }
  // `before` is const and may still be in use elsewhere, so the changes are made to copies.
  auto titles = std::make_shared<FolderTitles>(*before.titles);
  auto shared = std::make_shared<SharedTitleMap>(*before.shared_titles);
  // The titles whose givers may have changed; `before` holds the summaries
  // they view.
  std::vector<std::string_view> touched;
  for (const auto& [old, now] : changes) {
    titles->replace(old, now);
    for (const RecipeSummary* recipe : {old, now}) {
      if (!recipe) continue;
      shared->erase(recipe);
      // Titles of the old and the new summary both matter. If A and B give PIE and A drops it, B
      // is reached through A's old title and loses its warning.
      for (const GivenTitle& given : recipe->titles) touched.push_back(given.title);
    }
  }
  // Runs after all changes are in `titles`, so each count sees the final folder.
  for (std::string_view title : touched) {
    for (const RecipeSummary* recipe : titles->givers(title)) {
      // Erased first because the count may have changed or dropped to zero, in which case no entry
      // is put back.
      shared->erase(recipe);
      note_shared_titles(*recipe, *titles, *shared);
    }
  }
  after.titles = std::move(titles);
  after.shared_titles = std::move(shared);
}

// Merges the warnings into the translation's own findings at the place of each title. With five
// findings and a shared title whose findings_before is 2, the result is the first two, the
// warning, then the other three.
std::vector<Diagnostic> findings_with_shared_titles(const Translation& translation,
                                                    std::string_view name,
                                                    const FolderTitles& titles) {
  const std::vector<Diagnostic>& own = translation.findings;
  std::vector<Diagnostic> findings;
  // How many of `own` have been copied so far; findings_before must not fall from one title to the
  // next, or the range copied would run backwards.
  std::size_t taken = 0;
  for (const GivenTitle& given : translation.titles) {
    // This translation's titles are not entries of `titles`, which may hold an earlier summary of
    // the same recipe; comparing names rather than pointers keeps a recipe from being warned of
    // itself.
    const GivenBy* first = titles.first_giver(given.title);
    // Given first here, or only by recipes after this one.
    if (!first || !(first->recipe->name < name)) continue;
    findings.insert(findings.end(), own.begin() + static_cast<std::ptrdiff_t>(taken),
                    own.begin() + static_cast<std::ptrdiff_t>(given.findings_before));
    taken = given.findings_before;
    findings.push_back(given_before(given, *first));
  }
  // Copies what follows the last warning, or all findings if no title is shared.
  findings.insert(findings.end(), own.begin() + static_cast<std::ptrdiff_t>(taken), own.end());
  return findings;
}
