// The recipe file search.
#include "platform/recipe_search.h"

#include <algorithm>
#include <string_view>

#include "platform/folder_listing.h"

namespace {

char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool has_recipe_name(const std::string& name) {
  constexpr std::string_view kExtension = ".REC";
  // The length check keeps the subtraction below from wrapping round: "REC" has 3 characters
  // against the extension's 4.
  if (name.empty() || name[0] == '.' || name.size() < kExtension.size()) return false;
  std::string_view tail(name.data() + name.size() - kExtension.size(), kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                    [](char a, char b) { return ascii_upper(a) == b; });
}

std::vector<std::string> find_recipe_files() {
  std::vector<std::string> names = regular_files_named(has_recipe_name);
  // Listing order is up to the system; strings compare as unsigned bytes, so PIE.REC comes before
  // Pie.Rec, and that before pie.rec.
  std::sort(names.begin(), names.end());
  return names;
}
