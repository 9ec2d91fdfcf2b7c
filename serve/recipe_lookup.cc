// The name lookup, and the check that a recipe opened lies in the folder.
#include "serve/recipe_lookup.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "bookfiles/recipe_files.h"

namespace {

bool could_be_recipe_name(std::string_view name) {
  return !name.empty() && name.size() <= kLongestRecipeName && !name.starts_with('.') &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
         has_recipe_name(std::string(name));
}

std::optional<std::string> real_path(const std::string& name) {
  char resolved[PATH_MAX];
  if (!::realpath(name.c_str(), resolved)) return std::nullopt;
  return std::string(resolved);
}

// Whether the file open as `fd`, opened by `name`, is the file at a real
// path inside the current folder. The file open is compared with the one
// that path names, so that a link changed between the opening and the
// look cannot pass a file from elsewhere.
bool lies_inside_the_folder(int fd, const std::string& name) {
  const std::optional<std::string> folder = real_path(".");
  const std::optional<std::string> file = real_path(name);
  if (!folder || !file) return false;
  const std::string inside = *folder == "/" ? *folder : *folder + "/";
  if (!file->starts_with(inside)) return false;
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::stat(file->c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::optional<std::string> look_up_recipe(std::string_view requested,
                                          const std::vector<std::string>& listing) {
  if (!could_be_recipe_name(requested)) return std::nullopt;
  auto found = std::lower_bound(listing.begin(), listing.end(), requested);
  if (found == listing.end() || *found != requested) return std::nullopt;
  return *found;
}

Result<ReadableFile> open_listed_recipe(const std::string& name) {
  Result<ReadableFile> file = open_regular_file(name);
  if (file && !lies_inside_the_folder(file->fd.get(), name))
    return Result<ReadableFile>::failure(std::string(kOutsideTheFolder));
  return file;
}
