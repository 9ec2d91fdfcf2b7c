// Titles given by more than one recipe.
#include "serve/shared_titles.h"

#include <algorithm>

#include "serve/index_page.h"
#include "serve/recipe_cache.h"
#include "translate/recipe_check.h"
#include "translate/translate.h"

namespace {

bool same_titles(const RecipeSummary& before, const RecipeSummary& after) {
  return std::equal(before.titles.begin(), before.titles.end(), after.titles.begin(),
                    after.titles.end(), [](const GivenTitle& a, const GivenTitle& b) {
                      return a.title == b.title && a.line == b.line;
                    });
}

}  // namespace

void find_shared_titles(FolderState& folder) {
  auto first_titles = std::make_shared<FirstTitles>();
  auto shared_titles = std::make_shared<SharedTitleMap>();
  first_titles->reserve(folder.recipes.size());
  for (const auto& recipe : folder.recipes) {
    std::vector<Diagnostic> warnings;
    for (const GivenTitle& given : recipe->titles) {
      const auto [first, inserted] =
          first_titles->try_emplace(given.title, TitleHolder{recipe, given.line});
      const RecipeSummary& holder = *first->second.recipe;
      if (!inserted && holder.name != recipe->name)
        warnings.push_back(
            shared_title_warning(given.title, given.line, holder.name, first->second.line));
    }
    if (warnings.empty()) continue;
    const std::size_t count = warnings.size();
    shared_titles->emplace(recipe.get(),
                           SharedTitles{std::move(warnings), index_entry(*recipe, count)});
  }
  folder.first_titles = std::move(first_titles);
  folder.shared_titles = std::move(shared_titles);
}

void carry_shared_titles(const FolderState& before, const std::vector<Replaced>& replaced,
                         FolderState& after) {
  for (const auto& [old, now] : replaced)
    if (!same_titles(*old, *now)) return find_shared_titles(after);
  after.first_titles = before.first_titles;
  after.shared_titles = before.shared_titles;
  std::shared_ptr<SharedTitleMap> carried;
  for (const auto& [old, now] : replaced) {
    const auto shared = before.shared_titles->find(old);
    if (shared == before.shared_titles->end()) continue;
    if (!carried) carried = std::make_shared<SharedTitleMap>(*before.shared_titles);
    std::vector<Diagnostic> warnings = shared->second.warnings;
    const std::size_t count = warnings.size();
    carried->erase(old);
    carried->emplace(now.get(), SharedTitles{std::move(warnings), index_entry(*now, count)});
  }
  if (carried) after.shared_titles = std::move(carried);
}

std::vector<Diagnostic> findings_with_shared_titles(const Translation& translation,
                                                    std::string_view name,
                                                    const FirstTitles& first) {
  const std::vector<Diagnostic>& own = translation.findings;
  std::vector<Diagnostic> findings;
  std::size_t taken = 0;
  for (const GivenTitle& given : translation.titles) {
    const auto holder = first.find(given.title);
    // Given first here, or only by recipes after this one.
    if (holder == first.end() || !(holder->second.recipe->name < name)) continue;
    findings.insert(findings.end(), own.begin() + static_cast<std::ptrdiff_t>(taken),
                    own.begin() + static_cast<std::ptrdiff_t>(given.findings_before));
    taken = given.findings_before;
    const TitleHolder& first_given = holder->second;
    findings.push_back(shared_title_warning(given.title, given.line, first_given.recipe->name,
                                            first_given.line));
  }
  findings.insert(findings.end(), own.begin() + static_cast<std::ptrdiff_t>(taken), own.end());
  return findings;
}
