// What the index shows of each recipe, kept between requests: a recipe is
// translated again only when its file's size, modification time or inode
// changes, so a save costs that one recipe's translation. Only a summary is
// kept, never the page, so that a folder of tens of thousands of recipes
// stays small; a recipe's page is translated when it is asked for.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/folder_watch.h"
#include "serve/shared_titles.h"
#include "translate/translate.h"

struct RecipeSummary {
  std::string name;  // the file's name as listed
  EntryStamp stamp;  // of zeros where the file could not be stamped
  // The header block's parts as UTF-8. Where the page's header cannot be
  // read, the title is the first the source gives (empty if none) and the
  // rest are empty: never the page's own bytes.
  std::string title, type, shortdesc;
  // The recipe's first error as its page words it; empty if it has none.
  std::string first_error;
  // Each header block's title as the source gives it, with its line.
  std::vector<GivenTitle> titles;
  std::size_t errors = 0, warnings = 0;
  // The message a build stops at in this recipe; empty if it builds.
  std::string build_failure;
  // The recipe's entry in the index, its counts of findings with it, made
  // once when it is translated (index_page.h); where its title is shared,
  // the folder's entry for it is in FolderState::shared_titles.
  std::string index_entry;
  // What the search box looks in, in lower case, on one line: the title,
  // the short description and the ingredient lines.
  std::string search_text;
};

// The recipes of the folder, in the order trevano builds them (which is
// the order of their names).
struct FolderState {
  std::vector<std::shared_ptr<const RecipeSummary>> recipes;
  std::vector<std::string> names;  // sorted, for look_up_recipe
  // Every title its recipes give.
  std::shared_ptr<const FolderTitles> titles = std::make_shared<FolderTitles>();
  // The recipes that give a title a recipe before them gave.
  std::shared_ptr<const SharedTitleMap> shared_titles = std::make_shared<SharedTitleMap>();
};

// Summarizes the recipe file `name`, whose stamp is `stamp`.
RecipeSummary summarize_recipe(const std::string& name, const EntryStamp& stamp);

// The summaries of the current folder's recipes. Safe to call from many
// threads at once.
class RecipeCache {
 public:
  // Lists the folder and translates what is new or changed since the last
  // call, on every core and without holding the cache meanwhile. A folder
  // that cannot be listed in full fails (fatal.h).
  std::shared_ptr<const FolderState> refresh();
  // `before` with the entries `changed` looked at again: a name that is
  // now a recipe file is translated if it is new or changed, and one that
  // is no longer is left out. What a save costs, where the names that
  // changed are known, without listing the folder.
  std::shared_ptr<const FolderState> refresh(const FolderState& before,
                                             const std::set<std::string>& changed);
  // How many recipes have been translated in all.
  std::size_t translations() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const RecipeSummary>> by_name_;
  std::size_t translations_ = 0;
};
