// The recipe file search.
#include "bookfiles/recipe_files.h"

#include <algorithm>

#include "platform/fatal.h"
#include "platform/folder_listing.h"

namespace {

char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool has_recipe_name(const std::string& name) {
  // The leading dot rules out hidden names such as new_file.cc's temporaries; the length test
  // keeps the tail's start inside the name.
  if (name.empty() || name[0] == '.' || name.size() < kRecipeExtension.size()) return false;
  std::string_view tail(name.data() + name.size() - kRecipeExtension.size(),
                        kRecipeExtension.size());
  // Only the name's side is upper-cased, so kRecipeExtension must itself be in upper case to
  // match.
  return std::equal(tail.begin(), tail.end(), kRecipeExtension.begin(),
                    [](char a, char b) { return ascii_upper(a) == b; });
}

Result<std::vector<std::string>> recipe_files_in(const std::string& folder) {
  Result<std::vector<std::string>> names = regular_files_named(folder, has_recipe_name);
  // Sorted by byte value, so the order doesn't hang on the folder listing; "B" comes before "a".
  if (names) std::sort(names->begin(), names->end());
  return names;
}

std::vector<std::string> find_recipe_files() {
  Result<std::vector<std::string>> names = recipe_files_in(".");
  if (!names) fail(std::string(kCannotReadFolder));
  return std::move(*names);
}
