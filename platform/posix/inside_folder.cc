// The real paths of the folder and the file, and the file's identity.
#include "platform/inside_folder.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

std::optional<std::string> real_path(const std::string& name) {
  char resolved[PATH_MAX];
  if (!::realpath(name.c_str(), resolved)) return std::nullopt;
  return std::string(resolved);
}

}  // namespace

// The file open and the one its real path names must be one file (the
// same device and inode).
bool lies_inside_working_folder(const UniqueFd& file, const std::string& name) {
  const std::optional<std::string> folder = real_path(".");
  const std::optional<std::string> path = real_path(name);
  if (!folder || !path) return false;
  const std::string inside = *folder == "/" ? *folder : *folder + "/";
  if (!path->starts_with(inside)) return false;
  struct stat opened, named;
  return ::fstat(file.get(), &opened) == 0 && ::stat(path->c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
