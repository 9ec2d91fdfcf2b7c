// The name lookup, and the check that a recipe opened lies in the folder.
#include "serve/recipe_lookup.h"

#include <algorithm>

#include "bookfiles/recipe_files.h"
#include "platform/inside_folder.h"

namespace {

// The length is checked before the name is copied into a string. The set of refused bytes is given
// its length, 2, because a plain literal would end at the NUL and let that byte through.
bool could_be_recipe_name(std::string_view name) {
  return !name.empty() && name.size() <= kLongestRecipeName && !name.starts_with('.') &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
         has_recipe_name(std::string(name));
}

}  // namespace

std::optional<std::string> look_up_recipe(std::string_view requested,
                                          const std::vector<std::string>& listing) {
  if (!could_be_recipe_name(requested)) return std::nullopt;
  // The binary search gives the first name not less than the request, so equality must still be
  // checked.
  auto found = std::lower_bound(listing.begin(), listing.end(), requested);
  if (found == listing.end() || *found != requested) return std::nullopt;
  return *found;
}

Result<ReadableFile> open_listed_recipe(const std::string& name) {
  Result<ReadableFile> file = open_regular_file(name);
  // The check gets the descriptor already open; a failed open keeps its own reason.
  if (file && !lies_inside_working_folder(file->fd, name))
    return Result<ReadableFile>::failure(std::string(kOutsideTheFolder));
  return file;
}
