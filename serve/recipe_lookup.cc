// The name lookup.
#include "serve/recipe_lookup.h"

#include <algorithm>

#include "bookfiles/recipe_files.h"

namespace {

bool could_be_recipe_name(std::string_view name) {
  // The length 4 is given because the set holds a NUL; read as a C string it would end there and
  // lose the ':' too.
  return !name.empty() && name.size() <= kLongestRecipeName && !name.starts_with('.') &&
         name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos &&
         has_recipe_name(std::string(name));
}

}  // namespace

std::optional<std::string> look_up_recipe(std::string_view requested,
                                          const std::vector<std::string>& listing) {
  if (!could_be_recipe_name(requested)) return std::nullopt;
  // This gives the first listed name not less than the request, which may be a different name,
  // hence the equality test.
  auto found = std::lower_bound(listing.begin(), listing.end(), requested);
  if (found == listing.end() || *found != requested) return std::nullopt;
  return *found;
}
